#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class QObject;
class QSocketNotifier;

// Socket types, options and select events by their Winsock numbers.
enum ESocket_type : int { kSockStream = 1, kSockDgram = 2 };
enum ESocket_option : int {
    kSoReuseAddr = 0x0004,
    kSoKeepAlive = 0x0008,
    kSoBroadcast = 0x0020,
    kSoSndBuf = 0x1001,
    kSoRcvBuf = 0x1002,
};
enum ESelect_event : unsigned { kFdRead = 0x01, kFdConnect = 0x10 };

// The only socket interface version the programs ask for (1.1).
constexpr unsigned short kSocketVersion = 0x0101;

// Room for the datagrams one ReceiveBatch call reads: a number of slots of
// a fixed size, made once by the caller and reused for every call.
class CDatagram_batch
{
public:
    CDatagram_batch(int count, int slotBytes);
    ~CDatagram_batch();
    CDatagram_batch(const CDatagram_batch&) = delete;
    CDatagram_batch& operator=(const CDatagram_batch&) = delete;

    int Slots() const { return _slots; }
    int SlotBytes() const { return _slotBytes; }
    // The i-th datagram of the last call: its bytes (cut at the slot's
    // size, as a receive into a buffer of that size cuts it), their count
    // and the sender (host order).
    const unsigned char* Data(int i) const { return _bytes.get() + i * _slotBytes; }
    int Length(int i) const { return _lengths[i]; }
    std::uint32_t Sender(int i) const { return _senders[i]; }

private:
    friend class CA_socket;
    struct Native; // the system's own descriptors of the slots
    int _slots;
    int _slotBytes;
    std::unique_ptr<unsigned char[]> _bytes;
    std::unique_ptr<int[]> _lengths;
    std::unique_ptr<std::uint32_t[]> _senders;
    std::unique_ptr<Native> _native;
};

// One non-blocking IPv4 socket. Readiness is delivered as window messages
// (SelectEvents) on the GUI thread; every failed call goes through the
// HandleError hook, which posts a notification and closes the socket on
// errors that end a connection. Addresses are IPv4 in host byte order, ports
// host-order integers, errors Winsock numbers (0 = success).
class CA_socket
{
public:
    explicit CA_socket(unsigned short version = kSocketVersion);
    virtual ~CA_socket();
    CA_socket(const CA_socket&) = delete;
    CA_socket& operator=(const CA_socket&) = delete;

    int Create(int type);
    int SetOption(int option, int value);
    void SetAddress(std::uint32_t address, unsigned short port);
    int Bind();
    int BindTo(std::uint32_t address, unsigned short port);
    void SetNotify(QObject* window, unsigned short message);
    // Selects the events to deliver to the window as the message (second
    // parameter: event in the low word, error in the high word); message 0
    // and mask 0 cancel. Returns 0, or -1 when the socket is not open.
    int SelectEvents(QObject* window, unsigned message, unsigned events);
    int Connect();
    int Send(const void* bytes, int length);
    int Receive(void* buffer, int capacity);
    int ReceiveFrom(void* buffer, int capacity, std::uint32_t& source);
    // Up to `most` (at most the batch's slots) waiting datagrams in one
    // call where the system can (one at a time elsewhere). Returns how many
    // were read, 0 when none was waiting, -1 on an error (reported as a
    // ReceiveFrom error is). Like ReceiveFrom it re-arms the read event.
    int ReceiveBatch(CDatagram_batch& batch, int most);
    // Asks the system to report the datagrams it drops on this socket for
    // want of room in the receive queue. False where the platform cannot
    // tell; the count then stays 0.
    bool ReportDrops();
    // The system's running count of datagrams dropped on this socket, as
    // the last datagram received carried it (0 until drops are reported).
    std::uint32_t SystemDrops() const { return _systemDrops; }
    int Close();
    bool IsOpen() const { return _isOpen; }
    // No call here ever blocks.
    bool IsBlocking() const { return false; }
    static int LastError();

    static std::uint32_t ResolveAddress(const char* text);
    // Network byte order; all ones when the text is not an address.
    static std::uint32_t ParseAddress(const char* text);
    static char* AddressToText(std::uint32_t address, char* buffer, int capacity);

    virtual void HandleError(int code);

    // The descriptor while one is held, else -1.
    int Handle() const { return _socket; }
    unsigned StartupError() const { return _startupError; }

private:
    void UpdateNotifiers();
    void DropNotifiers();
    void ReleaseStaleHandle();
    void OnReadable();
    void OnConnectReady();

    int _socket = -1;
    unsigned short _version = 0; // 0 once released or never granted
    std::uint16_t _family = 0;
    std::uint16_t _portNetwork = 0;
    std::uint32_t _addressNetwork = 0;
    QPointer<QObject> _notifyWindow;
    unsigned short _notifyMessage = 0;
    unsigned _startupError = 0;
    bool _isOpen = false;

    int _type = 0;
    bool _reportDrops = false;
    std::uint32_t _systemDrops = 0;
    std::uint64_t _device = 0; // identity of the descriptor we created
    std::uint64_t _inode = 0;

    // Event selection.
    QPointer<QObject> _selectWindow;
    unsigned _selectMessage = 0;
    unsigned _selectEvents = 0;
    std::unique_ptr<QSocketNotifier> _readNotifier;
    std::unique_ptr<QSocketNotifier> _connectNotifier;
    bool _readDelivered = false; // a read event went out and no receive followed yet
    bool _connectStarted = false;
    int _deferredConnectError = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The string-table identifier of a socket error's text: the code itself,
// 10000 for 0, and 11100 for a code below 10000.
unsigned SocketErrorStringId(int code);
QString SocketErrorText(int code);
