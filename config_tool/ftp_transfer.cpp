/*
 * Runs the FTP exchanges with ZEL. Connects and downloads happen at once on the caller's thread,
 * while an upload of one or two files runs on a worker thread that sends each file under a random
 * temporary name and then renames it into place. The worker hands progress and outcome back to
 * this object's thread through Post, which drops events of a replaced or already decided transfer
 * by their generation. _lock guards _busy, the worker handle and the two upload slots; while _busy
 * is set the client belongs to the worker, so ConnectTo, Download, SetHost and Disconnect do
 * nothing. StartUpload or ExecUpload opens a transfer, Close decides it once, and Report maps each
 * failure kind to its warning.
 */
#include "ftp_transfer.h"

#include "ftp_texts.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

std::string Local(const QString& path)
{
    // Local file names take the local 8-bit encoding and remote ones (Remote) take Latin-1, so
    // each side gets its own byte form.
    return path.toLocal8Bit().toStdString();
}

std::string Remote(const QString& path)
{
    return path.toLatin1().toStdString();
}

QString StartModeFile()
{
    return QString::fromLatin1(FtpTexts::kUpgradeFolder) +
           QString::fromLatin1(FtpTexts::kStartModeFile);
}

// A login that got no reply at all never reached the server.
QString ConnectOperation(const FtpResult& result)
{
    // Any reply, even a refusal, means the link stood, so the failed step is named "login".
    return QString::fromLatin1(result.serverReply.empty() ? "connect" : "login");
}

// What went wrong in the operator's words: the server's refusal when it
// sent one, else what the link did.
QString Detail(const FtpResult& result)
{
    if (result.failure == FtpFailure::TooLarge)
        return QString::fromStdString(result.text); // the server only noticed the abort
    const std::string& reply = result.serverReply;
    // FTP replies starting with 4 or 5 are the negative ones; a positive last reply is passed over
    // for the link's own text.
    if (!reply.empty() && (reply[0] == '4' || reply[0] == '5'))
        return QString::fromLatin1(reply);
    if (!result.text.empty())
        return QString::fromStdString(result.text);
    return QString::fromLatin1(FtpTexts::kNoReply);
}

QString SizeText(qint64 bytes)
{
    constexpr qint64 kMiB = 1024 * 1024;
    // For example, 1048576 gives "1 MiB" and 1500000 gives "1500000 bytes"; 0 gives "0 MiB".
    return bytes % kMiB == 0 ? QStringLiteral("%1 MiB").arg(bytes / kMiB)
                             : QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

FtpTransfer::FtpTransfer(FtpSettings settings, QObject* parent)
    : QObject(parent), _settings(std::move(settings))
{
}

FtpTransfer::~FtpTransfer()
{
    // Aborts a running upload and waits for the worker, which uses this object, before the members
    // go away.
    StopTransfer();
}

void FtpTransfer::StopTransfer()
{
    // The worker is moved out under the lock and destroyed outside it, because destroying it waits
    // for the thread, and the thread takes _lock itself to clear _busy at its end.
    std::unique_ptr<TSimpleThread> worker;
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (_busy)
            _client.Abort();
        worker = std::move(_worker);
    }
    worker.reset();
}

void FtpTransfer::WaitForWorker()
{
    // As StopTransfer, but without an abort: waits for a running upload to end on its own.
    std::unique_ptr<TSimpleThread> worker;
    {
        std::lock_guard<std::mutex> guard(_lock);
        worker = std::move(_worker);
    }
    worker.reset();
}

bool FtpTransfer::IsBusy() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _busy;
}

bool FtpTransfer::IsConnected() const
{
    return _client.IsConnected();
}

void FtpTransfer::SetHost(const QString& host)
{
    // A change while busy is dropped, since the worker reads _host when it connects.
    if (!IsBusy())
        _host = host.trimmed();
}

