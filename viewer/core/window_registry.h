#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct ViewerContext;
class QWidget;
class TFormZelBase;

// How the shell learns of the viewer's windows without knowing their
// classes. Each window library registers one entry per window (views:
// RegisterViewWindows(WindowRegistry&) in viewer/views/view_windows.h); main
// hands the registry to the main window, which
//   - creates the windows marked createdAtStart, in startOrder, right after
//     itself (the others on first use, through a TWindowHolder), and
//   - builds a menu item for each entry: where the main menu tree
//     (main_menu_tree.cpp) places a window it lists, else at the entry's
//     menuPath; choosing it creates the window if needed and shows it (a
//     view with ShowView, a settings dialog modally).
// Other parts find a created window by its name in ViewerContext::windows.
using WindowFactory = std::function<TFormZelBase*(ViewerContext& context, QWidget* owner)>;

enum class WindowShow {
    View,  // ShowView: shown, restored if minimised, sized to its design
    Modal, // a settings dialog: run modally
    None,  // the menu item only creates the window (a window shown otherwise)
};

// Fields have defaults, so entries read well with designated initializers:
//   registry.Add({.name = "FormImuData", .menuPath = "&View/&IMU Data...",
//                 .factory = ..., .displayGroups = {4}});
struct WindowEntry {
    // The window's objectName and settings group, e.g. "FormMessageLog".
    QString name{};
    // Menu levels separated by '/', "&" marking the access key and "&&" a
    // literal ampersand, e.g. "&View/&Message Log...". A literal slash is
    // written "//" ("&Settings/&Input//Output Ports..."). Empty: no item.
    // Not used for the windows the main menu tree lists.
    QString menuPath{};
    WindowFactory factory{};
    // Created at program start (else on first use from its menu item).
    bool createdAtStart = false;
    // Position among the start-up windows; -1 takes the window's place in
    // kStartupWindows (by name), or the end when it has none.
    int startOrder = -1;
    // Groups put on ZEL's display port before the window is shown (only
    // while the viewer is controller).
    std::vector<unsigned short> displayGroups{};
    WindowShow show = WindowShow::View;
    // Shown only in System mode.
    bool systemOnly = false;
    // Items of one menu are sorted by this, then by registration order.
    int menuOrder = 500;
};

// The windows created at program start, in their order, by registry name.
extern const char* const kStartupWindows[];
extern const int kStartupWindowCount;
// The index of a name in kStartupWindows, or -1.
int StartupIndex(const QString& name);

class WindowRegistry
{
public:
    // A later entry of the same name replaces the earlier one (so tests can
    // stand in for a window).
    void Add(WindowEntry entry);
    const WindowEntry* Find(const QString& name) const;
    const std::vector<WindowEntry>& Entries() const { return _entries; }
    // The entries created at start, in start order.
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
