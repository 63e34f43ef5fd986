#pragma once

#include <QString>
#include <QStringList>

// The upgrade area of a simulated unit: the folder its FTP user logs into
// ("/home/upgrade/" of its tree). A loader puts a package there, each file
// under its upper-cased name without extension, and marks every file
// complete by renaming it to that name + "ok". The unit unpacks what it
// finds there at its next power-up.
//
// The identification file is the complete file whose name ends in five digits
// and whose content begins with that name (compared ignoring case): that
// text's first two characters are the product code, its last five c1..c5 give
// the version c2 c3 "." c4 c5, a leading zero dropped ("LV00413" gives 4.13).
struct UpgradePackage {
    enum class State {
        None,         // no package file in the area
        Incomplete,   // a file without its "ok" name, or no identification file
        Mixed,        // more than one identification file
        OtherProduct, // made for a product other than the unit's
        Complete,
    };
    State state = State::None;
    QString identification; // the identification text
    QString product;        // its product code
    QString version;        // the version it installs
    QStringList files;      // every package file in the area, complete or not
    QString Describe() const;
};

// What the area holds, judged for a unit of `product`.
UpgradePackage InspectUpgradeArea(const QString& folder, const QString& product);

// The version an identification text installs; empty when it is too short.
QString PackageVersion(const QString& identification);

// The unit's own files in the area, which no package holds.
bool IsUnitFile(const QString& name);

// "PRODUCT" and "SOFTWARE" of a version file ("software_ver.txt").
struct SoftwareIdentity {
    QString product;
    QString version;
};
SoftwareIdentity ReadSoftwareIdentity(const QString& path);

// Puts a new version into a version file, keeping the rest of it; an error
// text on failure.
QString WriteSoftwareVersion(const QString& path, const QString& version);
