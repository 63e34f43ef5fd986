#pragma once

class WindowRegistry;

// Registers the windows of this library (message log, command reply, user
// accuracy alarm) by their catalogue names.
void RegisterViewWindows(WindowRegistry& registry);
