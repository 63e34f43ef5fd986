#pragma once

#include "free_ports.h"
#include "window_dispatcher.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <vector>

constexpr std::uint32_t kLoopback1 = 0x7F000001; // 127.0.0.1
constexpr std::uint32_t kLoopback2 = 0x7F000002; // 127.0.0.2

// A UDP socket bound to one loopback address, sending to 127.0.0.1.
class UdpSender
{
public:
    explicit UdpSender(std::uint32_t from = kLoopback1);
    ~UdpSender();
    bool SendTo(unsigned short port, const std::vector<unsigned char>& bytes);

private:
    int _fd = -1;
};

// A TCP peer standing in for ZEL's control port, listening on 127.0.0.1.
// Waits run the event loop, so the client under test keeps working.
class TcpTestServer
{
public:
    explicit TcpTestServer(unsigned short port);
    ~TcpTestServer();
    bool Listening() const { return _listener >= 0; }
    bool Accept(int timeoutMs = 10000);
    bool Send(const std::vector<unsigned char>& bytes);
    // Reads until at least `count` bytes have come in total.
    bool ReceiveAtLeast(size_t count, int timeoutMs = 10000);
    // Reads until the client closes its side.
    bool ReceiveUntilClosed(int timeoutMs = 10000);
    const std::vector<unsigned char>& Received() const { return _received; }
    void ClearReceived() { _received.clear(); }
    // Orderly close of the accepted connection.
    void Close();
    // Abortive close: the peer sees a reset.
    void Reset();

private:
    int _listener = -1;
    int _connection = -1;
    std::vector<unsigned char> _received;
};

// Records the dispatcher's calls; what a call sees is taken by the hooks.
class RecordingDispatcher : public WindowDispatcher
{
public:
    void GroupReceived() override
    {
        ++groupCalls;
        if (onGroup)
            onGroup();
    }
    void MessageReceived() override
    {
        ++messageCalls;
        if (onMessage)
            onMessage();
    }
    int groupCalls = 0;
    int messageCalls = 0;
    std::function<void()> onGroup;
    std::function<void()> onMessage;
};
