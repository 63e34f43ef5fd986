#pragma once

class WindowRegistry;

// Registers the dialogs of this library (settings and logging dialogs) by
// their window names.
void RegisterDialogWindows(WindowRegistry& registry);
