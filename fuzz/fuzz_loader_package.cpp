// The loader's reading of outside input: the upgrade package in a folder
// (identification file, "*.0ac" files, the settings file), ZEL's
// "software_ver.txt" and the command line. The input is cut at NUL bytes:
// the identification file's name and its content, the settings file, up
// to three further file names, then the command line (one argument a line);
// the whole input is also read as ZEL's version file.
#include "fuzz_support.h"
#include "loader/command_line.h"
#include "loader/package.h"
#include "loader/software_version.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace {

// A file name from outside bytes: no separators, never "." or "..".
QString FileName(const QByteArray& bytes, const char* extension)
{
    QString name = QString::fromLatin1(bytes.left(64));
    name.replace(u'/', u'_');
    name += QString::fromLatin1(extension);
    if (name == u'.' || name == QStringLiteral(".."))
        name.prepend(u'x');
    return name;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::MakeApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString version = SoftwareVersionOf(input);
    FUZZ_CHECK(version.size() <= 79);
    // White space as the C library's isspace takes it: a no-break space
    // (0xA0) of Latin-1 is part of the word.
    for (QChar c : version)
        FUZZ_CHECK(!QStringLiteral(" \t\n\v\f\r").contains(c) && c != u'\0');

    const QList<QByteArray> parts = input.split('\0');
    auto part = [&](qsizetype i) { return i < parts.size() ? parts[i] : QByteArray(); };

    const QString identification = QString::fromLatin1(part(1));
    const QString shown = IdentificationVersion(identification, u'.');
    FUZZ_CHECK(shown.isEmpty() == (identification.size() < 6));
    FUZZ_CHECK(shown.isEmpty() || shown.size() == 5);

    QStringList arguments;
    for (qsizetype i = 6; i < parts.size(); ++i)
        arguments += QString::fromLatin1(parts[i]).split(u'\n');
    ParseLoaderCommandLine(arguments);

    // A fresh folder each time: the package is whatever the input put there.
    QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid());
    const QDir dir(folder.path());
    Write(dir.filePath(FileName(part(0), ".aac")), part(1));
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    Write(settings, part(2));
    const char* extensions[] = {".0ac", ".0AC", ".aac"};
    for (qsizetype i = 3; i < 6 && i < parts.size(); ++i)
        Write(dir.filePath(FileName(part(i), extensions[(part(i).size() + i) % 3])), part(i));

    const LoaderPackage package = FindPackage(folder.path(), settings);
    FUZZ_CHECK(package.files.size() == package.remoteNames.size());
    if (package.Ok()) {
        FUZZ_CHECK(!package.files.isEmpty() &&
                   package.files.front().endsWith(u"aac", Qt::CaseInsensitive));
        for (const QString& remote : package.remoteNames)
            FUZZ_CHECK(!remote.isEmpty() && remote == remote.toUpper() &&
                       remote == remote.trimmed());
        FUZZ_CHECK(package.productCode.size() <= 2);
        package.IdentificationText();
    } else {
        FUZZ_CHECK(package.files.isEmpty());
    }
    return 0;
}
