// The display-port receiver alone under a flood: a sender thread sends group
// 1 records from the selected unit's address to a loopback port as fast as
// it can, while this thread runs the event loop in which CSocket_display
// takes the datagrams in batches, finds and checks each record and tells a
// dispatcher that only counts. The time is this thread's CPU time and the
// items are the valid records taken in, so items per second is what a core
// of receiving absorbs (the windows' share is bench_dispatch's). Datagrams
// the system dropped because the sender ran ahead are a counter, not hidden.
// Argument: records per datagram. docs/PERFORMANCE.md has the figures.
#include "ca_socket.h"
#include "navigation_groups.h"
#include "record_buffers.h"
#include "socket_display.h"
#include "window_dispatcher.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

class CountingDispatcher : public WindowDispatcher
{
public:
    void GroupReceived() override { ++groups; }
    void MessageReceived() override { ++messages; }
    std::uint64_t groups = 0;
    std::uint64_t messages = 0;
};

sockaddr_in Loopback(unsigned short port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(kLoopback);
    return a;
}

// A UDP port free on loopback now (not one of ZEL's, so no offset applies).
unsigned short FreeUdpPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = Loopback(0);
    socklen_t length = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    return ntohs(a.sin_port);
}

std::vector<unsigned char> Datagram(int records)
{
    CGroup1 group;
    group.Position.Latitude.Set(45.5);
    group.Position.Longitude.Set(-75.25);
    group.Set_checksum();
    const unsigned char* data = group.Get_data_pointer();
    std::vector<unsigned char> bytes;
    for (int i = 0; i < records; ++i)
        bytes.insert(bytes.end(), data, data + group.Get_size());
    return bytes;
}

void BM_DisplayReceiverFlood(benchmark::State& state)
{
    const int perDatagram = static_cast<int>(state.range(0));
    QObject owner;
    CGroup_buffer groups;
    CMessage_buffer messages;
    CountingDispatcher dispatcher;
    auto* receiver = new CSocket_display(&owner);
    receiver->SetGroupBuffer(&groups);
    receiver->SetMessageBuffer(&messages);
    receiver->SetDispatcher(&dispatcher);
    receiver->SetSourceFilter(kLoopback);
    const unsigned short port = FreeUdpPort();
    if (receiver->Open(0, port) != 0) {
        state.SkipWithError("cannot open the display port");
        return;
    }

    std::atomic<bool> stop{false};
    std::thread sender([&] {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        const sockaddr_in from = Loopback(0);
        ::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from);
        const sockaddr_in to = Loopback(port);
        const std::vector<unsigned char> datagram = Datagram(perDatagram);
        while (!stop.load(std::memory_order_relaxed))
            ::sendto(fd, datagram.data(), datagram.size(), 0,
                     reinterpret_cast<const sockaddr*>(&to), sizeof to);
        ::close(fd);
    });

    constexpr std::uint64_t kRecordsPerIteration = 10000;
    for (auto _ : state) {
        const std::uint64_t target = dispatcher.groups + kRecordsPerIteration;
        while (dispatcher.groups < target)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    stop = true;
    sender.join();

    const DisplayPortStatistics& s = receiver->Statistics();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecordsPerIteration));
    state.counters["datagrams"] = static_cast<double>(s.packetsReceived);
    state.counters["dropped"] = static_cast<double>(s.datagramsDropped);
    state.SetLabel(std::to_string(perDatagram) + " record(s) per datagram");
    receiver->Close();
}
BENCHMARK(BM_DisplayReceiverFlood)->Arg(1)->Arg(10)->ArgName("per_datagram");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
