/*
 * Opens a datagram socket on the display port when the program shows the connect window, with
 * readable data reported to the window as WM_DISCOVERY_READ. The socket is closed when the dialog
 * finishes or is destroyed. If the socket cannot be created, the window still works without it.
 */
#include "form_connect.h"

#include "ca_socket.h"
#include "message_numbers.h"
#include "zel_ports.h"

#include <QShowEvent>

using config_tool_messages::WM_DISCOVERY_READ;

TFormConnect::TFormConnect(QWidget* parent) : TFormConnectBase(WM_DISCOVERY_READ, parent) {}

TFormConnect::~TFormConnect()
{
    FormClose();
}

bool TFormConnect::Listening() const
{
    return _socket && _socket->IsOpen();
}

void TFormConnect::showEvent(QShowEvent* event)
{
    TFormConnectBase::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, so the socket is not reopened and the count is not reset for them.
    if (!event->spontaneous())
        FormShow();
}

void TFormConnect::done(int result)
{
    FormClose();
    TFormConnectBase::done(result);
}

void TFormConnect::FormShow()
{
    // Closing first means a second show never leaves an earlier socket still selected for events.
    FormClose();
    ResetCount();
    _socket = std::make_unique<CA_socket>();
    if (_socket->Create(kSockDgram) != 0)
        return; // the operator can still type the address
    _socket->SetOption(kSoRcvBuf, kBufferSize);
    _socket->SetAddress(0, ZelPort(kZelDisplayPort));
    _socket->SelectEvents(this, WM_DISCOVERY_READ, kFdRead);
    _socket->Bind();
}

void TFormConnect::FormClose()
{
    if (!_socket)
        return;
    // Events are deselected before Close, so the window stops being told about this socket before
    // it goes away.
    _socket->SelectEvents(this, 0, 0);
    _socket->Close();
    _socket.reset();
}
