#pragma once

class WindowRegistry;

// Registers the windows of this library (message log, command reply, user
// accuracy alarm) with their menu items and their place among the windows
// created at start.
void RegisterViewWindows(WindowRegistry& registry);
