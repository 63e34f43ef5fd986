#pragma once

class WindowRegistry;

// Registers the dialogs of this library (settings and logging dialogs) by
// their catalogue names.
void RegisterDialogWindows(WindowRegistry& registry);
