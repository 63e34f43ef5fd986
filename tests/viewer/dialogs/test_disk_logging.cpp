// The data-port recorder against a data source of the test on loopback:
// every byte lands in the file in order, Append adds sessions one after the
// other, Overwrite empties the file only once connected, ZEL closing the
// connection ends the session with everything kept, a failed write or
// connection shows its reason, a file being recorded is refused to a second
// recorder, and by UDP only the chosen ZEL's datagrams are written.
#include "form_disk_logging.h"
#include "free_ports.h"
#include "message_box.h"
#include "message_numbers.h"
#include "test_support.h"
#include "viewer_context.h"
#include "zel_ports.h"

#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// The IPv4 loopback address as a 32-bit number, passed to StartRecording as the ZEL address.
constexpr std::uint32_t kLoopback = 0x7F000001;

// Each seed always gives the same bytes, so a failure repeats on every run. Every call in these
// tests uses its own seed, so no two sessions send equal data.
QByteArray RandomBytes(int size, unsigned seed)
{
    std::mt19937 generator(seed);
    // The buffer may start uninitialized because every byte is overwritten. Each byte is the low
    // byte of one generator output.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives marker text instead of an empty array, so it can never match
    // expected bytes by accident.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT here returns only from this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// ZEL's data port as the test plays it: accepts one client and sends what
// it is given.
class DataSource
{
public:
    // EXPECT reports a failed listen but still builds the source, so later waits fail instead of
    // crashing.
    explicit DataSource(unsigned short port)
    {
        EXPECT_TRUE(_server.listen(QHostAddress(QHostAddress::LocalHost), port));
    }
    // The first pending connection is accepted once and kept, and later calls return that same
    // socket. The result is null if nothing connected before WaitUntil gave up.
    QTcpSocket* WaitForClient()
    {
        WaitUntil([&] { return _client || _server.hasPendingConnections(); });
        if (!_client)
            _client = _server.nextPendingConnection();
        return _client;
    }
    void Send(const QByteArray& bytes)
    {
        QTcpSocket* client = WaitForClient();
        ASSERT_NE(client, nullptr);
        // QTcpSocket::write buffers the bytes; they leave the socket while the event loop runs.
        client->write(bytes);
    }
    void Close()
    {
        if (_client) {
            // The pointer is cleared after disconnecting, so the next Send or WaitForClient
            // accepts a new connection. This lets one source serve a second session.
            _client->disconnectFromHost();
            _client = nullptr;
        }
    }

private:
    QTcpServer _server;
    // Null until a client is accepted and again after Close.
    QTcpSocket* _client = nullptr;
};

class DiskLoggingTest : public ::testing::Test
{
protected:
    DiskLoggingTest() : ports(FreePortOffset())
    {
        // The data folder is set before the recorder is built; the first test checks that a bare
        // file name lands in it.
        context.options.dataDir = dir.path();
        recorder = std::make_unique<TFormDiskLogging>(context);
        // Port() maps the same constant through ZelPort, so each DataSource listens on the port
        // this recorder connects to.
        recorder->SetDataPort(kZelLoggingPort);
        // owner collects the WM_LOG_* notifications that the tests count.
        recorder->SetNotifications(&owner);
    }

    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    unsigned short Port() const { return ZelPort(kZelLoggingPort); }

    // Records from the source until it closes; the session's bytes.
    void RecordSession(DataSource& source, const QString& file, bool append, const QByteArray& sent)
    {
        // The steps run in order: start, send, wait until exactly sent.size() bytes are counted,
        // then close. Closing before the count is reached could end the session before every byte
        // was logged.
        ASSERT_EQ(recorder->StartRecording(file, kLoopback, append),
                  TFormDiskLogging::StartResult::Started);
        source.Send(sent);
        ASSERT_TRUE(
            WaitUntil([&] { return recorder->BytesLogged() == std::uint64_t(sent.size()); }));
        source.Close();
        // The session ends only because the source closed, not through StopRecording.
        ASSERT_TRUE(WaitUntil([&] { return !recorder->IsRecording(); }));
    }

    // Destroyed in reverse order: the recorder first, and the port offset last.
    ScopedPortOffset ports;
    QTemporaryDir dir;
    ViewerContext context;
    MessageRecorder owner;
    ScopedMessageBoxResponder boxes;
    std::unique_ptr<TFormDiskLogging> recorder;
};

TEST_F(DiskLoggingTest, ZelClosingEndsTheSessionWithEveryByteAndAppendAddsSessions)
{
    DataSource source(Port());
    // The first session is 3 << 20 = 3,145,728 bytes, so the transfer spans many reads. The second
    // session is 70,000 bytes.
    const QByteArray first = RandomBytes(3 << 20, 1);
    const QByteArray second = RandomBytes(70000, 2);
    RecordSession(source, QStringLiteral("Default"), true, first);

    // A name without a folder is taken in the data folder, shown in full.
    EXPECT_EQ(recorder->FilePath(), Path("Default"));
    EXPECT_EQ(recorder->CurrentState(), TFormDiskLogging::State::Idle);
    EXPECT_FALSE(recorder->EndReason().isEmpty());
    EXPECT_EQ(recorder->Status->text(), recorder->EndReason());
    EXPECT_TRUE(recorder->isVisible()) << "the window says why the recording ended";
    // Exactly one close notification is sent for the session.
    EXPECT_EQ(owner.Of(WM_LOG_CLOSED).size(), 1u);
    EXPECT_TRUE(boxes.boxes().empty()) << "ZEL ending the session is no failure";
    EXPECT_TRUE(FileBytes(Path("Default")) == first);

    // The second session appends through the full path to the same file, so the file must hold
    // first followed by second.
    RecordSession(source, Path("Default"), true, second);
    EXPECT_TRUE(FileBytes(Path("Default")) == first + second);
}

TEST_F(DiskLoggingTest, OverwriteEmptiesTheFileOnlyOnceConnected)
{
    const QByteArray old = RandomBytes(5000, 3);
    // The old content shows whether a failed Overwrite emptied the file.
    WriteFile(Path("run.bin"), old);

    // Nothing listens: the old recording stays and the failure is shown.
    ASSERT_EQ(recorder->StartRecording(Path("run.bin"), kLoopback, false),
              TFormDiskLogging::StartResult::Started);
    ASSERT_TRUE(WaitUntil([&] { return !boxes.boxes().empty(); }));
    EXPECT_EQ(boxes.boxes()[0].text, TFormDiskLogging::ConnectFailureText());
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_FALSE(recorder->isVisible());
    EXPECT_TRUE(FileBytes(Path("run.bin")) == old);

    // No ZEL chosen: refused the same way.
    boxes.clear();
    // An address of 0 is the "no ZEL chosen" case, and it ends the same way.
    ASSERT_EQ(recorder->StartRecording(Path("run.bin"), 0, false),
              TFormDiskLogging::StartResult::Started);
    ASSERT_TRUE(WaitUntil([&] { return !boxes.boxes().empty(); }));
    EXPECT_EQ(boxes.boxes()[0].text, TFormDiskLogging::ConnectFailureText());
    EXPECT_TRUE(FileBytes(Path("run.bin")) == old);

    DataSource source(Port());
    const QByteArray fresh = RandomBytes(1000, 4);
    // With a listener, Overwrite replaces the old 5000 bytes with the fresh 1000.
    RecordSession(source, Path("run.bin"), false, fresh);
    EXPECT_TRUE(FileBytes(Path("run.bin")) == fresh);
}

TEST_F(DiskLoggingTest, AFullDiskEndsTheRecordingWithItsReason)
{
    DataSource source(Port());
    // On Linux, /dev/full opens but every write fails for lack of space, so the failure appears
    // only once bytes arrive.
    ASSERT_EQ(recorder->StartRecording(QStringLiteral("/dev/full"), kLoopback, true),
              TFormDiskLogging::StartResult::Started);
    source.Send(RandomBytes(10000, 5));
    ASSERT_TRUE(WaitUntil([&] { return !boxes.boxes().empty(); }));
    EXPECT_EQ(boxes.boxes()[0].caption, ApplicationTitle(QStringLiteral(" Error")));
    EXPECT_TRUE(boxes.boxes()[0].text.contains(QStringLiteral("Cannot write the log file")))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_FALSE(recorder->IsRecording());
    // A write failure sends one error notification and one close notification.
    EXPECT_EQ(owner.Of(WM_LOG_ERROR).size(), 1u);
    EXPECT_EQ(owner.Of(WM_LOG_CLOSED).size(), 1u);
}

TEST_F(DiskLoggingTest, AFileBeingRecordedIsRefusedToASecondRecorder)
{
    DataSource source(Port());
    ASSERT_EQ(recorder->StartRecording(Path("shared"), kLoopback, true),
              TFormDiskLogging::StartResult::Started);
    // The first recorder is connected before the second one tries, so the file is already being
    // recorded.
    ASSERT_NE(source.WaitForClient(), nullptr);

    TFormDiskLogging second(context);
    // The second recorder uses another port, so the only thing the two share is the file.
    second.SetDataPort(kZelDataPort1);
    EXPECT_EQ(second.StartRecording(Path("shared"), kLoopback, false),
              TFormDiskLogging::StartResult::InUse);
    EXPECT_FALSE(second.IsRecording());

    const QByteArray bytes = RandomBytes(2000, 6);
    source.Send(bytes);
    ASSERT_TRUE(WaitUntil([&] { return recorder->BytesLogged() == 2000u; }));
    recorder->StopRecording();
    // An Overwrite that went through would have emptied the file; the intact 2000 bytes show it
    // did not.
    EXPECT_TRUE(FileBytes(Path("shared")) == bytes) << "the refused Overwrite emptied nothing";
    // A stop by the viewer leaves no end reason and hides the window, unlike ZEL closing in the
    // first test.
    EXPECT_TRUE(recorder->EndReason().isEmpty());
    EXPECT_FALSE(recorder->isVisible());
    EXPECT_EQ(second.StartRecording(Path("shared"), kLoopback, true),
              TFormDiskLogging::StartResult::Started)
        << "free again once stopped";
    second.StopRecording();
}

TEST_F(DiskLoggingTest, DatagramsAreWrittenOnlyFromTheChosenZel)
{
    recorder->SetDataPort(kZelDataPort1);
    recorder->SetDatagramMode(true);
    ASSERT_EQ(recorder->StartRecording(Path("udp"), kLoopback, false),
              TFormDiskLogging::StartResult::Started);
    ASSERT_TRUE(recorder->isVisible());

    QUdpSocket zel, other;
    // The two sockets send from different loopback addresses, and only the first one's address is
    // the chosen ZEL. Port 0 lets the system pick a free port.
    ASSERT_TRUE(zel.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    ASSERT_TRUE(other.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    const QHostAddress to(QHostAddress::LocalHost);
    QByteArray expected;
    for (int i = 0; i < 20; ++i) {
        // Up to the largest datagram, none of it cut.
        const QByteArray datagram = RandomBytes(i == 0 ? 65507 : 100 + i * 37, 10 + i);
        zel.writeDatagram(datagram, to, ZelPort(kZelDataPort1));
        // One 64-byte foreign datagram is sent per round, 20 in all. They are counted by
        // ForeignDatagrams but never written.
        other.writeDatagram(RandomBytes(64, 99), to, ZelPort(kZelDataPort1));
        expected += datagram;
        // Waiting after each datagram keeps the file in send order, so it can be compared with
        // expected as one concatenation.
        ASSERT_TRUE(
            WaitUntil([&] { return recorder->BytesLogged() == std::uint64_t(expected.size()); }));
    }
    ASSERT_TRUE(WaitUntil([&] { return recorder->ForeignDatagrams() == 20u; }));
    recorder->StopRecording();
    EXPECT_TRUE(FileBytes(Path("udp")) == expected);
    EXPECT_EQ(recorder->DatagramsCut(), 0u);
}

} // namespace
