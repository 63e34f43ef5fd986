/*
 * Checks FtpClient against a local ZelFtpServer: byte-exact transfers in active and passive mode,
 * ASCII line-end conversion, empty files, rename, list and remove, failure kinds, abort, and a
 * download size limit. The fixture brings up the server and a temporary local folder, and each
 * test calls Connect with the fixed user before any transfer. The server's Read, Write, Exists and
 * Remove set up and inspect the remote side directly, without going through the client. Progress
 * callbacks capture test locals by reference, so the fixture tests clear them with an empty
 * function before those locals die.
 */
#include "ftp_client.h"
#include "zel_ftp_server.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// The fixed seed 7 makes every call with the same size return the same bytes, so a failing
// transfer reproduces. Masking with 0xFF keeps one byte of each 32-bit draw.
QByteArray RandomBytes(int size)
{
    std::mt19937 random(7);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array. A missing download therefore fails any
    // comparison with non-empty bytes, but matches an empty expectation, which is why the
    // empty-file test also checks that the file exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT here returns only from this helper; it marks the test failed, but the caller
    // keeps running.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class FtpClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here stops the test before its body and prints the server's own error text.
        ASSERT_TRUE(server.Started()) << server.Errors().toStdString();
        ASSERT_TRUE(local.isValid());
    }

    // The default is the password the server accepts. FailuresAreReportedByKind passes another one
    // to get AuthenticationFailed.
    FtpResult Connect(const std::string& password = "Vorlimpa")
    {
        return client.Connect("127.0.0.1", server.Port(), "upgrade", password);
    }

    // Converts to std::string because FtpClient takes std::string paths, while the Qt helpers here
    // take QString.
    std::string LocalFile(const char* name) { return local.filePath(name).toStdString(); }

    // Members are destroyed in reverse order, so the client goes first, then the local folder,
    // then the server it may still be connected to.
    ZelFtpServer server;
    QTemporaryDir local;
    FtpClient client;
};

// Binary files go both ways unchanged, in active and in passive mode.
TEST_F(FtpClientTest, UploadAndDownloadByteForByte)
{
    // 300 KiB plus 17, that is 307217 bytes, so the size is not a whole number of kibibytes and a
    // short final piece has to travel too.
    const QByteArray bytes = RandomBytes(300 * 1024 + 17);
    WriteFile(local.filePath("out.bin"), bytes);
    // Each pass reconnects because the one before ends with Disconnect, and it removes the remote
    // file so the next upload starts from nothing.
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "passive");
        client.SetActiveMode(active);
        ASSERT_TRUE(Connect().Ok());
        client.SetTransferMode(FtpClient::Mode::Binary);

        std::int64_t lastDone = 0;
        std::int64_t lastTotal = 0;
        // Only the latest report is kept. The checks below require the final call to report done
        // and total both equal to 307217.
        client.SetProgress([&](std::int64_t done, std::int64_t total) {
            lastDone = done;
            lastTotal = total;
        });
        const FtpResult up = client.Upload(LocalFile("out.bin"), "/home/upgrade/blob.bin");
        ASSERT_TRUE(up.Ok()) << up.text;
        EXPECT_EQ(server.Read("/home/upgrade/blob.bin"), bytes);
        EXPECT_EQ(lastTotal, bytes.size());
        EXPECT_EQ(lastDone, bytes.size());

        const FtpResult down = client.Download("/home/upgrade/blob.bin", LocalFile("in.bin"));
        ASSERT_TRUE(down.Ok()) << down.text;
        EXPECT_EQ(ReadFile(local.filePath("in.bin")), bytes);
        // Cleared here because the callback refers to lastDone and lastTotal, which end with this
        // iteration.
        client.SetProgress({});
        client.Disconnect();
        EXPECT_FALSE(client.IsConnected());
        server.Remove("/home/upgrade/blob.bin");
    }
}

// ASCII mode carries text in each side's own line ends; binary keeps bytes.
TEST_F(FtpClientTest, AsciiModeConvertsLineEndsBinaryKeepsThem)
{
    // The remote file holds CR LF. An ASCII download must give LF on this side, while a binary
    // download must give the raw bytes.
    server.Write("/home/upgrade/crlf.txt", "a\r\nb\r\n");
    ASSERT_TRUE(Connect().Ok());
    client.SetTransferMode(FtpClient::Mode::Ascii);
    ASSERT_TRUE(client.Download("/home/upgrade/crlf.txt", LocalFile("ascii.txt")).Ok());
    EXPECT_EQ(ReadFile(local.filePath("ascii.txt")), QByteArray("a\nb\n"));
    client.SetTransferMode(FtpClient::Mode::Binary);
    ASSERT_TRUE(client.Download("/home/upgrade/crlf.txt", LocalFile("binary.txt")).Ok());
    EXPECT_EQ(ReadFile(local.filePath("binary.txt")), QByteArray("a\r\nb\r\n"));

    // LF text uploaded in ASCII mode must arrive as LF, the server's own line end.
    WriteFile(local.filePath("lines.txt"), "c\nd\n");
    client.SetTransferMode(FtpClient::Mode::Ascii);
    ASSERT_TRUE(client.Upload(LocalFile("lines.txt"), "/home/upgrade/lines.txt").Ok());
    EXPECT_EQ(server.Read("/home/upgrade/lines.txt"), QByteArray("c\nd\n"));
}

