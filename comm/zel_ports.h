#pragma once

// ZEL's ports. ZEL_PORT_OFFSET (default 0) is added to each of them, so
// tests and side-by-side runs can use free ports; ZEL_FTP_PORT replaces 21.
constexpr unsigned short kZelDisplayPort = 5600;
constexpr unsigned short kZelControlPort = 5601;
constexpr unsigned short kZelDataPort1 = 5602;
constexpr unsigned short kZelLoggingPort = 5603;
constexpr unsigned short kZelDataPort2 = 5606;
constexpr unsigned short kZelFtpPort = 21;

// The offset from ZEL_PORT_OFFSET, read at each call; 0 when unset or not a
// number that keeps every ZEL port within 1..65535.
int ZelPortOffset();

// The port to use for one of ZEL's ports (5600 to 5606, offset added); any
// other port is returned unchanged.
unsigned short ZelPort(unsigned short port);

// The FTP port from ZEL_FTP_PORT, or 21.
unsigned short ZelFtpPort();
