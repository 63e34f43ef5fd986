/*
 * Runs the control connection's asynchronous lifecycle: Connect starts an attempt whose outcome
 * arrives later as a connect event, and only a successful outcome switches the socket to read
 * events. Each read, or each chunk handed to BytesReceived, goes through _reads, so a nested event
 * loop cannot start a read inside another. The new bytes land in _buffer behind the tail kept from
 * the previous read. Absorb scans them into records, gives only acknowledgements to the
 * dispatcher, and moves any unfinished record to the front for next time. Socket errors are posted
 * to the parent and shown in one program-wide error box.
 */
#include "socket_control.h"

#include "ca_socket.h"
#include "message_box.h"
#include "message_numbers.h"
#include "messages_control.h"
#include "record_buffers.h"
#include "record_scanner.h"
#include "socket_error_box.h"
#include "window_dispatcher.h"
#include "zel_ports.h"

#include <QWidget>

#include <algorithm>
#include <cstring>

namespace {

// One error box at a time for the control port, program-wide.
bool g_controlErrorBoxOpen = false;

// "Control" of message 90: 0 keeps control alive, 1 ends it.
constexpr unsigned short kKeepAlive = 0;
constexpr unsigned short kEndOfControl = 1;

} // namespace

CSocket_control::CSocket_control(QObject* owner)
    : QObject(owner), _socket(std::make_unique<CA_socket>(kSocketVersion)),
      _buffer(new unsigned char[kBufferSize]())
{
}

CSocket_control::~CSocket_control() = default;

int CSocket_control::Connect(std::uint32_t address, unsigned short port)
{
    _socket->SetNotify(this, WM_CONTROL_SOCKET_ERROR);
    // Failing here leaves nothing to undo, so the error is returned without closing.
    const int created = _socket->Create(kSockStream);
    if (created != 0)
        return created;
    // The system queue is sized like _buffer.
    _socket->SetOption(kSoRcvBuf, kBufferSize);
    _socket->SetAddress(address, ZelPort(port));
    _socket->SelectEvents(this, WM_CONTROL_CONNECT_EVENT, kFdConnect);
    const int result = _socket->Connect();
    // A failed start closes the socket, so IsConnected() turns false again.
    if (result != 0) {
        Disconnect();
        return result;
    }
    _connectPending = true;
    return 0;
}

void CSocket_control::Disconnect()
{
    // Clearing this makes OnConnectEvent ignore a connect event still queued from the abandoned
    // attempt.
    _connectPending = false;
    if (_socket->IsOpen())
        _socket->Close();
}

bool CSocket_control::IsConnected() const
{
    return _socket->IsOpen();
}

int CSocket_control::Send(const void* bytes, int length)
{
    return _socket->Send(bytes, length);
}

int CSocket_control::SendCommand(CMessage_base& message)
{
    if (!IsConnected())
        return 0;
    // The checksum is set last, after the transaction number, footer and byte count have their
    // final values.
    message.Transaction_number.Set(NextTransactionNumber());
    message.Footer().Set_default();
    message.Header().Byte_count.Set(static_cast<unsigned short>(message.Get_size() - 8));
    message.Set_checksum();
    return Send(message.Get_data_pointer(), message.Get_size());
}

int CSocket_control::SendControl(unsigned short control)
{
    CMessage90 message;
    message.Control.Set(control);
    return SendCommand(message);
}

int CSocket_control::SendKeepAlive()
{
    // On a blocking socket no keep-alive is sent and 0 is returned, as when not connected.
    if (_socket->IsBlocking())
        return 0;
    return SendControl(kKeepAlive);
}

int CSocket_control::SendEndControl()
{
    return SendControl(kEndOfControl);
}

bool CSocket_control::event(QEvent* event)
{
    return DeliverWindowMessage(this, event) || QObject::event(event);
}

bool CSocket_control::HandleWindowMessage(unsigned message, WParam wParam, LParam lParam)
{
    switch (message) {
    case WM_CONTROL_CONNECT_EVENT:
        OnConnectEvent(lParam);
        return true;
    case WM_CONTROL_READ:
        OnRead();
        return true;
    case WM_CONTROL_SOCKET_ERROR:
        OnSocketError(wParam, lParam);
        return true;
    default:
        return false;
    }
}