TEST_F(FtpClientTest, EmptyRemoteFileGivesAnEmptyLocalFile)
{
    server.Write("/home/upgrade/empty.txt", QByteArray());
    ASSERT_TRUE(Connect().Ok());
    // Even with zero bytes to copy, the download must create the local file.
    ASSERT_TRUE(client.Download("/home/upgrade/empty.txt", LocalFile("empty.txt")).Ok());
    EXPECT_TRUE(QFile::exists(local.filePath("empty.txt")));
    EXPECT_EQ(QFile(local.filePath("empty.txt")).size(), 0);
}

TEST_F(FtpClientTest, RenameListAndRemove)
{
    server.Write("/home/upgrade/a.part", "payload");
    ASSERT_TRUE(Connect().Ok());
    // Into another folder first: quoted commands must not depend on the
    // folder the last transfer left the session in.
    ASSERT_TRUE(client.Download("/hxt/Config/sys_mode.txt", LocalFile("mode.txt")).Ok());
    const FtpResult renamed = client.Rename("/home/upgrade/a.part", "/home/upgrade/a");
    ASSERT_TRUE(renamed.Ok()) << renamed.text;
    EXPECT_FALSE(server.Exists("/home/upgrade/a.part"));
    EXPECT_EQ(server.Read("/home/upgrade/a"), QByteArray("payload"));

    // Relative names start at the login folder, the server's root here.
    ASSERT_TRUE(client.Rename("home/upgrade/a", "home/upgrade/b").Ok());
    std::vector<std::string> names;
    // ListNames must return bare names, not full paths, and must replace what names held before.
    ASSERT_TRUE(client.ListNames("/home/upgrade", names).Ok());
    EXPECT_EQ(names, std::vector<std::string>{"b"});
    // A folder given with a trailing slash is listed like one without it.
    ASSERT_TRUE(client.ListNames("/hxt/Config/", names).Ok());
    EXPECT_NE(std::find(names.begin(), names.end(), "config_options.txt"), names.end());

    ASSERT_TRUE(client.Remove("/home/upgrade/b").Ok());
    EXPECT_TRUE(server.Names("/home/upgrade").isEmpty());
    // Removing a file that is already gone must come back as RemoteRejected, not as success.
    EXPECT_EQ(client.Remove("/home/upgrade/b").failure, FtpFailure::RemoteRejected);
}

TEST_F(FtpClientTest, FailuresAreReportedByKind)
{
    // Every call made before Connect must fail as InvalidArgument.
    EXPECT_EQ(client.Download("/hxt/Config/sys_mode.txt", LocalFile("x")).failure,
              FtpFailure::InvalidArgument)
        << "nothing works before connect";

    const FtpResult login = Connect("wrong");
    EXPECT_EQ(login.failure, FtpFailure::AuthenticationFailed);
    EXPECT_FALSE(client.IsConnected());
    // The rejected password must not appear in the result text.
    EXPECT_EQ(login.text.find("wrong"), std::string::npos);

    UnusedPort unused;
    ASSERT_NE(unused.Port(), 0);
    // Nothing listens on the UnusedPort port, so this must be ConnectionFailed, unlike the
    // malformed hosts below, which must be InvalidHost.
    EXPECT_EQ(client.Connect("127.0.0.1", unused.Port(), "upgrade", "Vorlimpa").failure,
              FtpFailure::ConnectionFailed);
    EXPECT_EQ(client.Connect("not a host!", server.Port(), "upgrade", "Vorlimpa").failure,
              FtpFailure::InvalidHost);
    EXPECT_EQ(client.Connect("127.0.0.1/x@y", server.Port(), "upgrade", "Vorlimpa").failure,
              FtpFailure::InvalidHost);

    // The failed Connect calls above must leave the client able to connect again.
    ASSERT_TRUE(Connect().Ok());
    const FtpResult missing = client.Download("/hxt/Config/missing.txt", LocalFile("missing"));
    EXPECT_EQ(missing.failure, FtpFailure::RemoteRejected);
    // serverReply keeps the server's own reply line, here code 550 followed by a space.
    EXPECT_EQ(missing.serverReply.substr(0, 4), "550 ") << missing.serverReply;
    EXPECT_FALSE(QFile::exists(local.filePath("missing"))) << "no local file for a failed download";

    // A missing source file and an unwritable target folder both count as LocalFile failures.
    EXPECT_EQ(client.Upload(LocalFile("no such file"), "/home/upgrade/x").failure,
              FtpFailure::LocalFile);
    EXPECT_EQ(client.Download("/hxt/Config/sys_mode.txt", "/no/such/folder/x").failure,
              FtpFailure::LocalFile);

    // A line break in a name would smuggle in a command of its own.
    server.Write("/home/upgrade/keep", "k");
    EXPECT_EQ(
        client.Rename("/home/upgrade/x\r\nDELE /home/upgrade/keep", "/home/upgrade/y").failure,
        FtpFailure::InvalidArgument);
    // A bare LF is refused just like CR LF. The check on keep below shows that neither DELE
    // reached the server.
    EXPECT_EQ(client.Download("/home/upgrade/x\nDELE keep", LocalFile("x")).failure,
              FtpFailure::InvalidArgument);
    EXPECT_TRUE(server.Exists("/home/upgrade/keep"));
    // The session still works after all of that.
    EXPECT_TRUE(client.Download("/hxt/Config/sys_mode.txt", LocalFile("mode.txt")).Ok());
}

