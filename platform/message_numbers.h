#pragma once

// Window message numbers of the suite, in one place. They are the numbers
// the programs have always used (most are WM_APP plus an offset), so logs and
// tables that carry them stay comparable.

constexpr unsigned WM_APP = 0x8000;

// Viewer main window.
constexpr unsigned WM_CONTROL_CONNECT_RESULT = 0x87D0; // first: error code, 0 = connected
constexpr unsigned WM_DISPLAY_SOURCE = 0x87D1;         // second: sender address, host order
constexpr unsigned WM_NOTICE_ERROR = 0x87D3;           // first: string id of an error notice
constexpr unsigned WM_NOTICE_INFO = 0x87D4;            // first: string id of an information notice
constexpr unsigned WM_CONTROL_ERROR = 0x87D5;          // as received with WM_CONTROL_SOCKET_ERROR
constexpr unsigned WM_CONTROL_CLOSED = 0x87D6;         // ZEL closed the control connection (new)

// Display-port receiver.
constexpr unsigned WM_DISPLAY_READ = 0x8BB8;         // a datagram is waiting
constexpr unsigned WM_DISPLAY_SOCKET_ERROR = 0x8BB9; // first: Winsock error code

// Control-port client.
constexpr unsigned WM_CONTROL_READ = 0x8C1C;
constexpr unsigned WM_CONTROL_SOCKET_ERROR = 0x8C1D;  // first: Winsock error code
constexpr unsigned WM_CONTROL_CONNECT_EVENT = 0x8C1E; // second: low word event, high word error

// Ethernet logging: the recorders and their dialogs.
constexpr unsigned WM_LOG_CLOSED = 0x8FA0;  // to the owning dialog: a recorder stopped
constexpr unsigned WM_LOG_ERROR = 0x8FA1;   // to the owning dialog: a recorder failed
constexpr unsigned WM_LOG_READ = 0x9004;    // recorder socket: data waiting
constexpr unsigned WM_LOG_CONNECT = 0x9006; // recorder socket: second: event and error

// The configuration tool and the loader use the same names with their own numbers.
namespace config_tool_messages {
constexpr unsigned WM_WIZARD_STEP = 0x83E8;
constexpr unsigned WM_DISCOVERY_READ = 0x83E9;
} // namespace config_tool_messages

namespace loader_messages {
constexpr unsigned WM_WIZARD_STEP = 2024;
constexpr unsigned WM_DISCOVERY_READ = 2025;
} // namespace loader_messages
