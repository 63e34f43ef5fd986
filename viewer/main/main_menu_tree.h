#pragma once

#include <span>

class TFormMain;

// The main window's menus, item by item, in menu order: what TFormMain's own
// layout shows and what the vehicle variant hides, renames and adds. The
// menu tree is the window catalogue's table of menu places
// (viewer/core/window_catalogue.h): a window item names a catalogue window,
// which the compiler checks.
//
// A command item is always built. A window item is built only when the
// window is registered (built into this program); choosing it opens the
// window as the catalogue says (TFormMain::OpenWindow). Which items are
// shown is decided here alone, by the flags below, for the layout and mode
// in force (TFormMain::UpdateMenuVisibility).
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
    // The command run when chosen, or the window opened (a catalogue name).
    MainMenuCommand command = nullptr;
    const char* window = nullptr;
    // The tab a window item opens the window on (IPageSelect); -1 none.
    int page = -1;
    unsigned flags = 0;
    // The variant's text of the last level, or null when it keeps the
    // generic text.
    const char* variantText = nullptr;
};

std::span<const MainMenuItem> MainMenuTree();
