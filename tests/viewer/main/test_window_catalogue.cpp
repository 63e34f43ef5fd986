// The window catalogue against what the viewer builds: every window the menu
// tree or the start-up list names is built and carries its catalogue name and
// caption; the four menu layouts (generic and variant, user and System mode)
// match the committed menu_layouts.txt.
#include "comm_fixtures.h"
#include "golden_file.h"
#include "settings.h"
#include "viewer/main/form_zel_vy.h"
#include "viewer/main/main_menu_tree.h"
#include "viewer/main/viewer_windows.h"
#include "viewer_context.h"
#include "window_registry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

// Gives gtest a printer for QString, so a failed comparison of QString values shows the text in
// quotes, converted with toStdString, instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Checks the registry that RegisterViewerWindows fills against three name sources: each window
// named by a menu-tree item, by kStartupWindows or by kWindowCatalogue must be found. The last
// loop checks the other direction: each registered entry must point at the same catalogue record
// that FindCatalogueWindow returns for its name.
TEST(WindowCatalogue, EveryNamedWindowIsBuilt)
{
    WindowRegistry registry;
    RegisterViewerWindows(registry);
    const auto check = [&](const std::string& name, const char* where) {
        EXPECT_NE(registry.Find(QString::fromStdString(name)), nullptr)
            << name << " (" << where << ") is not registered";
    };
    // Menu-tree items whose window is null open no window and are skipped.
    for (const MainMenuItem& item : MainMenuTree())
        if (item.window)
            check(item.window, "menu tree");
    for (const char* name : kStartupWindows)
        check(name, "start-up list");
    for (const CatalogueWindow& window : kWindowCatalogue)
        check(window.name, "catalogue");
    for (const WindowEntry& entry : registry.Entries())
        EXPECT_EQ(entry.window, FindCatalogueWindow(entry.name)) << entry.name.toStdString();
}

// A catalogue window passes if a menu-tree item names it, if its openedFrom is set, or if its show
// is WindowShow::None; menu names are gathered into a set first so each lookup is one count.
TEST(WindowCatalogue, EveryWindowIsOpenedBySomething)
{
    std::set<std::string> inMenus;
    for (const MainMenuItem& item : MainMenuTree())
        if (item.window)
            inMenus.insert(item.window);
    for (const CatalogueWindow& window : kWindowCatalogue)
        EXPECT_TRUE(inMenus.count(window.name) || window.openedFrom ||
                    window.show == WindowShow::None)
            << window.name << " has no menu item, no window opening it, and does not show itself";
}

// Builds every registered window through CreateRegisteredWindow with one shared context; each must
// come back non-null, with objectName equal to its registry name and a title equal to its
// catalogue caption.
TEST(WindowCatalogue, BuiltWindowsCarryTheirCatalogueNameAndCaption)
{
    WindowRegistry registry;
    RegisterViewerWindows(registry);
    ViewerContext context;
    for (const WindowEntry& entry : registry.Entries()) {
        TFormZelBase* window = CreateRegisteredWindow(entry, context);
        ASSERT_NE(window, nullptr) << entry.name.toStdString();
        EXPECT_EQ(window->objectName(), entry.name);
        EXPECT_EQ(window->windowTitle().toStdString(), entry.window->caption)
            << entry.name.toStdString();
    }
}

TEST(WindowCatalogue, WindowItemsAppearWithTheirWindowsAndOpenThem)
{
    ScopedPortOffset ports(FreePortOffset());
    // A program in which only the base 1 status window of the System menu
    // is built.
    WindowRegistry registry;
    // Only this builder is registered, so the main window shows only the matching menu item; the
    // Base 2 item checked below has no builder and is absent.
    registry.Add(kFormBaseGpsStatus,
                 [](ViewerContext& c, QWidget*) -> TFormZelBase* { return new TFormZelView(c); });
    ViewerContext context;
    TFormZelVy main(context, registry);
    QAction* item = main.MenuItem("MenuFormBaseGpsStatus");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Base &1...");
    EXPECT_EQ(main.MenuItem("MenuFormBase2GpsStatus"), nullptr) << "not built";
    EXPECT_EQ(context.windows.Find(kFormBaseGpsStatus), nullptr) << "created on first use";
    // Triggering the action builds the window through the registered builder and shows it.
    item->trigger();
    TFormZelBase* opened = context.windows.Find(kFormBaseGpsStatus);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible());
}

