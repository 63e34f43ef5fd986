// The display port reads and parses into buffers made once: no allocation
// per datagram or per record, read on read events or in the hold of a
// steady stream. Counted by replacing operator new in this program while
// the receiver handles its read events and its hold's timer.
#include "comm_fixtures.h"
#include "message_numbers.h"
#include "record_buffers.h"
#include "socket_display.h"
#include "test_support.h"
#include "zel_ports.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
bool g_counting = false;
long g_allocations = 0;
} // namespace

void* operator new(std::size_t size)
{
    if (g_counting)
        ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

class CTest_message20 : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 20;
    CTest_message20(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 20", kNumber, buffer, size)
    {
        Finish();
    }
    TScalar<unsigned long> Value{&Message_data, "Value"};
};

} // namespace

TEST(DisplayAllocations, NonePerDatagramOrRecord)
{
    ScopedPortOffset ports(FreePortOffset());
    CGroup_buffer groups;
    CMessage_buffer messages;
    Get_or_register<CTest_message20>(messages);
    RecordingDispatcher dispatcher;
    MessageRecorder window;
    auto* receiver = new CSocket_display(&window);
    receiver->SetGroupBuffer(&groups);
    receiver->SetMessageBuffer(&messages);
    receiver->SetDispatcher(&dispatcher);
    receiver->SetNoticeMessage(WM_DISPLAY_SOURCE);
    receiver->SetSourceFilter(kLoopback1); // the selected ZEL: no notices
    ASSERT_EQ(receiver->Open(0, kZelDisplayPort), 0);
    UdpSender sender;

    // Several records per datagram, one of them split across datagrams.
    std::vector<unsigned char> stream;
    for (unsigned short n = 1; n <= 6; ++n)
        Append(stream, GroupImage(n, std::vector<unsigned char>(40 * n, 0x11)));
    Append(stream, MessageImage(20, 0, {1, 2, 3, 4}));
    const size_t half = stream.size() / 2 + 3;
    const std::vector<unsigned char> first(stream.begin(),
                                           stream.begin() + static_cast<long>(half));
    const std::vector<unsigned char> second(stream.begin() + static_cast<long>(half), stream.end());

    // The read events are sent directly, so only the receiver's own work
    // is counted; a read before the datagram is there finds nothing.
    auto deliver = [&](const std::vector<unsigned char>& datagram) {
        const std::uint32_t before = receiver->Statistics().packetsReceived;
        ASSERT_TRUE(sender.SendTo(ports.Port(kZelDisplayPort), datagram));
        for (int tries = 0; tries < 100000 && receiver->Statistics().packetsReceived == before;
             ++tries) {
            g_counting = true;
            SendMessage(receiver, WM_DISPLAY_READ, 0, 0);
            g_counting = false;
        }
        ASSERT_EQ(receiver->Statistics().packetsReceived, before + 1);
    };
    deliver(first); // warm-up
    deliver(second);
    g_allocations = 0;
    for (int i = 0; i < 50; ++i) {
        deliver(first);
        deliver(second);
    }
    EXPECT_EQ(g_allocations, 0);
    EXPECT_EQ(receiver->Statistics().groupsReceived, 51u * 6u);
    EXPECT_EQ(receiver->Statistics().messagesReceived, 51u);
    EXPECT_EQ(dispatcher.messageCalls, 51);

    // A steady stream: read events coming one soon after another put the
    // socket in the hold, whose timer then reads each datagram. The event
    // loop runs one pass at a time until the datagram is read, so no other
    // pass of the timer finds the queue empty and ends the hold.
    ASSERT_TRUE(receiver->ReadsHeld());
    QTimer wake; // the loop never waits long for the timer's pass
    wake.start(5);
    auto deliverHeld = [&](const std::vector<unsigned char>& datagram) {
        const std::uint32_t before = receiver->Statistics().packetsReceived;
        ASSERT_TRUE(sender.SendTo(ports.Port(kZelDisplayPort), datagram));
        for (int passes = 0; passes < 10000 && receiver->Statistics().packetsReceived == before;
             ++passes) {
            g_counting = true;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            g_counting = false;
        }
        ASSERT_EQ(receiver->Statistics().packetsReceived, before + 1);
        ASSERT_TRUE(receiver->ReadsHeld());
    };
    deliverHeld(first); // warm-up of the loop
    deliverHeld(second);
    g_allocations = 0;
    for (int i = 0; i < 20; ++i) {
        deliverHeld(first);
        deliverHeld(second);
    }
    EXPECT_EQ(g_allocations, 0);
    EXPECT_EQ(receiver->Statistics().groupsReceived, 72u * 6u);
}
