#pragma once

#include "window_dispatcher.h"

#include <QString>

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
class WindowList : public WindowDispatcher
{
public:
    WindowList() = default;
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
};
