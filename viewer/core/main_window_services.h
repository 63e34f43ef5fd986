#pragma once

#include "display_port_request.h" // the display port dialog's service
#include "window_names.h"

#include <cstdint>

// What the main window's menus and tool buttons ask of windows that other
// libraries build. A window offers a service by deriving from the interface
// next to its TFormZelBase base; the main window finds the window by its
// catalogue name and does without the service while the window does not exist.

// A dialog with tabs opened by several menu items on different tabs
// (kFormInstallation: Lever Arms on the first, Tags on the third).
class IPageSelect
{
public:
    virtual ~IPageSelect() = default;
    // Index counted from 0.
    virtual void SelectPage(int index) = 0;
};

// The input/output ports dialog (kFormOutputPort): the tool buttons Handle
// Base 1 / Handle Base 2 select the tab "COM" + port, refresh it and open the
// modem settings of that base.
class IBaseModemHandler
{
public:
    virtual ~IBaseModemHandler() = default;
    // base 1 or 2; port: the serial port number its input is on (from
    // Message 34; 0 when none is).
    virtual void HandleBase(int base, int port) = 0;
};

// The main window: the ZEL chosen in its address box, for windows that
// connect to ZEL's other ports (the data-port recorders).
class ISelectedZel
{
public:
    virtual ~ISelectedZel() = default;
    // IPv4 in host byte order; 0 when no ZEL is chosen.
    virtual std::uint32_t SelectedZelAddress() const = 0;
};