namespace {

// A stand-in for every window, so that the menus show every item.
class StandIn : public TFormZelView
{
public:
    explicit StandIn(ViewerContext& context) : TFormZelView(context) {}
};

// The visible items of a menu, one a line, indented by level: the text; for
// a window item the window, how it is shown, its tab and display groups;
// "(disabled)" for an item that is.
void DescribeMenu(const QMenu& menu, int level, const std::map<QString, const MainMenuItem*>& rows,
                  std::string& out)
{
    const std::string indent(static_cast<size_t>(level) * 2, ' ');
    for (const QAction* action : menu.actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator()) {
            out += indent + "-\n";
            continue;
        }
        std::string line = indent + action->text().toStdString();
        // rows is keyed by action objectName; an action with no matching row, or whose row names
        // no window, gets only its text.
        const auto row = rows.find(action->objectName());
        if (row != rows.end() && row->second->window) {
            // Dereferenced unchecked: this expects every window a menu-tree item names to have a
            // catalogue record.
            const CatalogueWindow& window = *FindCatalogueWindow(row->second->window);
            line += std::string("  -> ") + window.name;
            if (window.show == WindowShow::Modal)
                line += " modal";
            // A negative page means the item selects no tab, so nothing is written. Example: a
            // modal window on page 2 with groups 3 and 7 gives the suffix modal page 2 groups 3 7
            // after its name.
            if (row->second->page >= 0)
                line += " page " + std::to_string(row->second->page);
            const auto groups = DisplayGroupsOf(window);
            if (!groups.empty()) {
                line += " groups";
                for (unsigned short group : groups)
                    line += " " + std::to_string(group);
            }
        }
        if (!action->isEnabled())
            line += " (disabled)";
        out += line + "\n";
        if (action->menu())
            DescribeMenu(*action->menu(), level + 1, rows, out);
    }
}

template <class Form> std::string MenuLayout(bool systemMode, const char* settingsName)
{
    {
        // User or System mode is chosen through stored settings before the form exists: System
        // mode stores the default System access code under System, user mode removes the key. The
        // inner block ends the settings object before the form is built.
        WindowSettings settings{QLatin1String(settingsName)};
        if (systemMode)
            settings.setValue("System", qlonglong(TFormMain::kDefaultSystemAccessCode));
        else
            settings.remove("System");
    }
    WindowRegistry registry;
    // A builder for every catalogue window, so no item is hidden for want of one, as
    // WindowItemsAppearWithTheirWindowsAndOpenThem shows happens otherwise.
    for (const CatalogueWindow& window : kWindowCatalogue)
        registry.Add(window.name,
                     [](ViewerContext& c, QWidget*) -> TFormZelBase* { return new StandIn(c); });
    ViewerContext context;
    auto main = std::make_unique<Form>(context, registry);
    main->CreateStartupWindows();
    main->Timer1->stop();
    main->show();

    std::map<QString, const MainMenuItem*> rows;
    // Maps each action objectName to its menu-tree item: the item's own name, or Menu followed by
    // the window name when the name is empty, so an unnamed item for window FormX is keyed
    // MenuFormX. emplace keeps the first item for a repeated key.
    for (const MainMenuItem& item : MainMenuTree()) {
        QString name = QString::fromLatin1(item.name);
        if (name.isEmpty() && item.window)
            name = QStringLiteral("Menu") + QLatin1String(item.window);
        rows.emplace(name, &item);
    }
    std::string out;
    // Only visible top-level entries that hold a menu are written, each title followed by its
    // items from level 1.
    for (const QAction* top : main->MainMenu1->actions()) {
        if (!top->isVisible() || !top->menu())
            continue;
        out += top->text().toStdString() + "\n";
        DescribeMenu(*top->menu(), 1, rows, out);
    }
    return out;
}

} // namespace

TEST(MenuLayouts, MatchTheCommittedFile)
{
    ScopedPortOffset ports(FreePortOffset());
    // The four layouts are joined under headers into one text, so a change to any of them shows as
    // a difference from the file at ZEL_MENU_LAYOUTS_FILE.
    const std::string current =
        "== generic layout, user mode\n" + MenuLayout<TFormMain>(false, "FormMain") +
        "\n== generic layout, System mode\n" + MenuLayout<TFormMain>(true, "FormMain") +
        "\n== variant layout, user mode\n" + MenuLayout<TFormZelVy>(false, "FormZelVy") +
        "\n== variant layout, System mode\n" + MenuLayout<TFormZelVy>(true, "FormZelVy");
    ExpectMatchesGoldenFile(
        current, ZEL_MENU_LAYOUTS_FILE,
        "<build>/tests/viewer/main/test_window_catalogue --gtest_filter=MenuLayouts.*");
}