bool FtpTransfer::ConnectTo(const QString& host)
{
    // The client belongs to the worker while an upload runs.
    if (IsBusy())
        return false;
    _currentCommand = kCommandConnect;
    _host = host.trimmed();
    // Clears an abort left by an earlier Cancel or closed window before the new connect.
    _client.ClearAbort();
    _client.SetActiveMode(!_settings.passive);
    const FtpResult result =
        _client.Connect(_host.toStdString(), _settings.port, _settings.user.toStdString(),
                        _settings.password.toStdString());
    // With download false, host and connection failures get their own warnings; outside a shown
    // window OnInvalidHost and OnConnectionFailed say nothing.
    if (!result.Ok())
        Report(result, ConnectOperation(result), false);
    return IsConnected();
}

bool FtpTransfer::Download(const QString& remote, const QString& local, qint64 maxBytes)
{
    if (IsBusy())
        return false;
    _currentCommand = kCommandDownload;
    _client.ClearAbort();
    // Byte for byte: the files are read with either line end.
    _client.SetTransferMode(FtpClient::Mode::Binary);
    FtpResult result = _client.Download(Remote(remote), Local(local), maxBytes);
    // The warning names only the file, e.g. "config_options.txt" from
    // "/hxt/Config/config_options.txt", and the limit through SizeText.
    if (result.failure == FtpFailure::TooLarge)
        result.text = QString::fromLatin1(FtpTexts::kTooLarge)
                          .arg(remote.section(u'/', -1), SizeText(maxBytes))
                          .toStdString();
    if (!result.Ok())
        Report(result, QStringLiteral("download"), true);
    return result.Ok();
}

void FtpTransfer::Disconnect()
{
    if (!IsBusy())
        _client.Disconnect();
}

void FtpTransfer::SetFirstUpload(const QString& local, const QString& remote)
{
    std::lock_guard<std::mutex> guard(_lock);
    // The worker copies both slots under the lock when its upload begins, so changes after that
    // reach only the next transfer.
    _first = {local, remote};
}

void FtpTransfer::SetSecondUpload(const QString& local, const QString& remote)
{
    std::lock_guard<std::mutex> guard(_lock);
    _second = {local, remote};
}

void FtpTransfer::ClearSecondUpload()
{
    std::lock_guard<std::mutex> guard(_lock);
    // An empty slot never matches the start-mode path, so the worker then sends only the first
    // file.
    _second = {};
}

FtpTransfer::Upload FtpTransfer::FirstUpload() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _first;
}

FtpTransfer::Upload FtpTransfer::SecondUpload() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _second;
}

void FtpTransfer::StartUpload()
{
    _showing = true;
    _result = kResultNone;
    emit progressChanged(0);

    // The worker still connecting for an earlier window serves this one; if
    // its connect fails, the transfer starts anew.
    if (_connecting) {
        _retryOnShow = true;
        _client.ClearAbort();
        return;
    }
    _retryOnShow = false;

    std::unique_ptr<TSimpleThread> previous;
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (_busy)
            _client.Abort();
        previous = std::move(_worker);
    }
    // The earlier worker is aborted under the lock but joined outside it, for the same reason as
    // in StopTransfer.
    previous.reset(); // waits for a stopped transfer to end

    _client.ClearAbort();
    {
        // Busy from here on, so that a Cancel right after this call stops the worker.
        std::lock_guard<std::mutex> guard(_lock);
        _busy = true;
    }
    _currentCommand = kCommandUpload;
    // Each start gets a new generation; events still queued from an older worker then fail the
    // check in Post.
    _activeGeneration = ++_generation;
    _worker =
        std::make_unique<TSimpleThread>(&FtpTransfer::UploadFunction, this, _activeGeneration);
}

void FtpTransfer::Cancel()
{
    // Only an open transfer can be cancelled; Close then aborts the worker.
    if (_showing)
        Close(kResultCancel);
}

void FtpTransfer::WindowClosed()
{
    std::lock_guard<std::mutex> guard(_lock);
    // The aborted worker reports Aborted, which Report passes over unless a window adopted it.
    if (_busy)
        _client.Abort();
}

int FtpTransfer::ExecUpload()
{
    QEventLoop loop;
    // Connected before the start, so the loop quits on the Close that decides this transfer; the
    // result returned is the one Close stored.
    const auto connection = connect(this, &FtpTransfer::finished, &loop, &QEventLoop::quit);
    StartUpload();
    if (_showing)
        loop.exec();
    disconnect(connection);
    return _result;
}

