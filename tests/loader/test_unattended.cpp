/*
 * Runs the loader program as a child process against a ZelFtpServer test server, then checks its
 * exit status, its error output and which files are left on the server. RunLoader builds a child
 * environment that points the loader at the server's port, at a port offset from FreePortOffset
 * and at a throwaway settings folder, with the display variables removed. Package writes a small
 * upgrade folder whose path goes to the loader after --package-dir. Each test starts a server,
 * builds a package, runs the loader and then lists the server's root folder through Uploaded.
 */
#include "free_ports.h"
#include "zel_ftp_server.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What one loader run left behind. status stays -1 when the run timed out or did not end normally,
// and errors stays empty after a timeout.
struct Outcome {
    int status = -1;
    QByteArray errors;
};

// The loader program unattended, with no screen, its settings in a folder
// of its own and its display port on free ports.
Outcome RunLoader(const QStringList& arguments, unsigned short ftpPort)
{
    // The temporary folder lives only until RunLoader returns, so settings the loader writes under
    // XDG_CONFIG_HOME disappear after each run and cannot carry over into the next case.
    QTemporaryDir home;
    QProcess loader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZEL_FTP_PORT", QString::number(ftpPort));
    environment.insert("ZEL_PORT_OFFSET", QString::number(FreePortOffset()));
    environment.insert("XDG_CONFIG_HOME", home.path());
    // With all three variables gone, the loader has no display or platform choice to inherit from
    // the test's own environment.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    loader.setProcessEnvironment(environment);
    // ZEL_LOADER_PROGRAM is a macro that expands to a string literal with the program's path. The
    // arguments go to the program as they are, with no shell in between.
    loader.start(QStringLiteral(ZEL_LOADER_PROGRAM), arguments);
    Outcome run;
    // Waits at most 120000 ms. On a timeout, nothing is read and the Outcome keeps status -1, and
    // the QProcess destructor ends the still running loader.
    if (!loader.waitForFinished(120000))
        return run;
    run.errors = loader.readAllStandardError();
    // A crash yields -1 instead of an exit code that means nothing, so a crashed run can never
    // pass for 0, 253 or 255.
    run.status = loader.exitStatus() == QProcess::NormalExit ? loader.exitCode() : -1;
    return run;
}

// A package of an identification file and two parts in a folder of its own.
struct Package {
    // partSize is the byte count of each part file. The default 20000 matches the content the
    // first test reads back, and the cut test passes 60000 so that a part outlasts the server's
    // 30000-byte cut.
    explicit Package(int partSize = 20000)
    {
        // The identification file holds its own base name as its content.
        Add("LV00420.aac", "LV00420");
        Add("part1.0ac", QByteArray(partSize, 'a'));
        Add("part2.0ac", QByteArray(partSize, 'b'));
    }
    // Writes one file into the package folder. An open failure marks the test failed without
    // stopping it, and the file is closed when QFile goes out of scope.
    void Add(const char* name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Builds the loader's command line. Only the address argument can be swapped, and its default
    // names the local host where the test server listens.
    QStringList Arguments(const QString& address = QStringLiteral("-p127.0.0.1")) const
    {
        return {address, QStringLiteral("--package-dir"), folder.path()};
    }
    QTemporaryDir folder;
};

// Lists the server's root folder, which is everything the loader left uploaded. An empty list
// means nothing of an attempt remained.
QStringList Uploaded(const ZelFtpServer& server)
{
    QStringList names = server.Names(QStringLiteral("/"));
    return names;
}

// The stale PART1ok placed beforehand must be replaced. Names come out upper-cased with the
// extension turned into ok (part1.0ac becomes PART1ok), and the list must match in this exact
// order.
TEST(LoaderProgram, UploadsEveryFileUnderItsOkNameAndEndsWith0)
{
    ZelFtpServer server;
    ASSERT_TRUE(server.Started()) << server.Errors().toStdString();
    server.Write("/PART1ok", "a stale part of an earlier attempt");
    Package package;
    const Outcome run = RunLoader(package.Arguments(), server.Port());
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(Uploaded(server), (QStringList{"LV00420ok", "PART1ok", "PART2ok"}));
    EXPECT_EQ(server.Read("/LV00420ok"), QByteArray("LV00420"));
    EXPECT_EQ(server.Read("/PART1ok"), QByteArray(20000, 'a'));
    EXPECT_FALSE(run.errors.contains("Vorlimpa"));
}

TEST(LoaderProgram, ACutMidwayEndsWith253AndLeavesNothingOfTheAttempt)
{
    // The server is told to cut any upload after 30000 bytes. With 60000-byte parts the first part
    // breaks, and the loader must end with 253 and remove whatever it had sent.
    ZelFtpServer server({QStringLiteral("--cut-upload-after"), QStringLiteral("30000")});
    ASSERT_TRUE(server.Started()) << server.Errors().toStdString();
    Package package(60000);
    const Outcome run = RunLoader(package.Arguments(), server.Port());
    EXPECT_EQ(run.status, 253) << run.errors.toStdString();
    EXPECT_EQ(Uploaded(server), QStringList()) << run.errors.toStdString();
}

// Every way the loader cannot start an upload ends with 255 and a line on
// the error output, and sends nothing.
TEST(LoaderProgram, NoAddressNoUnitNoPackageOrAnUnusablePackageEndWith255)
{
    ZelFtpServer server;
    ASSERT_TRUE(server.Started()) << server.Errors().toStdString();
    // unused supplies the port for the "unreachable" case, where the loader must report that it
    // cannot reach ZEL.
    UnusedPort unused;

    Package good;
    // colliding gets PART1.0AC beside part1.0ac. Both map to one name on ZEL, so the loader must
    // refuse with "would overwrite".
    Package colliding;
    colliding.Add("PART1.0AC", "the same name on ZEL");
    QTemporaryDir empty;
    const struct {
        const char* what;
        QStringList arguments;
        unsigned short port;
        const char* error;
    } cases[] = {
        {"no -p", {"-x", "--package-dir", good.folder.path()}, server.Port(), "no ZEL address"},
        {"unreachable", good.Arguments(), unused.Port(), "cannot reach ZEL"},
        {"no package",
         {"-p127.0.0.1", "--package-dir", empty.path()},
         server.Port(),
         "Failed to access the upgrade file."},
        {"colliding package", colliding.Arguments(), server.Port(), "would overwrite"},
    };
    // Every case uses the same server, so the empty listing after each run also shows that no
    // earlier case left anything behind.
    for (const auto& c : cases) {
        const Outcome run = RunLoader(c.arguments, c.port);
        EXPECT_EQ(run.status, 255) << c.what << ": " << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(c.error)) << c.what << ": " << run.errors.toStdString();
        EXPECT_EQ(Uploaded(server), QStringList()) << c.what;
    }
}

} // namespace
