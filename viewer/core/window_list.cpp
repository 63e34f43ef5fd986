#include "window_list.h"

#include "form_zel_base.h"

#include <algorithm>

WindowList::WindowList()
{
    _frame.setSingleShot(true);
    QObject::connect(&_frame, &QTimer::timeout, [this] { PaintFrame(); });
}

WindowList::~WindowList()
{
    DestroyAll();
}

void WindowList::Add(TFormZelBase* window)
{
    if (window && std::find(_windows.begin(), _windows.end(), window) == _windows.end())
        _windows.push_back(window);
}

void WindowList::Remove(TFormZelBase* window)
{
    auto found = std::find(_windows.begin(), _windows.end(), window);
    if (found == _windows.end())
        return;
    // During a walk the slot is only cleared, so the walk's index stays right.
    if (_walking > 0)
        *found = nullptr;
    else
        _windows.erase(found);
}

template <class Call> void WindowList::ForEach(Call call)
{
    // By index: a window may be created (appended) or destroyed (cleared)
    // while a nested event loop runs inside a call.
    ++_walking;
    for (size_t i = 0; i < _windows.size(); ++i) {
        if (TFormZelBase* window = _windows[i])
            call(*window);
    }
    if (--_walking == 0)
        Compact();
}

void WindowList::Compact()
{
    _windows.erase(std::remove(_windows.begin(), _windows.end(), nullptr), _windows.end());
}

void WindowList::GroupReceived()
{
    ForEach([](TFormZelBase& window) { window.GroupReceived(0); });
}

void WindowList::MessageReceived()
{
    ForEach([](TFormZelBase& window) {
        if (window.AcceptsMessages())
            window.MessageReceived(0);
    });
}

void WindowList::ResetData()
{
    ForEach([](TFormZelBase& window) { window.ResetData(0); });
}

void WindowList::RequestFrame()
{
    if (_frame.isActive())
        return;
    constexpr qint64 kPeriodMs = 1000 / kFramesPerSecond;
    // A few milliseconds early is on time: a held read comes a period after
    // the one before, a little less than a period after that one's frame.
    constexpr qint64 kEarlyMs = 5;
    const qint64 since = _lastFrame.isValid() ? _lastFrame.elapsed() : kPeriodMs;
    _frame.start(since >= kPeriodMs - kEarlyMs ? 0 : static_cast<int>(kPeriodMs - since));
}

void WindowList::PaintFrame()
{
    _frame.stop();
    _lastFrame.start();
    ForEach([](TFormZelBase& window) { window.PaintIfDirty(); });
}

TFormZelBase* WindowList::Find(const QString& name) const
{
    for (TFormZelBase* window : _windows)
        if (window && window->objectName() == name)
            return window;
    return nullptr;
}

std::vector<TFormZelBase*> WindowList::Windows() const
{
    std::vector<TFormZelBase*> live;
    for (TFormZelBase* window : _windows)
        if (window)
            live.push_back(window);
    return live;
}

void WindowList::DestroyAll()
{
    while (!_windows.empty()) {
        TFormZelBase* window = _windows.back();
        if (!window) {
            _windows.pop_back();
            continue;
        }
        delete window; // removes itself
    }
}
