/*
 * Finds the upgrade package in a folder: exactly one identification file with the aac extension,
 * plus any number of 0ac files. Each file gets an upper-case name without extension for use on the
 * target. The identification file's contents, read to the length of its base name, give a
 * two-character product code and a version, and the settings file maps that code to a product
 * name. Any fault sets the error text and stops at once; FindPackage then empties the file lists.
 */
#include "loader/package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QSettings>

namespace {

QFileInfoList FilesWithExtension(const QDir& folder, const QString& extension)
{
    QFileInfoList found;
    const QFileInfoList all =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& info : all) {
        // Regular files only: a link could point anywhere.
        if (info.isSymLink() || !info.isFile())
            continue;
        // The extension matches in any case, and the name must have at least one character before
        // the dot.
        if (info.suffix().compare(extension, Qt::CaseInsensitive) == 0 &&
            info.fileName().size() > extension.size() + 1)
            found.append(info);
        else if (info.fileName().compare(u'.' + extension, Qt::CaseInsensitive) == 0)
            found.append(info); // a name that is only an extension: refused below
    }
    return found;
}

} // namespace

QString RemoteName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Only the last extension is removed, then the name is upper-cased and trimmed: "ab12.0ac"
    // becomes "AB12", and ".aac" becomes empty.
    return (dot < 0 ? fileName : fileName.left(dot)).toUpper().trimmed();
}

QString IdentificationVersion(const QString& identification, QChar decimalSeparator)
{
    // Fewer than six characters yields an empty version.
    if (identification.size() < 6)
        return QString();
    const QString last = identification.right(5);
    // The first of the last five characters is skipped: "PQ71234" gives "12", the separator and
    // "34", which is "12.34" with a point.
    return last.mid(1, 2) + decimalSeparator + last.mid(3, 2);
}

namespace {

LoaderPackage ReadPackage(const QString& folder, const QString& settingsFile)
{
    LoaderPackage package;
    const QDir dir(folder);
    const QFileInfoList identification = FilesWithExtension(dir, QStringLiteral("aac"));
    if (identification.isEmpty()) {
        package.error = QStringLiteral("no identification file (*.aac) in %1").arg(folder);
        return package;
    }
    if (identification.size() > 1) {
        package.error =
            QStringLiteral("more than one identification file (*.aac) in %1").arg(folder);
        return package;
    }
    // The identification file comes first, so files.first() below refers to it.
    QFileInfoList files = identification;
    files += FilesWithExtension(dir, QStringLiteral("0ac"));

    QSet<QString> names;
    for (const QFileInfo& info : std::as_const(files)) {
        const QString remote = RemoteName(info.fileName());
        if (remote.isEmpty()) {
            package.error = QStringLiteral("%1 has no name to give it on ZEL").arg(info.fileName());
            return package;
        }
        // Names are compared after upper-casing, so "a.0ac" and "A.0AC" collide.
        if (names.contains(remote)) {
            package.error =
                QStringLiteral("%1 would overwrite another file of the package on ZEL (%2)")
                    .arg(info.fileName(), remote);
            return package;
        }
        names.insert(remote);
        package.files.append(info.filePath());
        package.remoteNames.append(remote);
    }

    // The identification text is as long as the file's name without extension.
    const QFileInfo& first = files.first();
    // For "PQ71234.aac" this is 11 - 3 - 1 = 7 bytes.
    const qsizetype length = first.fileName().size() - first.suffix().size() - 1;
    QFile file(first.filePath());
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.read(length);
    // A file that fails to open, or holds fewer bytes than its base name is long, refuses the
    // package.
    if (!file.isOpen() || text.size() < length) {
        package.error = QStringLiteral("cannot read %1").arg(first.fileName());
        return package;
    }
    const QString identificationText = QString::fromLatin1(text);
    package.productCode = identificationText.left(2);
    package.version = IdentificationVersion(identificationText, QLocale().decimalPoint().front());
    QSettings settings(settingsFile, QSettings::IniFormat);
    package.productName = settings.value(QStringLiteral("names/") + package.productCode).toString();
    // A code with no entry under names/ in the settings falls back to the code itself.
    if (package.productName.isEmpty())
        package.productName = package.productCode;
    return package;
}

} // namespace

LoaderPackage FindPackage(const QString& folder, const QString& settingsFile)
{
    LoaderPackage package = ReadPackage(folder, settingsFile);
    if (!package.Ok()) {
        // Nothing of a refused package is sent.
        package.files.clear();
        package.remoteNames.clear();
    }
    return package;
}