void CSocket_control::OnConnectEvent(LParam lParam)
{
    // Events of other kinds, or ones arriving after Disconnect, change nothing.
    if (SelectEvent(lParam) != kFdConnect || !_connectPending)
        return;
    const unsigned error = SelectError(lParam);
    if (error != 0) {
        _socket->SelectEvents(this, 0, 0);
        Disconnect();
    } else {
        // A fresh connection starts with an empty buffer, so leftovers from an earlier connection
        // are never joined to new data.
        _tailLength = 0;
        _socket->SelectEvents(this, WM_CONTROL_READ, kFdRead);
    }
    // The parent gets the error code as wParam, where 0 means connected.
    if (_connectMessage)
        PostMessage(parent(), _connectMessage, error, 0);
    _connectPending = false;
}

void CSocket_control::OnRead()
{
    _reads.Run([this] { ReadOnce(); });
}

void CSocket_control::ReadOnce()
{
    const int received = _socket->Receive(_buffer.get() + _tailLength, kBufferSize - _tailLength);
    if (received == 0) {
        // ZEL closed the connection. That is no socket error, but the
        // controller has lost control and must say so.
        Disconnect();
        if (_closedMessage)
            PostMessage(parent(), _closedMessage, 0, 0);
    }
    // A received count of 0 or less goes here too, and Absorb then discards the tail.
    Absorb(received);
}

void CSocket_control::BytesReceived(const unsigned char* bytes, size_t length)
{
    _reads.Run([&] {
        while (length > 0) {
            const size_t room = static_cast<size_t>(kBufferSize - _tailLength);
            const size_t taken = std::min(length, room);
            // With a full buffer, room is 0, so nothing is copied and Absorb(0) clears the tail.
            // The next pass then has the whole buffer. For example, a tail of 8000 and 500 new
            // bytes take 192 now and 308 on later passes.
            if (taken > 0)
                std::memcpy(_buffer.get() + _tailLength, bytes, taken);
            // A full buffer reads nothing, which drops the tail.
            Absorb(static_cast<int>(taken));
            bytes += taken;
            length -= taken;
        }
    });
}

void CSocket_control::Absorb(int received)
{
    // Without a registry nothing can be checked, so the bytes are dropped rather than kept.
    if (received <= 0 || !_messages) {
        _tailLength = 0;
        return;
    }
    CMessage_buffer& messages = *_messages;
    const size_t total = static_cast<size_t>(received) + static_cast<size_t>(_tailLength);
    _tailLength = 0;
    // Groups are not taken from the control port: the scan passes over them.
    CRecord_scanner scan(nullptr, &messages, _buffer.get(), total,
                         CRecord_scanner::KeepBelow(kBufferSize / 2));
    CRecord_scanner::Record record;
    while (scan.Next(record)) {
        // Only acknowledgements are taken from the control port; anything
        // else is ignored without counting.
        if (record.check != kValidMessage || messages.Get_id() != 0)
            continue;
        if (CMessage_base* acknowledgement = messages.Deliver()) {
            if (_dispatcher) {
                // Set only for the duration of the call, so DeliveringAcknowledgement() is true
                // only inside the dispatch.
                _deliveringAcknowledgement = true;
                _dispatcher->MessageReceived();
                _deliveringAcknowledgement = false;
            }
            // Marked as not received, so no window handles it twice.
            acknowledgement->Icd_header.Icd_id.Set(0xFFFF);
        }
    }
    // KeepTail returns the length of what the scanner left unfinished, and that many bytes start
    // the next read.
    _tailLength = static_cast<int>(KeepTail(_buffer.get(), total, scan.Tail()));
}

void CSocket_control::OnSocketError(WParam wParam, LParam lParam)
{
    if (_errorMessage)
        PostMessage(parent(), _errorMessage, wParam, lParam);
    // The beep stands in when no box is shown.
    if (!ShowSocketErrorBox(qobject_cast<QWidget*>(parent()), static_cast<int>(wParam),
                            g_controlErrorBoxOpen))
        WarningBeep();
}
