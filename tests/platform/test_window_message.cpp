/*
 * Checks the window-message emulation on QObject. PostMessage queues a message that later reaches
 * the target through its event(), SendMessage delivers at once and reports whether the handler
 * took it, and a select reply packs an event and an error code into one LParam. OneMessage routes
 * every event through DeliverWindowMessage before QObject::event and records only WM_NOTICE_INFO.
 */
#include "message_numbers.h"
#include "test_support.h"
#include "window_message.h"

#include <gtest/gtest.h>

namespace {

// Handles only one message number; others fall through to QObject.
class OneMessage : public QObject, public WindowMessageHandler
{
public:
    bool HandleWindowMessage(unsigned message, WParam wParam, LParam lParam) override
    {
        if (message != WM_NOTICE_INFO)
            return false;
        seen.push_back({message, wParam, lParam});
        return true;
    }
    std::vector<MessageRecorder::Entry> seen;

protected:
    // DeliverWindowMessage is tried first. When it returns false, the event goes on to QObject so
    // that ordinary events still work.
    bool event(QEvent* e) override { return DeliverWindowMessage(this, e) || QObject::event(e); }
};

} // namespace

TEST(WindowMessages, PostedMessagesArriveLaterInOrderWithTheirParameters)
{
    OneMessage target;
    PostMessage(&target, WM_NOTICE_INFO, 12402, -5);
    PostMessage(&target, WM_NOTICE_INFO, 1, 0x7F000002);
    EXPECT_TRUE(target.seen.empty()) << "a posted message must not re-enter the target";
    DrainEvents();
    ASSERT_EQ(target.seen.size(), 2u);
    EXPECT_EQ(target.seen[0].wParam, 12402u);
    EXPECT_EQ(target.seen[0].lParam, -5);
    EXPECT_EQ(target.seen[1].lParam, 0x7F000002);
}

TEST(WindowMessages, SentMessagesAreHandledAtOnceAndReportWhetherHandled)
{
    OneMessage target;
    EXPECT_TRUE(SendMessage(&target, WM_NOTICE_INFO, 3, 4));
    ASSERT_EQ(target.seen.size(), 1u);
    // A message number the handler does not take gives false, and so does a null target.
    EXPECT_FALSE(SendMessage(&target, WM_NOTICE_ERROR, 3, 4));
    EXPECT_FALSE(SendMessage(nullptr, WM_NOTICE_INFO, 0, 0));
    PostMessage(nullptr, WM_NOTICE_INFO, 0, 0); // ignored, no crash
}

TEST(WindowMessages, PostedToADeletedTargetIsDropped)
{
    auto* target = new OneMessage;
    PostMessage(target, WM_NOTICE_INFO, 1, 2);
    // The target is deleted while its message is still queued, so DrainEvents must deliver nothing
    // to it.
    delete target;
    DrainEvents(); // must not touch the deleted object
}

TEST(WindowMessages, SelectReplyPacksEventAndError)
{
    const LParam packed = MakeSelectReply(16, 10061);
    EXPECT_EQ(SelectEvent(packed), 16u);
    EXPECT_EQ(SelectError(packed), 10061u);
    // The error sits in the high 16 bits and the event in the low 16: (10061 << 16) | 16.
    EXPECT_EQ(packed, (10061 << 16) | 16);
}