void FtpTransfer::Close(int result)
{
    // A transfer is decided once: later results, e.g. a failure after Cancel, are dropped.
    if (!_showing)
        return;
    _showing = false;
    _result = result;
    // finished goes out before the abort, so the result seen is the one chosen here.
    emit finished(result);
    WindowClosed();
}

void FtpTransfer::Post(int generation, std::function<void()> event)
{
    // Called from the worker thread; the queued call runs the event on this object's thread.
    QMetaObject::invokeMethod(
        this,
        [this, generation, event = std::move(event)] {
            // Events of a transfer that was replaced or already decided are stale.
            if (generation == _activeGeneration && _showing)
                event();
        },
        Qt::QueuedConnection);
}

void FtpTransfer::UploadFunction(QObject* form, int generation)
{
    // form is the FtpTransfer that StartUpload passed as this.
    static_cast<FtpTransfer*>(form)->RunUploads(generation);
}

FtpResult FtpTransfer::PutTemporary(const Upload& upload, std::string& temporary)
{
    // Beside the final name, so that the rename stays on ZEL's disk; random,
    // so that two tools never share one.
    temporary = Remote(upload.remote) + "." +
                QString::number(QRandomGenerator::system()->generate(), 16)
                    .rightJustified(8, u'0')
                    .toStdString() +
                ".part";
    // Reset so that the first percentage of each file is posted.
    _lastPercent = -1;
    return _client.Upload(Local(upload.local), temporary);
}

FtpResult FtpTransfer::Commit(const std::string& temporary, const Upload& upload)
{
    const std::string final = Remote(upload.remote);
    FtpResult result = _client.Rename(temporary, final);
    if (result.failure == FtpFailure::RemoteRejected) {
        // Servers that refuse to rename over an existing file.
        _client.Remove(final);
        result = _client.Rename(temporary, final);
    }
    return result;
}

