/*
 * Table-driven unit tests for the loader's package search, identification text, version-file
 * parsing and command-line parsing. Each case writes files into a temporary folder or builds an
 * argument list, then compares the fields of FindPackage, SoftwareVersionOf or
 * ParseLoaderCommandLine with the expected values.
 */
#include "loader/command_line.h"
#include "loader/package.h"
#include "loader/software_version.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // An ASSERT in this void helper returns from the helper only; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct PackageCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files; // name, content
    QStringList remoteNames;                                // empty: refused
};

TEST(Package, SortedRegularFilesOneIdentificationFileAndNoCollidingNames)
{
    // Only the first case is accepted: notes.txt is ignored, the identification name comes first,
    // and the parts follow upper-cased and sorted, so p2.0ac becomes P2 after P1.
    const PackageCase cases[] = {
        {"identification file first, then the parts in sorted order",
         {{"p2.0ac", "2"}, {"LV01234.aac", "LV01234"}, {"P1.0ac", "1"}, {"notes.txt", "x"}},
         {"LV01234", "P1", "P2"}},
        {"no identification file", {{"P1.0ac", "1"}}, {}},
        {"two identification files", {{"LV01234.aac", "LV01234"}, {"LV01235.aac", "LV01235"}}, {}},
        {"a part named like the identification file",
         {{"LV01234.aac", "LV01234"}, {"LV01234.0ac", "x"}},
         {}},
        {"two parts that differ in case",
         {{"LV01234.aac", "LV01234"}, {"a.0ac", "1"}, {"A.0AC", "2"}},
         {}},
        {"a file that is only an extension", {{"LV01234.aac", "LV01234"}, {".0ac", "1"}}, {}},
        {"an identification text shorter than its name", {{"LV01234.aac", "LV01"}}, {}},
    };
    for (const PackageCase& c : cases) {
        QTemporaryDir folder;
        for (const auto& [name, content] : c.files)
            Write(folder.filePath(QString::fromLatin1(name)), content);
        const LoaderPackage package = FindPackage(folder.path(), folder.filePath("loader.ini"));
        EXPECT_EQ(package.remoteNames, c.remoteNames) << c.what;
        // A package is Ok exactly when it has remote names; the error text is printed on a
        // mismatch.
        EXPECT_EQ(package.Ok(), !c.remoteNames.isEmpty())
            << c.what << ": " << package.error.toStdString();
        // files and remoteNames stay parallel, both empty when the package is refused.
        EXPECT_EQ(package.files.size(), package.remoteNames.size()) << c.what;
    }
}

TEST(Package, LinksAreNoPartOfThePackage)
{
    QTemporaryDir folder;
    Write(folder.filePath("LV01234.aac"), "LV01234");
    QTemporaryDir elsewhere;
    Write(elsewhere.filePath("secret"), "x");
    // A link inside the folder that points elsewhere is left out, so only the identification file
    // remains.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("secret"), folder.filePath("P1.0ac")));
    const LoaderPackage package = FindPackage(folder.path(), QString());
    EXPECT_EQ(package.remoteNames, QStringList{"LV01234"});
}

TEST(Package, IdentificationNameVersionAndKz)
{
    QTemporaryDir folder;
    // Maps the LV prefix to ZEL-LV in the identification text; KZ and QM have no entry and keep
    // their own prefix.
    Write(folder.filePath("loader.ini"), "[names]\nLV=ZEL-LV\n");
    const struct {
        const char* file;
        const char* content;
        const char* text; // identification text with "." as separator
        bool kz;
    } cases[] = {
        {"LV01234.aac", "LV01234 and more", "ZEL-LV 12.34", false},
        {"KZ00420.aac", "KZ00420", "KZ 04.20", true},
        {"QM5.aac", "QM5", "QM ", false},
    };
    // Content after the name is accepted; LV01234 gives 12.34 and KZ00420 gives 04.20, while QM5
    // leaves the version empty after the space.
    for (const auto& c : cases) {
        QTemporaryDir packageFolder;
        Write(packageFolder.filePath(c.file), c.content);
        const LoaderPackage package =
            FindPackage(packageFolder.path(), folder.filePath("loader.ini"));
        ASSERT_TRUE(package.Ok()) << package.error.toStdString();
        // The expected '.' is swapped for the locale's decimal point, so the test holds under any
        // locale.
        EXPECT_EQ(package.IdentificationText(),
                  QString::fromLatin1(c.text).replace(u'.', QLocale().decimalPoint()))
            << c.file;
        EXPECT_EQ(package.IsKz(), c.kz) << c.file;
    }
    // Here the separator is passed explicitly, giving 12,34 whatever the locale.
    EXPECT_EQ(IdentificationVersion(QStringLiteral("XX01234"), u','), QStringLiteral("12,34"));
}

TEST(SoftwareVersion, WordAfterSoftwareInTheFirst260Bytes)
{
    // The version ends at white space. A line break right after SOFTWARE gives nothing. SOFTWARE
    // starting at byte 255 runs past the first 260 bytes and is not found. A 100-character word
    // comes back cut to 79 characters, marked by a null expected version.
    const struct {
        QByteArray file;
        const char* version;
    } cases[] = {
        {"PRODUCT LV\r\nSOFTWARE   4.20\r\n", "4.20"},
        {"SOFTWARE\t4.20-rc1 extra", "4.20-rc1"},
        {"SOFTWARE\n4.20\n", ""}, // no version on its line
        {"PRODUCT LV\n", ""},
        {QByteArray(255, ' ') + "SOFTWARE 4.20", ""},
        {"SOFTWARE " + QByteArray(100, 'v'), nullptr},
    };
    for (const auto& c : cases) {
        const QString version = SoftwareVersionOf(c.file);
        if (c.version)
            EXPECT_EQ(version, QString::fromLatin1(c.version)) << c.file.toStdString();
        else
            EXPECT_EQ(version, QString(79, u'v'));
    }
}

TEST(LoaderCommandLine, AnyArgumentIsUnattendedButOurOwn)
{
    // Any argument sets unattended except --package-dir in either form; -p and /p give the address
    // right after the prefix, and an unknown -x still counts.
    const struct {
        QStringList arguments;
        bool unattended;
        const char* address;
        const char* packageDir;
    } cases[] = {
        {{}, false, "", ""},
        {{"-p10.0.0.5"}, true, "10.0.0.5", ""},
        {{"/pzel.local", "-x"}, true, "zel.local", ""},
        {{"-x"}, true, "", ""},
        {{"--package-dir", "/opt/pkg"}, false, "", "/opt/pkg"},
        {{"--package-dir=/opt/pkg", "-p127.0.0.1"}, true, "127.0.0.1", "/opt/pkg"},
    };
    for (const auto& c : cases) {
        const LoaderCommandLine line = ParseLoaderCommandLine(c.arguments);
        EXPECT_EQ(line.unattended, c.unattended) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.address, QString::fromLatin1(c.address));
        EXPECT_EQ(line.packageDir, QString::fromLatin1(c.packageDir));
    }
}

} // namespace
