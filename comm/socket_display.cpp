#include "socket_display.h"

#include "ca_socket.h"
#include "message_box.h"
#include "message_numbers.h"
#include "record_buffers.h"
#include "record_scanner.h"
#include "socket_error_box.h"
#include "window_dispatcher.h"
#include "zel_ports.h"

#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// One error box at a time for the display port, program-wide.
bool g_displayErrorBoxOpen = false;

} // namespace

CSocket_display::CSocket_display(QObject* owner)
    : QObject(owner), _buffer(new unsigned char[kBufferSize]()),
      _socket(std::make_unique<CA_socket>(kSocketVersion)),
      _batch(std::make_unique<CDatagram_batch>(kBatchSlots, kBufferSize))
{
    _hold.setInterval(kReadHoldMs);
    connect(&_hold, &QTimer::timeout, this, [this] { OnHoldTick(); });
}

CSocket_display::~CSocket_display() = default;

int CSocket_display::Open(std::uint32_t address, unsigned short port)
{
    _socket->SetNotify(this, WM_DISPLAY_SOCKET_ERROR);
    const int result = _socket->Create(kSockDgram);
    _socket->SetOption(kSoRcvBuf, kReceiveQueueBytes);
    _dropsReported = _socket->ReportDrops();
    _systemDrops = 0;
    _hold.stop();
    _socket->SetAddress(address, ZelPort(port));
    _socket->SelectEvents(this, WM_DISPLAY_READ, kFdRead);
    _socket->Bind();
    return result;
}

int CSocket_display::Close()
{
    _hold.stop();
    _socket->SelectEvents(this, 0, 0);
    return _socket->Close();
}

std::uint32_t CSocket_display::SetSourceFilter(std::uint32_t address)
{
    const std::uint32_t previous = _sourceFilter;
    _sourceFilter = address;
    return previous;
}

std::uint32_t CSocket_display::ResolveAddress(const char* text) const
{
    return CA_socket::ResolveAddress(text);
}

char* CSocket_display::AddressToText(std::uint32_t address, char* buffer, int capacity) const
{
    return CA_socket::AddressToText(address, buffer, capacity);
}

bool CSocket_display::event(QEvent* event)
{
    return DeliverWindowMessage(this, event) || QObject::event(event);
}

bool CSocket_display::HandleWindowMessage(unsigned message, WParam wParam, LParam)
{
    switch (message) {
    case WM_DISPLAY_READ:
        OnRead();
        return true;
    case WM_DISPLAY_SOCKET_ERROR:
        OnSocketError(static_cast<int>(wParam));
        return true;
    default:
        return false;
    }
}

void CSocket_display::OnRead()
{
    _reads.Run([this] { ReadAndHold(false); });
}

void CSocket_display::OnHoldTick()
{
    _reads.Run([this] { ReadAndHold(true); });
}

void CSocket_display::ReadAndHold(bool tick)
{
    bool steady = false;
    if (!tick) {
        const auto now = std::chrono::steady_clock::now();
        steady = now - _lastReadEvent < std::chrono::milliseconds(kReadHoldMs);
        _lastReadEvent = now;
    }
    const Read_end end = ReadDatagrams();
    // A window told of a record may have closed or opened the socket again,
    // which ends the hold; a tick does not start one anew.
    if (end == Read_end::kFew && (ReadsHeld() || steady)) {
        if (!ReadsHeld())
            BeginHold();
    } else if (ReadsHeld()) {
        EndHold();
    }
}

CSocket_display::Read_end CSocket_display::ReadDatagrams()
{
    _noticedCount = 0;
    int budget = kDatagramsPerEvent;
    int taken = 0;
    while (budget > 0 && _socket->IsOpen()) {
        // Until a ZEL is selected, one datagram per event, as before: the
        // main window selects the first sender it is told of, and the
        // datagrams after that one must not be parsed before it did.
        const int wanted = _sourceFilter == 0 ? 1 : std::min(budget, _batch->Slots());
        const int count = _socket->ReceiveBatch(*_batch, wanted);
        if (count < 0)
            return Read_end::kOther;
        if (count == 0)
            return taken == 0 ? Read_end::kNone : Read_end::kFew;
        // The system's count runs on from the socket's creation; the
        // statistics take what it grew by since the last batch.
        const std::uint32_t drops = _socket->SystemDrops();
        _statistics.datagramsDropped += drops - _systemDrops;
        _systemDrops = drops;
        // A window may close the socket while it is told of a record; what
        // was read after that is not taken.
        // While a log is replayed the live datagrams are read and let go.
        for (int i = 0; i < count && _liveInput && _socket->IsOpen(); ++i)
            TakeDatagram(_batch->Data(i), _batch->Length(i), _batch->Sender(i));
        budget -= count;
        taken += count;
        if (_sourceFilter == 0)
            return Read_end::kOther; // none selected
        if (count < wanted)          // nothing more waiting
            return taken < kHoldBelow && _socket->IsOpen() ? Read_end::kFew : Read_end::kOther;
    }
    return Read_end::kOther;
}