void FtpTransfer::RunUploads(int generation)
{
    {
        std::lock_guard<std::mutex> guard(_lock);
        _busy = true;
    }
    // Stays false while the worker connects, and becomes true only after a good connect or with an
    // open connection.
    _uploadStarted = false;

    FtpResult result;
    QString operation;
    // A connection left open by ConnectTo is reused; otherwise the worker connects, and
    // _connecting lets a StartUpload made meanwhile adopt it.
    if (!_client.IsConnected()) {
        _connecting = true;
        _client.SetActiveMode(!_settings.passive);
        result = _client.Connect(_host.toStdString(), _settings.port, _settings.user.toStdString(),
                                 _settings.password.toStdString());
        _connecting = false;
        operation = ConnectOperation(result);
    }

    if (result.Ok()) {
        Upload first;
        Upload second;
        {
            std::lock_guard<std::mutex> guard(_lock);
            first = _first;
            second = _second;
        }
        // The second file goes only when it is the start-mode file.
        const bool withSecond = second.remote == StartModeFile();
        _uploadStarted = true;
        // Uploads go in ASCII mode, unlike the binary downloads.
        _client.SetTransferMode(FtpClient::Mode::Ascii);
        _client.SetProgress([this, generation](std::int64_t done, std::int64_t total) {
            if (total <= 0)
                return;
            // ASCII mode sends a CR more per line than the file holds.
            const int percent = static_cast<int>(std::min<std::int64_t>(done * 100 / total, 100));
            // Only changes are posted, at most 101 events per file.
            if (percent != _lastPercent) {
                _lastPercent = percent;
                Post(generation, [this, percent] { OnPacketSent(percent); });
            }
        });

        std::string firstTemporary;
        std::string secondTemporary;
        bool firstCommitted = false;
        operation = QStringLiteral("upload");
        result = PutTemporary(first, firstTemporary);
        if (result.Ok() && withSecond) {
            // Waits up to 50 × 10 ms = 500 ms between the two files; an abort cuts the wait short.
            for (int i = 0; i < 50 && !_client.IsAborted(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            result = PutTemporary(second, secondTemporary);
        }
        // Both files are complete on ZEL before either takes its final name.
        if (result.Ok()) {
            operation = QStringLiteral("rename");
            result = Commit(firstTemporary, first);
            // Remembered so that a later failure leaves a committed first file alone in the
            // tidying below.
            firstCommitted = result.Ok();
        }
        if (result.Ok() && withSecond)
            result = Commit(secondTemporary, second);
        // Removed so that the removals below post no progress.
        _client.SetProgress({});

        if (!result.Ok()) {
            // Tidy up even after a cancel: what was left is no file of ZEL's.
            _client.ClearAbort();
            if (!firstTemporary.empty() && !firstCommitted)
                _client.Remove(firstTemporary);
            if (!secondTemporary.empty())
                _client.Remove(secondTemporary);
        }
    }
    // Each upload ends with the link closed, so the next one connects afresh.
    _client.Disconnect();

    if (result.Ok())
        Post(generation, [this] { OnSuccess(); });
    else
        Post(generation, [this, result, operation] { Report(result, operation, false); });

    std::lock_guard<std::mutex> guard(_lock);
    // Cleared last, after the outcome was posted.
    _busy = false;
}

void FtpTransfer::Report(const FtpResult& result, const QString& operation, bool download)
{
    switch (result.failure) {
    case FtpFailure::None:
        return;
    case FtpFailure::Aborted:
        // Stopped by Cancel or a closing window: nothing to tell, unless the
        // window now open adopted this connect and waits for it.
        if (_showing && _retryOnShow) {
            _retryOnShow = false;
            // The adopted worker was aborted, so the upload starts again for the open window.
            StartUpload();
        }
        return;
    case FtpFailure::AuthenticationFailed:
        OnAuthenticationFailed();
        return;
    case FtpFailure::InvalidHost:
        if (!download) {
            OnInvalidHost();
            return;
        }
        break;
    case FtpFailure::ConnectionFailed:
        if (!download) {
            OnConnectionFailed();
            return;
        }
        break;
    case FtpFailure::LocalFile:
        if (!download) {
            OnError(result.code, QString::fromStdString(result.text));
            return;
        }
        break;
    default:
        break;
    }
    OnFailure(operation, result);
}

void FtpTransfer::OnPacketSent(int percent)
{
    emit progressChanged(percent);
}

void FtpTransfer::OnSuccess()
{
    // Only an upload that got past connecting decides the window as Ok.
    if (_uploadStarted)
        Close(kResultOk);
}

void FtpTransfer::OnFailure(const QString& operation, const FtpResult& result)
{
    // A preset _failureText replaces the generic text; for TooLarge the detail is still added
    // after a blank line.
    QString text = _failureText;
    if (text.isEmpty())
        text = QString::fromLatin1(FtpTexts::kFailureOperation).arg(operation, Detail(result));
    else if (result.failure == FtpFailure::TooLarge)
        text += QStringLiteral("\n\n") + Detail(result);
    emit warning(text);
    Close(kResultAbort);
}

void FtpTransfer::OnError(int /*code*/, const QString& text)
{
    emit warning(text);
    Close(kResultAbort);
}

void FtpTransfer::OnAuthenticationFailed()
{
    emit warning(QString::fromLatin1(FtpTexts::kCannotLogin));
    Close(kResultAbort);
}

void FtpTransfer::OnInvalidHost()
{
    if (!_showing)
        return;
    emit warning(QString::fromLatin1(FtpTexts::kInvalidHost));
    // The open window had adopted a connect that failed; after the warning the upload is tried
    // again.
    if (_retryOnShow) {
        _retryOnShow = false;
        StartUpload();
    } else {
        Close(kResultAbort);
    }
}

void FtpTransfer::OnConnectionFailed()
{
    if (!_showing)
        return;
    emit warning(QString::fromLatin1(FtpTexts::kConnectionRefused));
    if (_retryOnShow) {
        _retryOnShow = false;
        StartUpload();
    } else {
        Close(kResultAbort);
    }
}
