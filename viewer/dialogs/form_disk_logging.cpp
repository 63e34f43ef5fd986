/*
 * Records the bytes of one ZEL data port to a file, over TCP or as UDP datagrams, and shows the
 * recording's progress. StartRecording opens the file and resets the counters. In datagram mode it
 * binds a socket and starts at once; otherwise it starts a TCP connect, whose completion arrives
 * as WM_LOG_CONNECT through event and HandleWindowMessage. OnConnect moves to Recording, asks for
 * WM_LOG_READ and starts Timer1, which syncs the file and refreshes the labels. Every way out goes
 * through EndSession, which closes socket and file, posts to the owner and schedules a box for
 * failures.
 */
#include "form_disk_logging.h"

#include "ca_socket.h"
#include "dialog_parts.h"
#include "message_box.h"
#include "message_numbers.h"
#include "viewer_context.h"
#include "window_catalogue.h"
#include "winsock_errors.h"
#include "zel_ports.h"
#include "zel_util.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

QString ErrnoText(int error)
{
    // strerror's text is taken in the local 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(error));
}

// A relative name is taken in the viewer's data folder (the folder of the
// last file chosen), else in the current folder.
QString FullPath(const QString& fileName, const QString& dataDir)
{
    const QFileInfo info(fileName);
    if (info.isAbsolute())
        return QDir::cleanPath(fileName);
    // cleanPath folds "." and "..": "logs/../run.bin" with data folder "/data" gives
    // "/data/run.bin".
    const QDir base(dataDir.isEmpty() ? QDir::currentPath() : dataDir);
    return QDir::cleanPath(base.absoluteFilePath(fileName));
}

} // namespace

