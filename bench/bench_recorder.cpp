// The data-port recorder alone (TFormDiskLogging, offscreen) against a TCP
// source of its own on loopback, writing to a file in a temporary folder:
//   1. throughput: the source sends as fast as it can, then closes; the
//      figure is bytes over the time from connection to the end of the
//      session, and the file is compared with what was sent;
//   2. ZEL's real rate: groups 1 and 4 at 200 Hz for some seconds; the
//      figure is the CPU time of the GUI thread (where the recorder runs)
//      over the wall time.
// A plain program: bench_recorder [MiB to send, default 1024] [seconds at
// the real rate, default 20]. docs/PERFORMANCE.md has the figures.
#include "form_disk_logging.h"
#include "message_box.h"
#include "navigation_groups.h"
#include "viewer_context.h"
#include "zel_ports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

// A listening socket on a free loopback port.
int Listen(unsigned short& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(kLoopback);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("listen");
        std::exit(1);
    }
    port = ntohs(address.sin_port);
    return fd;
}

bool SendAll(int fd, const char* bytes, size_t length)
{
    while (length > 0) {
        const ssize_t sent = ::send(fd, bytes, length, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes += sent;
        length -= static_cast<size_t>(sent);
    }
    return true;
}

double ThreadCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

template <class Group> std::vector<char> Image()
{
    Group group;
    group.Set_checksum();
    const auto* data = reinterpret_cast<const char*>(group.Get_data_pointer());
    return std::vector<char>(data, data + group.Get_size());
}

// Runs the session: the source runs on its own thread, the recorder on this
// one until the source has closed and the recorder has seen it.
template <class Source>
bool Record(TFormDiskLogging& recorder, int listener, const QString& path, Source source)
{
    std::atomic<bool> done{false};
    std::thread sender([&] {
        const int client = ::accept(listener, nullptr, nullptr);
        source(client);
        ::close(client);
        done = true;
    });
    if (recorder.StartRecording(path, kLoopback, false) != TFormDiskLogging::StartResult::Started) {
        std::fprintf(stderr, "cannot start recording\n");
        std::exit(1);
    }
    while (!done || recorder.IsRecording())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    sender.join();
    return recorder.EndReason().contains(QStringLiteral("closed"));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const long mebibytes = argc > 1 ? std::atol(argv[1]) : 1024;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 20;
    unsigned short port = 0;
    const int listener = Listen(port);
    qputenv("ZEL_PORT_OFFSET", QByteArray::number(int(port) - int(kZelLoggingPort)));
    QApplication application(argc, argv);
    // A failure ends the run with its text rather than waiting on a box.
    SetMessageBoxResponder([](const MessageBoxRequest& box) {
        std::fprintf(stderr, "box: %s\n", box.text.toLocal8Bit().constData());
        std::exit(1);
        return 0;
    });
    QTemporaryDir dir;
    ViewerContext context;
    TFormDiskLogging recorder(context);
    recorder.SetDataPort(kZelLoggingPort);
    const QString path = dir.filePath(QStringLiteral("recording.bin"));

    // 1. As fast as the source can send.
    std::vector<char> chunk(1 << 20);
    for (size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<char>(i * 7 + i / 251);
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = ThreadCpuSeconds();
    const bool ended = Record(recorder, listener, path, [&](int client) {
        for (long i = 0; i < mebibytes; ++i) {
            chunk[0] = static_cast<char>(i); // each mebibyte differs
            if (!SendAll(client, chunk.data(), chunk.size()))
                return;
        }
    });
    const double elapsed = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double cpu = ThreadCpuSeconds() - cpuBefore;
    const std::uint64_t expected = std::uint64_t(mebibytes) << 20;
    bool identical = recorder.BytesLogged() == expected;
    QFile file(path);
    if (identical && file.open(QIODevice::ReadOnly)) {
        for (long i = 0; i < mebibytes && identical; ++i) {
            chunk[0] = static_cast<char>(i);
            const QByteArray read = file.read(static_cast<qint64>(chunk.size()));
            identical = read.size() == static_cast<qsizetype>(chunk.size()) &&
                        std::equal(read.begin(), read.end(), chunk.begin());
        }
        identical = identical && file.atEnd();
    }
    file.close();
    std::printf("throughput: %ld MiB in %.2f s = %.0f MB/s, GUI thread CPU %.2f s, %s, %s\n",
                mebibytes, elapsed, static_cast<double>(expected) / 1e6 / elapsed, cpu,
                identical ? "file identical" : "FILE DIFFERS", ended ? "session ended" : "?");
    QFile::remove(path);

    // 2. Groups 1 and 4 at 200 Hz.
    const std::vector<char> group1 = Image<CGroup1>();
    const std::vector<char> group4 = Image<CGroup4>();
    std::vector<char> tick(group1);
    tick.insert(tick.end(), group4.begin(), group4.end());
    const int ticks = seconds * 200;
    wall.start();
    const double cpuAtStart = ThreadCpuSeconds();
    Record(recorder, listener, path, [&](int client) {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < ticks; ++i) {
            next += std::chrono::milliseconds(5);
            std::this_thread::sleep_until(next);
            if (!SendAll(client, tick.data(), tick.size()))
                return;
        }
    });
    const double realElapsed = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double realCpu = ThreadCpuSeconds() - cpuAtStart;
    std::printf("real rate: groups 1 and 4 at 200 Hz (%zu bytes a tick, %.1f kB/s) for %.1f s: "
                "GUI thread CPU %.3f s = %.2f %% of a core, %s\n",
                tick.size(), static_cast<double>(tick.size()) * 200 / 1000, realElapsed, realCpu,
                100.0 * realCpu / realElapsed,
                recorder.BytesLogged() == std::uint64_t(tick.size()) * ticks ? "every byte kept"
                                                                             : "BYTES LOST");
    ::close(listener);
    return identical ? 0 : 1;
}
