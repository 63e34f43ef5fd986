#pragma once

#include "record_scanner.h"
#include "serial_reads.h"
#include "window_message.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>

class CA_socket;
class CDatagram_batch;
class CGroup_buffer;
class CMessage_buffer;
class WindowDispatcher;

// The display-port counters, zeroed at start-up and by ResetStatistics.
struct DisplayPortStatistics {
    std::uint32_t packetsReceived = 0;
    std::uint32_t groupsReceived = 0;
    std::uint32_t messagesReceived = 0;
    std::uint32_t badHeaders = 0;
    std::uint32_t badByteCounts = 0;
    std::uint32_t checksumErrors = 0;
    std::uint32_t badFooters = 0;
    std::uint32_t invalidRecords = 0; // invalid groups or messages
    // Datagrams the system dropped because the socket's queue was full
    // (of every sender); counted only where the platform tells
    // (CSocket_display::DropsReported).
    std::uint32_t datagramsDropped = 0;
};

// The viewer's listener on ZEL's display port (UDP). Datagrams are taken
// from the system in batches; each is put behind the unparsed tail of the
// previous one, split into records that the
// registries read and check, counted, and announced to the windows through
// the dispatcher. The parent (the main window) receives WM_DISPLAY_SOURCE
// notices with the sender of datagrams.
class CSocket_display : public QObject, public WindowMessageHandler
{
public:
    static constexpr short kBufferSize = 4096;
    // The socket's receive queue: seconds of ZEL's output at its highest
    // rates, and a tenth of a second of a flood, so that a burst waits for
    // the GUI thread instead of being dropped. (The system may grant less;
    // Linux caps it at rmem_max.)
    static constexpr int kReceiveQueueBytes = 4 << 20;
    // Datagrams taken from the system per call, and per read event: a
    // flood is read in batches, yet the event loop (frames, timers, the
    // operator) gets its turn every few milliseconds.
    static constexpr int kBatchSlots = 32;
    static constexpr int kDatagramsPerEvent = 256;
    // A steady stream is read in a hold: once a read event that came less
    // than kReadHoldMs after the one before took fewer than kHoldBelow
    // datagrams and emptied the queue, the socket is left unwatched and read
    // every kReadHoldMs instead: the viewer's frame period, so that the
    // records of a tick and the frame they ask for share one wake-up. At 200
    // datagrams a second the viewer then wakes 20 times a second, not 200
    // and then 20 more for the frames. The hold ends on a
    // read that finds the queue empty (the stream stopped) or that finds
    // kHoldBelow or more (a flood is read on every read event); while it
    // lasts, its timer keeps running and nothing is made per read.
    static constexpr int kReadHoldMs = 50;
    static constexpr int kHoldBelow = kBatchSlots;

    explicit CSocket_display(QObject* owner);
    ~CSocket_display() override;

    // Any local address when address is 0; ZEL_PORT_OFFSET applies to
    // ZEL's ports. Returns the result of creating the socket; the later
    // steps report their own failures.
    int Open(std::uint32_t address, unsigned short port);
    int Close();

    void SetGroupBuffer(CGroup_buffer* registry) { _groups = registry; }
    void SetMessageBuffer(CMessage_buffer* registry) { _messages = registry; }
    void SetNoticeMessage(unsigned short message) { _noticeMessage = message; }
    void SetDispatcher(WindowDispatcher* dispatcher) { _dispatcher = dispatcher; }

    std::uint32_t GetSourceFilter() const { return _sourceFilter; }
    // Returns the previous filter; 0 accepts every sender.
    std::uint32_t SetSourceFilter(std::uint32_t address);

    std::uint32_t ResolveAddress(const char* text) const;
    char* AddressToText(std::uint32_t address, char* buffer, int capacity) const;

    // Bytes of the last datagram kept in front of the next one.
    int TailLength() const { return _tailLength; }

    const DisplayPortStatistics& Statistics() const { return _statistics; }
    // Whether the system reports the datagrams it drops on the socket.
    bool DropsReported() const { return _dropsReported; }
    void ResetStatistics() { _statistics = {}; }
    // Whether the socket is read by the hold's timer rather than on its read
    // events.
    bool ReadsHeld() const { return _hold.isActive(); }

    // Records that come from elsewhere than the socket (a replayed log):
    // the same scanner, registries, counters and dispatch as a datagram, as
    // if the selected ZEL had sent them. Whole records are expected; a cut
    // one fails its check and is counted, nothing is kept for later.
    void Feed(const unsigned char* bytes, size_t size);

    // While the live input is off, datagrams are still read (the queue must
    // not fill) but dropped: no windows, no counters, no senders listed.
    void SetLiveInput(bool on) { _liveInput = on; }
    bool LiveInput() const { return _liveInput; }

    bool HandleWindowMessage(unsigned message, WParam wParam, LParam lParam) override;

    // Takes a datagram as if the socket had just read it from the sender
    // (cut to the room behind the tail, as the socket cuts it), for readers
    // of recorded or generated traffic.
    void DatagramReceived(const unsigned char* bytes, size_t length, std::uint32_t sender);

protected:
    bool event(QEvent* event) override;

private:
    enum class Read_end { kNone, kFew, kOther };
    void OnRead();
    void OnHoldTick();
    // Reads and decides whether the hold begins, goes on or ends.
    void ReadAndHold(bool tick);
    Read_end ReadDatagrams();
    void BeginHold();
    void EndHold();
    void TakeDatagram(const unsigned char* bytes, int length, std::uint32_t sender);
    // WM_DISPLAY_SOURCE for a sender, once per read event.
    void Notice(std::uint32_t sender);
    void Parse(size_t total);
    void Scan(const unsigned char* bytes, size_t size, CRecord_scanner::Stray_rule stray, bool ends,
              size_t* tail);
    void CountGroup(int result);
    void CountMessage(int result, CMessage_buffer& messages);
    void OnSocketError(int code);

    std::unique_ptr<unsigned char[]> _buffer;
    int _tailLength = 0;
    CGroup_buffer* _groups = nullptr;
    CMessage_buffer* _messages = nullptr;
    std::uint32_t _sourceFilter = 0;
    unsigned short _noticeMessage = 0;
    std::unique_ptr<CA_socket> _socket;
    std::unique_ptr<CDatagram_batch> _batch;
    // Senders already noticed during this read event: a flood from one
    // sender posts one notice per batch, not one per datagram.
    static constexpr int kNoticedSenders = 8;
    std::uint32_t _noticed[kNoticedSenders] = {};
    int _noticedCount = 0;
    DisplayPortStatistics _statistics;
    bool _dropsReported = false;
    std::uint32_t _systemDrops = 0; // the system's count when last read
    WindowDispatcher* _dispatcher = nullptr;
    bool _liveInput = true;
    // A window may run a nested event loop while it is told of a record; a
    // read event arriving meanwhile waits until the current one is done.
    CSerial_reads _reads;
    QTimer _hold;
    std::chrono::steady_clock::time_point _lastReadEvent;
};