TFormDiskLogging::TFormDiskLogging(ViewerContext& context, QWidget* owner)
    : TFormZelBase(context, owner), _buffer(new char[kReadSize])
{
    NameWindow(*this, kFormDiskLogging);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    SetDesignClientSize(380, 230);
    // The base Close button is hidden; Stop Logging ends a recording and Minimize only minimizes
    // the window.
    buttonClose->hide();

    const int captionWidth = 170;
    const auto row = [this](int line, const char* caption, const char* name) {
        MakeLabel(this, tr(caption), QRect(12, 12 + 26 * line, captionWidth, 22));
        QLabel* value =
            MakeLabel(this, QString(), QRect(12 + captionWidth, 12 + 26 * line, 186, 22), name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return value;
    };
    TotalLogTime = row(0, "Total Log Time", "TotalLogTime");
    BytesLoggedText = row(1, "Bytes Logged (Bytes)", "BytesLogged");
    FreeDiskSpace = row(2, "Free Disk Space (Bytes)", "FreeDiskSpace");
    Datagrams = row(3, "Datagrams Dropped / Cut", "Datagrams");
    FileName = MakeLabel(this, QString(), QRect(12, 12 + 26 * 4, 356, 22), "FileName");
    FileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Status = MakeLabel(this, QString(), QRect(12, 12 + 26 * 5, 356, 40), "Status");
    Status->setWordWrap(true);

    StopLogging = new QPushButton(tr("Stop Logging"), this);
    StopLogging->setObjectName(QStringLiteral("StopLogging"));
    StopLogging->setGeometry(100, 192, 100, 26);
    connect(StopLogging, &QPushButton::clicked, this, [this] {
        // Set before stopping, so it already holds when the owner handles the WM_LOG_CLOSED that
        // the stop posts.
        _stoppedByUser = true;
        StopRecording();
    });
    Minimize = new QPushButton(tr("Minimize"), this);
    Minimize->setObjectName(QStringLiteral("Minimize"));
    Minimize->setGeometry(210, 192, 100, 26);
    connect(Minimize, &QPushButton::clicked, this, [this] { showMinimized(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerInterval);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    _connectTimer = new QTimer(this);
    _connectTimer->setSingleShot(true);
    _connectTimer->setInterval(kConnectTimeout);
    // The time-out ends only a session still connecting; a connection that has finished or been
    // stopped within 10 s is left alone.
    connect(_connectTimer, &QTimer::timeout, this, [this] {
        if (_state == State::Connecting)
            EndSession(ConnectFailureText(), true);
    });
}

TFormDiskLogging::~TFormDiskLogging()
{
    // The socket is closed first, so no more socket messages arrive while the file is closed.
    CloseSocket();
    _file.Close();
}

QString TFormDiskLogging::ConnectFailureText()
{
    return QStringLiteral("Cannot connect to Data Port!\nThis port may be in use by another user.");
}

bool TFormDiskLogging::event(QEvent* e)
{
    // Window messages go to HandleWindowMessage; DeliverWindowMessage's false hands any other
    // event to the base class.
    return DeliverWindowMessage(this, e) || TFormZelBase::event(e);
}

TFormDiskLogging::StartResult
TFormDiskLogging::StartRecording(const QString& fileName, std::uint32_t zelAddress, bool append)
{
    // A running session is ended first, so this window records one file at a time.
    if (_state != State::Idle)
        StopRecording();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every return, early ones included.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;

    _path = FullPath(fileName, Options().dataDir);
    // If the open fails, the result is returned before any socket is made and the state stays
    // Idle.
    switch (_file.Open(QFile::encodeName(_path).toStdString())) {
    case RecorderFile::OpenResult::InUse:
        return StartResult::InUse;
    case RecorderFile::OpenResult::CannotOpen:
        return StartResult::CannotOpen;
    case RecorderFile::OpenResult::Opened:
        break;
    }
    _zelAddress = zelAddress;
    _append = append;
    _stoppedByUser = false;
    _endReason.clear();
    _bytesLogged = 0;
    _bytesAtQuery = 0;
    _freeEstimate = -1;
    _dropped = 0;
    _datagrams = {};
    _systemDrops = 0;
    // Restarted again in OnConnect, so the time shown counts from the connection.
    _started.start();
    _sinceSync.start();
    FileName->setText(_path);
    Status->clear();

    _socket = std::make_unique<CA_socket>(kSocketVersion);
    _state = State::Connecting;
    // No ZEL chosen: nothing to connect to, nor to take datagrams from.
    if (zelAddress == 0) {
        // With no ZEL address the failure is reported from the event loop, and the call still
        // returns Started.
        QTimer::singleShot(0, this, [this] {
            if (_state == State::Connecting)
                EndSession(ConnectFailureText(), true);
        });
        return StartResult::Started;
    }
    if (_datagramMode) {
        // Datagram mode binds the data port on any local address and counts as connected at once;
        // KeepDatagram filters senders on each read.
        _socket->Create(kSockDgram);
        _socket->SetOption(kSoReuseAddr, 1);
        _socket->SetOption(kSoRcvBuf, kSocketBuffer);
        _socket->ReportDrops();
        _socket->SetAddress(0, ZelPort(_dataPort));
        if (_socket->Bind() != 0) {
            // A bind failure is reported the same deferred way as a failed connect.
            QTimer::singleShot(0, this, [this] {
                if (_state == State::Connecting)
                    EndSession(ConnectFailureText(), true);
            });
            return StartResult::Started;
        }
        OnConnect(0);
        return StartResult::Started;
    }
    _socket->Create(kSockStream);
    _socket->SetOption(kSoRcvBuf, kSocketBuffer);
    _socket->SetAddress(zelAddress, ZelPort(_dataPort));
    // Connect events are selected and the time-out started before Connect, so a connection that
    // completes at once still reaches OnConnect.
    _socket->SelectEvents(this, WM_LOG_CONNECT, kFdConnect);
    _connectTimer->start();
    // A nonzero return from Connect is reported as a connect failure from the event loop.
    if (_socket->Connect() != 0) {
        QTimer::singleShot(0, this, [this] {
            if (_state == State::Connecting)
                EndSession(ConnectFailureText(), true);
        });
    }
    return StartResult::Started;
}

bool TFormDiskLogging::HandleWindowMessage(unsigned message, WParam, LParam lParam)
{
    switch (message) {
    case WM_LOG_CONNECT:
        // A connect event that arrives after the state has left Connecting, after a stop or
        // time-out, is ignored.
        if (SelectEvent(lParam) == kFdConnect && _state == State::Connecting)
            OnConnect(SelectError(lParam));
        return true;
    case WM_LOG_READ:
        OnReadable();
        return true;
    default:
        return false;
    }
}

void TFormDiskLogging::OnConnect(unsigned error)
{
    _connectTimer->stop();
    if (error != 0) {
        EndSession(ConnectFailureText(), true);
        return;
    }
    // Overwrite empties the old recording only now that there is a new one.
    if (!_append && !_file.Truncate()) {
        EndSession(tr("Cannot empty the log file: %1").arg(ErrnoText(_file.LastError())), true);
        return;
    }
    _state = State::Recording;
    // The elapsed time restarts here, so Total Log Time counts from the connection.
    _started.start();
    _socket->SelectEvents(this, WM_LOG_READ, kFdRead);
    Datagrams->setText(_datagramMode ? QStringLiteral("0 / 0") : QStringLiteral("N/A"));
    ShowStatus();
    Timer1->start();
    // The window is shown only once recording has begun; while connecting it stays hidden.
    show();
}

void TFormDiskLogging::OnReadable()
{
    // A few reads per event while data keeps coming, each written before the
    // next; the event loop gets its turn in between.
    for (int i = 0; i < kReadsPerEvent && _state == State::Recording; ++i)
        if (!ReadOnce())
            break;
}

bool TFormDiskLogging::ReadOnce()
{
    int received = 0;
    if (_datagramMode) {
        std::uint32_t sender = 0;
        received = _socket->ReceiveFrom(_buffer.get(), kReadSize, sender);
        if (received >= 0) {
            const std::uint32_t drops = _socket->SystemDrops();
            // SystemDrops is a running 32-bit count, and only the step since the last read is
            // added; unsigned subtraction keeps the step right across wrap: from 4294967290 to 4
            // adds 10.
            _dropped += drops - _systemDrops;
            _systemDrops = drops;
            // A datagram that KeepDatagram rejects is not written, but the read still counts as
            // progress, so the loop goes on.
            if (!KeepDatagram(received, kReadSize, sender, _zelAddress, _datagrams))
                return true;
        }
    } else {
        received = _socket->Receive(_buffer.get(), kReadSize);
    }
    if (received < 0) {
        const int code = CA_socket::LastError();
        // Would-block, in-progress and interrupted mean no data for now: the loop ends and the
        // session continues.
        if (code == kWsaEwouldblock || code == kWsaEinprogress || code == kWsaEintr)
            return false;
        EndSession(tr("Receive error on the data port: %1").arg(SocketErrorText(code)), true);
        return false;
    }
    // On TCP, zero bytes means ZEL closed the connection; in datagram mode an empty datagram is
    // skipped.
    if (received == 0) {
        if (!_datagramMode) {
            EndSession(tr("ZEL closed the data connection; the recording ended."), false);
            return false;
        }
        return true;
    }
    // Write returns an errno value, 0 on success; any failure ends the session and reports it.
    if (const int error = _file.Write(_buffer.get(), static_cast<std::size_t>(received))) {
        EndSession(tr("Cannot write the log file: %1").arg(ErrnoText(error)), true);
        return false;
    }
    _bytesLogged += static_cast<std::uint64_t>(received);
    return true;
}

void TFormDiskLogging::Timer1Timer()
{
    if (_state != State::Recording)
        return;
    // The file is synced at most once per 3 s; with a 990 ms tick that is about every fourth tick.
    if (_sinceSync.elapsed() >= kSyncInterval) {
        _sinceSync.start();
        if (const int error = _file.Sync()) {
            EndSession(tr("Cannot write the log file: %1").arg(ErrnoText(error)), true);
            return;
        }
    }
    ShowStatus();
}

void TFormDiskLogging::ShowStatus()
{
    TotalLogTime->setText(
        Time_text(static_cast<double>(_started.elapsed()) / 1000.0, false, false));
    BytesLoggedText->setText(QString::number(_bytesLogged));
    // The file system is asked again once a block's worth has been written;
    // in between the estimate shrinks by what was written.
    if (_freeEstimate < 0 || _bytesLogged - _bytesAtQuery >= 4096) {
        std::error_code error;
        const auto space = std::filesystem::space(
            std::filesystem::path(QFile::encodeName(_path).toStdString()).parent_path(), error);
        if (error) {
            // A failed query leaves the field empty, and the negative estimate makes the next call
            // ask again.
            _freeEstimate = -1;
            FreeDiskSpace->clear();
        } else {
            _freeEstimate = static_cast<double>(space.available);
            _bytesAtQuery = _bytesLogged;
            FreeDiskSpace->setText(QString::number(space.available));
        }
    } else {
        const double estimate =
            std::max(0.0, _freeEstimate - static_cast<double>(_bytesLogged - _bytesAtQuery));
        FreeDiskSpace->setText(QString::number(static_cast<std::uint64_t>(estimate)));
    }
    if (_datagramMode)
        Datagrams->setText(QStringLiteral("%1 / %2").arg(_dropped).arg(_datagrams.cut));
}

void TFormDiskLogging::StopRecording()
{
    // With nothing running there is only the window to hide.
    if (_state == State::Idle && !_file.IsOpen()) {
        hide();
        return;
    }
    EndSession(QString(), false);
    hide();
}

void TFormDiskLogging::CloseSocket()
{
    if (!_socket)
        return;
    // Events are deselected before Close, so no message arrives for a closed socket.
    _socket->SelectEvents(this, 0, 0);
    _socket->Close();
    _socket.reset();
}

void TFormDiskLogging::EndSession(const QString& reason, bool failure)
{
    // A nested call made while a session is ending returns at once.
    if (_ending)
        return;
    _ending = true;
    _connectTimer->stop();
    Timer1->stop();
    CloseSocket();
    const bool wasRecording = _state == State::Recording;
    _state = State::Idle;
    QString text = reason;
    // A close error becomes the reason only when none was given, and it turns the end into a
    // failure.
    if (const int error = _file.Close(); error && text.isEmpty()) {
        text = tr("Cannot write the log file: %1").arg(ErrnoText(error));
        failure = true;
    }
    _endReason = text;
    // The final counts are shown only if recording had begun.
    if (wasRecording)
        ShowStatus();
    Status->setText(text);
    _ending = false;
    // The owner gets WM_LOG_ERROR before WM_LOG_CLOSED, both posted and so handled after this
    // call.
    if (failure && _owner)
        PostMessage(_owner, WM_LOG_ERROR, 0, 0);
    if (_owner)
        PostMessage(_owner, WM_LOG_CLOSED, 0, 0);
    if (failure) {
        // Shown after this event is done: the box runs its own event loop.
        QTimer::singleShot(0, this, [this, text] { ShowFailure(text); });
    }
}

void TFormDiskLogging::ShowFailure(const QString& text)
{
    // A connect failure is shown under the plain title without the file path; other failures get
    // the error caption and the path.
    const bool connect = text == ConnectFailureText();
    ShowMessageBox(
        {.owner = this,
         .caption = connect ? ApplicationTitle() : ApplicationTitle(QStringLiteral(" Error")),
         .text = connect ? text : text + QStringLiteral("\n") + _path,
         .icon = BoxIcon::Warning,
         .topmost = true});
}

void TFormDiskLogging::FormClose()
{
    // The frame's close button stops recording like the dialog's Stop.
    if (_state != State::Idle || _file.IsOpen()) {
        _stoppedByUser = true;
        EndSession(QString(), false);
    }
}
