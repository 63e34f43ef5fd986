#pragma once

#include "window_catalogue.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct ViewerContext;
class QWidget;
class TFormZelBase;

// The windows built into this program: each window library binds names of
// the window catalogue (window_catalogue.h) to factories, e.g.
// RegisterViewWindows(WindowRegistry&) in viewer/views/view_windows.h. The
// main window creates the registered start-up windows in their catalogue
// order right after itself and the others on first use (TWindowHolder), and
// builds the menu items of the registered windows. Everything else about a
// window (caption, how it is shown, display groups, menu place) is the
// catalogue's. Other parts find a created window by its name in
// ViewerContext::windows.
using WindowFactory = std::function<TFormZelBase*(ViewerContext& context, QWidget* owner)>;

struct WindowEntry {
    QString name;
    WindowFactory factory;
    const CatalogueWindow* window = nullptr; // the catalogue's row of the name
};

class WindowRegistry
{
public:
    // The name must be one of the catalogue's (a programming error stops the
    // program otherwise). A later factory of the same name replaces the
    // earlier one, so tests can stand in for a window.
    void Add(const QString& name, WindowFactory factory);
    const WindowEntry* Find(const QString& name) const;
    const std::vector<WindowEntry>& Entries() const { return _entries; }
    // The registered start-up windows, in start order.
    std::vector<const WindowEntry*> StartupEntries() const;

private:
    std::vector<WindowEntry> _entries;
};

// Creates the entry's window: objectName set to the entry's name if the
// window left it empty, then ResetData(0).
TFormZelBase* CreateRegisteredWindow(const WindowEntry& entry, ViewerContext& context,
                                     QWidget* owner = nullptr);

// The levels of a menu path ('/' splits, "//" is a slash).
QStringList SplitMenuPath(const QString& path);
