/*
 * Creates a registered window on the first Get and returns the same one afterwards; if the window
 * is destroyed, QPointer clears it and the next Get creates another.
 */
#include "window_holder.h"

#include "form_zel_base.h"
#include "window_registry.h"

#include <QApplication>

TWindowHolder::TWindowHolder(const WindowEntry& entry, ViewerContext& context)
    : _entry(entry), _context(context)
{
}

TFormZelBase* TWindowHolder::Get()
{
    if (_window)
        return _window;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    _window = CreateRegisteredWindow(_entry, _context);
    QApplication::restoreOverrideCursor();
    return _window;
}
