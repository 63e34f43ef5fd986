#pragma once

class WindowRegistry;

// Registers the integrated navigator status, the Kalman filter windows, the
// faults window and the position plot.
void RegisterIinWindows(WindowRegistry& registry);
