#include "dialog_windows.h"

#include "window_registry.h"

void RegisterDialogWindows(WindowRegistry& /*registry*/)
{
    // The settings and logging dialogs register here as they are built.
}
