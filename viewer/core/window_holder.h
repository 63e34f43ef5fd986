#pragma once

#include "window_registry.h"

#include <QPointer>

struct ViewerContext;
class TFormZelBase;

// Holds a window created on first use: the first Get() creates it (hourglass
// cursor meanwhile, owned by the program's window list, not by a parent) and
// later calls return the same window. Release() lets go without destroying
// it; the window list destroys it at program end.
class TWindowHolder
{
public:
    TWindowHolder(const WindowEntry& entry, ViewerContext& context);

    TFormZelBase* Get();
    // The window if it was created and still lives, else null.
    TFormZelBase* Peek() const { return _window; }
    void Release() { _window = nullptr; }

private:
    WindowEntry _entry;
    ViewerContext& _context;
    QPointer<TFormZelBase> _window;
};
