#pragma once

#include "serial_reads.h"
#include "window_message.h"

#include <QObject>

#include <cstdint>
#include <memory>

class CA_socket;
class CMessage_base;
class CMessage_buffer;
class WindowDispatcher;

// The viewer's control connection to ZEL (TCP). It connects, sends command
// messages with a running transaction number and hands every
// acknowledgement (message 0) to the windows. The parent (the main window)
// receives the connect-result, error and closed messages it is configured
// with.
class CSocket_control : public QObject, public WindowMessageHandler
{
public:
    static constexpr short kBufferSize = 8192;

    explicit CSocket_control(QObject* owner);
    ~CSocket_control() override;

    // ZEL_PORT_OFFSET applies to ZEL's ports. 0 when the attempt started;
    // its outcome arrives as the connect-result message.
    int Connect(std::uint32_t address, unsigned short port);
    void Disconnect();
    // True from the socket's creation on, so already while connecting.
    bool IsConnected() const;
    bool IsConnecting() const { return _connectPending; }

    int Send(const void* bytes, int length);
    // Stamps the next transaction number, finishes the record and sends
    // it whole; 0 and nothing sent when not connected.
    int SendCommand(CMessage_base& message);
    int SendKeepAlive();
    int SendEndControl();

    // Counts one transaction and returns its number (1 first, wrapping from
    // 65535 to 0). For callers that send a stored record themselves.
    unsigned short NextTransactionNumber() { return ++_transactionCounter; }
    unsigned short TransactionCounter() const { return _transactionCounter; }
    // Bytes of the last read kept in front of the next one.
    int TailLength() const { return _tailLength; }
    // True while the windows are being told of an acknowledgement, so a
    // window can tell it from data that came on the display port.
    bool DeliveringAcknowledgement() const { return _deliveringAcknowledgement; }

    void SetMessageBuffer(CMessage_buffer* registry) { _messages = registry; }
    void SetConnectMessage(unsigned short message) { _connectMessage = message; }
    void SetErrorMessage(unsigned short message) { _errorMessage = message; }
    // Posted to the parent when ZEL closes the connection in order.
    void SetClosedMessage(unsigned short message) { _closedMessage = message; }
    void SetDispatcher(WindowDispatcher* dispatcher) { _dispatcher = dispatcher; }

    bool HandleWindowMessage(unsigned message, WParam wParam, LParam lParam) override;

    // Takes bytes as if the connection had just delivered them, in reads of
    // at most the room behind the tail as the socket would, for readers of
    // recorded or generated traffic.
    void BytesReceived(const unsigned char* bytes, size_t length);

protected:
    bool event(QEvent* event) override;

private:
    void OnConnectEvent(LParam lParam);
    void OnRead();
    void ReadOnce();
    // The `received` bytes of a read are in the buffer behind the tail.
    void Absorb(int received);
    void OnSocketError(WParam wParam, LParam lParam);
    int SendControl(unsigned short control);

    unsigned short _transactionCounter = 0;
    std::unique_ptr<CA_socket> _socket;
    CMessage_buffer* _messages = nullptr;
    std::unique_ptr<unsigned char[]> _buffer;
    int _tailLength = 0;
    unsigned short _connectMessage = 0;
    unsigned short _errorMessage = 0;
    unsigned short _closedMessage = 0;
    bool _connectPending = false;
    bool _deliveringAcknowledgement = false;
    WindowDispatcher* _dispatcher = nullptr;
    CSerial_reads _reads;
};
