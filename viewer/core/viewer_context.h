#pragma once

#include "record_buffers.h"
#include "viewer_options.h"
#include "window_list.h"

class CSocket_control;
class CSocket_display;
class QObject;

// The program-wide objects every window works with, created once in main
// (before any window) and handed to each window's constructor:
//   - the single group and message registries (windows register their
//     record objects in them at creation and recognise their data by them),
//   - the viewer options,
//   - the list of created windows in creation order (the data dispatcher),
//   - the control-port client, the display-port receiver and the main
//     window, set by the main window
//     when it is created (null before, and in tests that have no main window).
// Members are destroyed in reverse order: the windows go before the
// registries whose records they point at.
struct ViewerContext {
    CGroup_buffer groups;
    CMessage_buffer messages;
    ViewerOptions options;
    WindowList windows;
    CSocket_control* control = nullptr;
    CSocket_display* display = nullptr;
    QObject* mainWindow = nullptr; // receives WM_NOTICE_ERROR / WM_NOTICE_INFO
};
