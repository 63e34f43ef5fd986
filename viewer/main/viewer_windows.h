#pragma once

#include <QString>

class WindowRegistry;

// The windows of this library that the main window opens (the Options
// dialog, the progress window of a settings save).
void RegisterMainWindows(WindowRegistry& registry);

// Every window built into the viewer: this library's, the views' and the
// dialogs'. The program and the catalogue tests register through it.
void RegisterViewerWindows(WindowRegistry& registry);

// One line per window of the catalogue, in catalogue order:
// NAME <tab> "built" or "not built" <tab> CAPTION (empty when not built).
QString WindowListing(const WindowRegistry& registry);