TEST_F(FtpClientTest, AbortStopsAnUploadAndClearAbortRecovers)
{
    // 8 MiB gives room for several progress reports, so the abort lands in the middle of the
    // transfer.
    WriteFile(local.filePath("big.bin"), RandomBytes(8 * 1024 * 1024));
    ASSERT_TRUE(Connect().Ok());
    // Abort is called from inside the callback, on the first report with done above zero.
    client.SetProgress([&](std::int64_t done, std::int64_t) {
        if (done > 0)
            client.Abort();
    });
    const FtpResult aborted = client.Upload(LocalFile("big.bin"), "/home/upgrade/big.bin");
    EXPECT_EQ(aborted.failure, FtpFailure::Aborted);
    // The aborted state persists, so the next operation also fails as Aborted without being tried.
    EXPECT_EQ(client.Download("/hxt/Config/sys_mode.txt", LocalFile("m")).failure,
              FtpFailure::Aborted)
        << "aborted until cleared";

    // The callback goes first; otherwise the download below would call Abort again.
    client.SetProgress({});
    client.ClearAbort();
    EXPECT_TRUE(client.Download("/hxt/Config/sys_mode.txt", LocalFile("m")).Ok());
    EXPECT_EQ(ReadFile(local.filePath("m")), QByteArray("0\r\n"));
}

// A server may announce any size and send without end: the download stops
// once it passes its limit, and nothing of it stays on the disk.
TEST(FtpClientLimit, DownloadStopsAtItsLimitWhateverTheServerAnnounces)
{
    // The option makes the server's RETR of endless.txt send data without end, whatever size it
    // announces.
    ZelFtpServer server({"--endless-retr", "endless.txt"});
    ASSERT_TRUE(server.Started()) << server.Errors().toStdString();
    QTemporaryDir local;
    const qint64 limit = 1024 * 1024;
    server.Write("/home/upgrade/endless.txt", "announced as 10 GB");
    // Exactly limit bytes must pass and one more must fail, so a file equal to the limit is
    // allowed.
    server.Write("/home/upgrade/limit.txt", QByteArray(limit, 'x'));
    server.Write("/home/upgrade/over.txt", QByteArray(limit + 1, 'x'));
    struct Case {
        const char* remote;
        FtpFailure failure;
    };
    const Case cases[] = {
        {"/home/upgrade/endless.txt", FtpFailure::TooLarge},
        {"/home/upgrade/over.txt", FtpFailure::TooLarge},
        {"/home/upgrade/limit.txt", FtpFailure::None},
    };
    FtpClient client;
    std::int64_t most = 0;
    // most keeps the largest done value reported, which shows how far a stopped download got.
    client.SetProgress([&](std::int64_t done, std::int64_t) { most = std::max(most, done); });
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), "upgrade", "Vorlimpa").Ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        most = 0;
        const std::string path = local.filePath("file").toStdString();
        const FtpResult result = client.Download(c.remote, path, limit);
        EXPECT_EQ(result.failure, c.failure) << result.text;
        // A local file may remain only after success; a stopped download must leave none.
        EXPECT_EQ(QFile::exists(local.filePath("file")), c.failure == FtpFailure::None);
        // What arrived before the stop: the limit and what the link held.
        EXPECT_LT(most, limit + 8 * 1024 * 1024);
        QFile::remove(local.filePath("file"));
    }
    // The server saw its stream stopped, long before its own end.
    EXPECT_TRUE(server.WaitForLog("endless RETR of endless.txt was stopped by the client"))
        << server.Errors().toStdString();
}

} // namespace
