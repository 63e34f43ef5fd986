#pragma once

#include "window_dispatcher.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <vector>

class TFormZelBase;

// Every created TFormZelBase window (shown or hidden, the main window
// included) in creation order, and the data dispatch over them. Windows add
// and remove themselves in their constructor and destructor; the list owns
// the windows that are still alive when DestroyAll runs.
//
// The receivers call GroupReceived / MessageReceived; the main window calls
// ResetData when another ZEL is selected. A window created during a call
// takes part in it; one destroyed during a call is skipped.
//
// Windows take in every record but put it on screen per frame: a window
// whose state changed asks for a frame, and one frame timer for all windows
// paints every shown window that asked, at most kFramesPerSecond times a
// second. ZEL sends up to 200 groups a second; painting each would spend a
// core on text layout alone. Frames keep a steady cadence: one asked for a
// period or more after the last is painted as soon as the event loop gets
// its turn (the display port's held reads come once a period, so their
// records and the frame they ask for share one wake-up), one asked for
// sooner waits for the rest of the period.
class WindowList : public WindowDispatcher
{
public:
    static constexpr int kFramesPerSecond = 20;

    WindowList();
    ~WindowList() override;
    WindowList(const WindowList&) = delete;
    WindowList& operator=(const WindowList&) = delete;

    void Add(TFormZelBase* window);
    void Remove(TFormZelBase* window);

    // GroupReceived(0) on every window.
    void GroupReceived() override;
    // MessageReceived(0) on every window whose AcceptsMessages() is true.
    void MessageReceived() override;
    // ResetData(0) on every window.
    void ResetData();

    // A window's state changed: the next frame paints it (if it is shown).
    void RequestFrame();
    // The frame: PaintFrame on every shown window that changed since its
    // last paint. The timer calls it; tests call it directly.
    void PaintFrame();
    bool FramePending() const { return _frame.isActive(); }

    // The window whose objectName is the name, or null.
    TFormZelBase* Find(const QString& name) const;
    template <class T> T* Find(const QString& name) const { return dynamic_cast<T*>(Find(name)); }
    // The live windows in creation order.
    std::vector<TFormZelBase*> Windows() const;

    // Deletes every window still alive, newest first.
    void DestroyAll();

private:
    template <class Call> void ForEach(Call call);
    void Compact();

    std::vector<TFormZelBase*> _windows; // null where one went during a walk
    int _walking = 0;
    QTimer _frame; // single shot: no wake-ups while nothing changes
    QElapsedTimer _lastFrame;
};
