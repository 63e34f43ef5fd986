/*
 * Judges what a loader has left in a unit's upgrade area, and reads or rewrites the PRODUCT and
 * SOFTWARE lines of a version file. InspectUpgradeArea lists the folder, skips the unit's own
 * files, and marks the package uncommitted for any name without the "ok" suffix. It collects
 * identification texts from complete files through IdentificationOf. The number of those texts and
 * the uncommitted flag pick the state, and PackageVersion derives the version. Version files are
 * read as Latin-1, with a key found only at the start of a line.
 */
#include "upgrade_area.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

constexpr char kCompleteSuffix[] = "ok";

bool IsComplete(const QString& name)
{
    // Compared ignoring case, so "OK" also counts; a name of just two characters has no stem and
    // is never complete.
    return name.size() > 2 && name.endsWith(QLatin1String(kCompleteSuffix), Qt::CaseInsensitive);
}

// The identification text of a complete file, or empty when the file does not
// begin with its own name or that name carries no version.
QString IdentificationOf(const QString& folder, const QString& name)
{
    // Drops the two suffix characters: "LV00413OK" gives the stem "LV00413".
    const QString stem = name.left(name.size() - 2);
    // Any one character and then five digits at the end, so a stem needs at least six characters.
    static const QRegularExpression kVersioned(QStringLiteral(".\\d{5}$"));
    if (!kVersioned.match(stem).hasMatch())
        return {};
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads only as many bytes as the stem has, so a shorter file yields a shorter text that fails
    // the comparison.
    const QString text = QString::fromLatin1(file.read(stem.size()));
    return text.compare(stem, Qt::CaseInsensitive) == 0 ? text : QString();
}

// The value after a key of a version file, up to the end of its line.
QString ValueOf(const QString& text, const QString& key)
{
    // The key must open a line, after optional blanks, and be followed by at least one blank; the
    // value stops before CR or LF, so "SOFTWARE  4.13\r\n" gives "4.13".
    const QRegularExpression pattern(QStringLiteral("(?:^|\\n)[ \\t]*%1[ \\t]+([^\\r\\n]*)")
                                         .arg(QRegularExpression::escape(key)));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

} // namespace

bool IsUnitFile(const QString& name)
{
    // ZelConfig's new start mode, read by the unit at power-up.
    return name == QLatin1String("sys_mode.txt");
}

QString PackageVersion(const QString& identification)
{
    if (identification.size() < 6)
        return {};
    // "LV00413": the last five are "00413", the whole part "04" loses its zero to give "4", and
    // the fraction is "13", so the result is "4.13"; "LV01213" gives "12.13", and the fraction
    // keeps any leading zero.
    const QString last = identification.right(5);
    QString whole = last.mid(1, 2);
    if (whole.size() == 2 && whole[0] == '0')
        whole.remove(0, 1);
    return whole + '.' + last.mid(3, 2);
}

UpgradePackage InspectUpgradeArea(const QString& folder, const QString& product)
{
    UpgradePackage package;
    if (folder.isEmpty())
        return package; // no FTP: no area
    // Hidden files are included, and sorting by name keeps the files list alphabetical.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList identifications;
    bool uncommitted = false;
    for (const QString& name : names) {
        // Unit files never enter the package, so an area holding only sys_mode.txt stays
        // State::None.
        if (IsUnitFile(name))
            continue;
        package.files << name;
        if (!IsComplete(name)) {
            uncommitted = true;
            continue;
        }
        if (QString text = IdentificationOf(folder, name); !text.isEmpty())
            identifications << text;
    }
    using State = UpgradePackage::State;
    if (package.files.isEmpty())
        return package;
    // Mixed is checked before Incomplete, so two identification files win even when some file is
    // uncommitted.
    if (identifications.size() > 1) {
        package.state = State::Mixed;
        return package;
    }
    // All files complete but none identifying itself also counts as incomplete.
    if (uncommitted || identifications.isEmpty()) {
        package.state = State::Incomplete;
        return package;
    }
    package.identification = identifications.front();
    package.product = package.identification.left(2);
    package.version = PackageVersion(package.identification);
    // Product codes are compared ignoring case, so "lv" matches "LV".
    if (package.product.compare(product, Qt::CaseInsensitive) != 0)
        package.state = State::OtherProduct;
    else
        package.state = State::Complete;
    return package;
}

QString UpgradePackage::Describe() const
{
    switch (state) {
    case State::None:
        return QStringLiteral("no package");
    case State::Incomplete:
        return QStringLiteral("an incomplete package (%1)").arg(files.join(' '));
    case State::Mixed:
        return QStringLiteral("a mixed package (%1)").arg(files.join(' '));
    case State::OtherProduct:
        return QStringLiteral("package %1 of product %2").arg(identification, product);
    case State::Complete:
        return QStringLiteral("package %1 (version %2)").arg(identification, version);
    }
    return {};
}

SoftwareIdentity ReadSoftwareIdentity(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(file.readAll());
    // A missing key gives an empty field; an unreadable file gives both fields empty.
    return {ValueOf(text, QStringLiteral("PRODUCT")), ValueOf(text, QStringLiteral("SOFTWARE"))};
}

QString WriteSoftwareVersion(const QString& path, const QString& version)
{
    QFile file(path);
    // The file must already exist; it is read whole before anything is written.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("zelsim: cannot read %1").arg(path);
    QString text = QString::fromLatin1(file.readAll());
    file.close();
    static const QRegularExpression kSoftware(
        QStringLiteral("((?:^|\\n)[ \\t]*SOFTWARE[ \\t]+)[^\\r\\n]*"));
    // Spliced by hand: a version's digits would read as part of a back reference.
    if (const QRegularExpressionMatch match = kSoftware.match(text); match.hasMatch())
        text.replace(match.capturedEnd(1), match.capturedEnd(0) - match.capturedEnd(1), version);
    else
        text += QStringLiteral("SOFTWARE  %1\r\n").arg(version);
    // Latin-1 writes one byte per character, so the byte count must equal the text's length.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.toLatin1()) != text.size())
        return QStringLiteral("zelsim: cannot write %1").arg(path);
    return {};
}
