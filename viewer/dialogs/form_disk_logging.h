#pragma once

#include "form_zel_base.h"
#include "recorder_file.h"
#include "window_message.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class CA_socket;
class QLabel;
class QTimer;

// "ZEL Ethernet Logging Status": records one of ZEL's data ports to a file
// on the PC, every byte as it arrived, by TCP or (datagram mode) by UDP from
// the selected ZEL only. Idle (hidden) -> connecting (TCP: file open and
// locked, socket connecting, window hidden) -> recording (shown, 990 ms
// timer) -> idle again through Stop, a connect failure or time-out, ZEL
// closing the connection, a receive error or a failed write. Owned by a
// logging dialog but independent of it: recording goes on while the dialog
// is hidden.
class TFormDiskLogging : public TFormZelBase, public WindowMessageHandler
{
    Q_OBJECT
public:
    static constexpr int kTimerInterval = 990;    // ms
    static constexpr int kConnectTimeout = 10000; // ms
    static constexpr int kSyncInterval = 3000;    // ms between fdatasync calls
    static constexpr int kReadSize = 65536;       // one read; the largest datagram fits
    static constexpr int kReadsPerEvent = 16;     // reads per readable event at most
    static constexpr int kSocketBuffer = 4 << 20; // system receive buffer

    enum class State { Idle, Connecting, Recording };
    enum class StartResult { Started, CannotOpen, InUse };

    explicit TFormDiskLogging(ViewerContext& context, QWidget* owner = nullptr);
    ~TFormDiskLogging() override;

    void SetDataPort(unsigned short port) { _dataPort = port; }
    unsigned short DataPort() const { return _dataPort; }
    void SetDatagramMode(bool datagrams) { _datagramMode = datagrams; }
    bool DatagramMode() const { return _datagramMode; }
    // The owning dialog: told WM_LOG_CLOSED whenever recording stops, and
    // WM_LOG_ERROR first when it stopped on a failure.
    void SetNotifications(QObject* owner) { _owner = owner; }

    // Opens (and locks) the file and starts the connection to ZEL's data
    // port. A failed connection is reported by the recorder itself (it
    // needs no answer from the caller). A relative name is taken in the data
    // folder; FilePath() is the full name used.
    StartResult StartRecording(const QString& fileName, std::uint32_t zelAddress, bool append);
    // Stops a recording or a connection attempt (the dialog's Stop Logging).
    void StopRecording();
    bool IsRecording() const { return _file.IsOpen(); }
    State CurrentState() const { return _state; }
    bool StoppedByUser() const { return _stoppedByUser; }
    void ResetStoppedByUser() { _stoppedByUser = false; }

    QString FilePath() const { return _path; }
    std::uint64_t BytesLogged() const { return _bytesLogged; }
    // UDP: datagrams the system dropped for want of room, datagrams that did
    // not fit one read, and datagrams from other senders (not written).
    std::uint64_t DatagramsDropped() const { return _dropped; }
    std::uint64_t DatagramsCut() const { return _datagrams.cut; }
    std::uint64_t ForeignDatagrams() const { return _datagrams.foreign; }
    // Why the last session ended (empty while recording or after Stop).
    QString EndReason() const { return _endReason; }

    bool HandleWindowMessage(unsigned message, WParam wParam, LParam lParam) override;

    QLabel* TotalLogTime = nullptr;
    QLabel* BytesLoggedText = nullptr;
    QLabel* FreeDiskSpace = nullptr;
    QLabel* FileName = nullptr;
    QLabel* Datagrams = nullptr;
    QLabel* Status = nullptr;
    QPushButton* StopLogging = nullptr;
    QPushButton* Minimize = nullptr;

    // The text of a connect failure.
    static QString ConnectFailureText();

protected:
    bool event(QEvent* event) override;
    void FormClose() override;

private:
    void OnConnect(unsigned error);
    void OnReadable();
    bool ReadOnce();
    void Timer1Timer();
    void ShowStatus();
    // Ends the session: file closed (checked), socket closed, owner told.
    // reason: empty for a Stop; failure: shown in a box under the error
    // caption after the state is idle.
    void EndSession(const QString& reason, bool failure);
    void ShowFailure(const QString& text);
    void CloseSocket();

    unsigned short _dataPort = 5603;
    bool _datagramMode = false;
    std::uint32_t _zelAddress = 0;
    bool _append = true;
    QPointer<QObject> _owner;
    std::unique_ptr<CA_socket> _socket;
    std::unique_ptr<char[]> _buffer;
    RecorderFile _file;
    QString _path;
    State _state = State::Idle;
    bool _stoppedByUser = false;
    bool _ending = false;
    QElapsedTimer _started;
    QElapsedTimer _sinceSync;
    std::uint64_t _bytesLogged = 0;
    std::uint64_t _bytesAtQuery = 0;
    double _freeEstimate = -1;
    std::uint64_t _dropped = 0;
    DatagramCounts _datagrams;
    std::uint32_t _systemDrops = 0;
    QString _endReason;
    QTimer* Timer1 = nullptr;
    QTimer* _connectTimer = nullptr;
};
