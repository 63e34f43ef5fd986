#pragma once

#include <QString>

#include <array>
#include <span>

class TFormMain;

// The main window's menus, item by item, in menu order: what TFormMain's own
// layout shows and what the vehicle variant hides, renames and adds.
//
// A command item is always built. A window item is built only when the
// window registry has an entry of that window's name (the window exists in
// this build); its place and text come from here, not from the entry's
// menuPath, so that the menus keep their layout whoever registers the
// window. Registry entries of windows not listed here keep their own path
// and go after the listed items of their menu.
enum EMain_menu_flag : unsigned {
    kMenuGenericHidden = 1u << 0, // not shown by TFormMain's own layout (a variant addition)
    kMenuVariantHidden = 1u << 1, // hidden by the variant's layout
    kMenuSystemOnly = 1u << 2,    // shown only in System mode
    kMenuStartsDisabled = 1u << 3,
    kMenuVariantEnables = 1u << 4, // enabled by the variant (with kMenuStartsDisabled)
    kMenuCheckable = 1u << 5,
};

using MainMenuCommand = void (TFormMain::*)();

struct MainMenuItem {
    // Menu levels separated by '/', "&" marking the access key, "&&" a
    // literal ampersand, "//" a literal slash; a last level of "-" is a
    // separator. The generic text.
    const char* path;
    // The item's objectName; empty for a window item: "Menu" + window name.
    const char* name = "";
    // The command run when chosen, or the window opened.
    MainMenuCommand command = nullptr;
    const char* window = nullptr;
    // The tab a window item opens the window on (IPageSelect); -1 none.
    int page = -1;
    // Groups put on ZEL's display port before the window is shown (0 ends).
    std::array<unsigned short, 8> groups{};
    unsigned flags = 0;
    // The variant's text of the last level, or null when it keeps the
    // generic text.
    const char* variantText = nullptr;
};

std::span<const MainMenuItem> MainMenuTree();

// The first window item opening this window, or null.
const MainMenuItem* FindMainMenuWindow(const QString& window);
