#pragma once

#include <QString>
#include <QStringList>

// The upgrade package in a folder: the identification file ("*.aac", exactly
// one) followed by every "*.0ac" file, regular files only, in sorted order.
// Each file goes to ZEL under its name without the extension, upper-cased
// and trimmed; a package whose remote names are empty or collide (they
// differ only in case or extension) is refused before anything is sent.
struct LoaderPackage {
    QStringList files;       // full paths, the identification file first
    QStringList remoteNames; // parallel to files
    QString productCode;     // first two characters of the identification text
    QString version;         // "12.34" from a text ending in "01234"
    QString productName;     // from the settings file's [names], else the code
    QString error;           // why there is no usable package; empty when there is

    bool Ok() const { return error.isEmpty(); }
    // Product name, one blank and the version.
    QString IdentificationText() const { return productName + u' ' + version; }
    // Unpacking takes at most 2 minutes instead of 5.
    bool IsKz() const { return IdentificationText().contains(QStringLiteral("KZ")); }
};

// The package in the folder; the product name comes from the settings file
// (an INI file, section "names", key = product code).
LoaderPackage FindPackage(const QString& folder, const QString& settingsFile);

// The name a file takes on ZEL: its name without the extension, upper-cased and trimmed.
QString RemoteName(const QString& fileName);

// The version in an identification text of at least six characters: from its
// last five c1..c5, c2 c3 separator c4 c5; empty for a shorter text.
QString IdentificationVersion(const QString& identification, QChar decimalSeparator);
