#pragma once

// How the receivers tell the program's windows that a record has arrived.
// The viewer's implementation walks every created window (shown or hidden,
// the main window included) in creation order; tests plug in a recorder.
class WindowDispatcher
{
public:
    virtual ~WindowDispatcher() = default;
    // GroupReceived(0) on every window: a valid group is in the group registry.
    virtual void GroupReceived() = 0;
    // MessageReceived(0) on every window whose AcceptsMessages() is true.
    virtual void MessageReceived() = 0;
};