void CSocket_display::BeginHold()
{
    _socket->SelectEvents(this, 0, 0);
    _hold.start();
}

void CSocket_display::EndHold()
{
    _hold.stop();
    // What came meanwhile is read on the read event that follows at once.
    if (_socket->IsOpen())
        _socket->SelectEvents(this, WM_DISPLAY_READ, kFdRead);
}

void CSocket_display::DatagramReceived(const unsigned char* bytes, size_t length,
                                       std::uint32_t sender)
{
    _reads.Run([&] {
        _noticedCount = 0; // a read event of its own
        if (_liveInput)
            TakeDatagram(bytes, static_cast<int>(std::min<size_t>(length, INT_MAX)), sender);
    });
}

void CSocket_display::TakeDatagram(const unsigned char* bytes, int length, std::uint32_t sender)
{
    if (_sourceFilter != 0 && sender != _sourceFilter) {
        // Another ZEL: the main window lists it, nothing else happens.
        Notice(sender);
        return;
    }
    ++_statistics.packetsReceived;
    if (_sourceFilter == 0)
        Notice(sender);
    if (!_groups)
        return;
    // Behind the tail, cut where the buffer ends, as a receive into the
    // room left would cut it.
    const int taken = std::min(length, kBufferSize - _tailLength);
    if (taken > 0) // an empty datagram may come with no bytes at all
        std::memcpy(_buffer.get() + _tailLength, bytes, static_cast<size_t>(taken));
    Parse(static_cast<size_t>(taken) + static_cast<size_t>(_tailLength));
}

void CSocket_display::Notice(std::uint32_t sender)
{
    if (!_noticeMessage)
        return;
    for (int i = 0; i < _noticedCount; ++i)
        if (_noticed[i] == sender)
            return;
    if (_noticedCount < kNoticedSenders)
        _noticed[_noticedCount++] = sender;
    PostMessage(parent(), _noticeMessage, 0, static_cast<LParam>(sender));
}

void CSocket_display::Parse(size_t total)
{
    _tailLength = 0;
    // A record cut off by the end of the datagram waits for the next one;
    // bytes without a record start are kept only while short.
    size_t tail = total;
    Scan(_buffer.get(), total, CRecord_scanner::KeepBelow(kBufferSize / 2), false, &tail);
    _tailLength = static_cast<int>(KeepTail(_buffer.get(), total, tail));
}

void CSocket_display::Feed(const unsigned char* bytes, size_t size)
{
    if (!_groups || !bytes)
        return;
    Scan(bytes, size, CRecord_scanner::kKeep_mark_start, true, nullptr);
}

void CSocket_display::Scan(const unsigned char* bytes, size_t size,
                           CRecord_scanner::Stray_rule stray, bool ends, size_t* tail)
{
    // The registries stay as they are for these bytes even if a window
    // changes them while it is told of a record.
    CMessage_buffer* const messages = _messages;
    CRecord_scanner scan(_groups, messages, bytes, size, stray, ends);
    CRecord_scanner::Record record;
    while (scan.Next(record)) {
        if (record.kind == CFind_header::kGroup)
            CountGroup(record.check);
        else
            CountMessage(record.check, *messages);
    }
    if (tail)
        *tail = scan.Tail();
}

void CSocket_display::CountGroup(int result)
{
    switch (result) {
    case kValidGroup:
        ++_statistics.groupsReceived;
        if (_dispatcher)
            _dispatcher->GroupReceived();
        break;
    case kBadStartMark:
        ++_statistics.badHeaders;
        break;
    case kGroupByteCount:
        ++_statistics.badByteCounts;
        break;
    case kGroupEndMark:
        ++_statistics.badFooters;
        break;
    case kGroupChecksum:
        ++_statistics.checksumErrors;
        break;
    default:
        ++_statistics.invalidRecords;
        break;
    }
}

void CSocket_display::CountMessage(int result, CMessage_buffer& messages)
{
    switch (result) {
    case kValidMessage: {
        ++_statistics.messagesReceived;
        const unsigned short number = messages.Get_id();
        messages.Deliver();
        // Settings dialogs refill from ZEL's echoes of messages 1 and 20.
        if ((number == 1 || number == 20) && _dispatcher)
            _dispatcher->MessageReceived();
        break;
    }
    case kBadStartMark:
        ++_statistics.badHeaders;
        break;
    case kMessageByteCount:
        ++_statistics.badByteCounts;
        break;
    case kMessageEndMark:
        ++_statistics.badFooters;
        break;
    case kMessageChecksum:
        ++_statistics.checksumErrors;
        break;
    default:
        ++_statistics.invalidRecords;
        break;
    }
}

void CSocket_display::OnSocketError(int code)
{
    WarningBeep();
    ShowSocketErrorBox(qobject_cast<QWidget*>(parent()), code, g_displayErrorBoxOpen);
}
