#pragma once

class WindowRegistry;

// Registers the status windows of ZEL's processes (System menu): NMEA and
// real-time output, DAHS, discretes, IMU, the receivers, the status process,
// the output and input managers.
void RegisterProcessStatusWindows(WindowRegistry& registry);
