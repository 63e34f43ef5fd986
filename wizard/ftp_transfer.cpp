#include "wizard/ftp_transfer.h"

#include "wizard/transfer_texts.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMetaObject>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

std::string Local(const QString& path)
{
    return path.toLocal8Bit().toStdString();
}

std::string Remote(const QString& path)
{
    return path.toLatin1().toStdString();
}

// A login that got no reply at all never reached the server.
QString ConnectOperation(const FtpResult& result)
{
    return QString::fromLatin1(result.serverReply.empty() ? "connect" : "login");
}

// What went wrong in the operator's words: the server's refusal when it
// sent one, else what the link did.
QString Detail(const FtpResult& result)
{
    if (result.failure == FtpFailure::TooLarge)
        return QString::fromStdString(result.text); // the server only noticed the abort
    const std::string& reply = result.serverReply;
    if (!reply.empty() && (reply[0] == '4' || reply[0] == '5'))
        return QString::fromLatin1(reply);
    if (!result.text.empty())
        return QString::fromStdString(result.text);
    return QString::fromLatin1(FtpTexts::kNoReply);
}

QString SizeText(qint64 bytes)
{
    constexpr qint64 kMiB = 1024 * 1024;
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
    StopTransfer();
}

void FtpTransfer::StopTransfer()
{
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
    _client.ClearAbort();
    _client.SetActiveMode(!_settings.passive);
    const FtpResult result =
        _client.Connect(_host.toStdString(), _settings.port, _settings.user.toStdString(),
                        _settings.password.toStdString());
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

void FtpTransfer::SetUploads(QList<Upload> uploads, CommitPolicy policy)
{
    std::lock_guard<std::mutex> guard(_lock);
    _uploads = std::move(uploads);
    _policy = std::move(policy);
}

FtpTransfer::CommitPolicy::Kind FtpTransfer::KindOfCommit() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _policy.kind;
}

QList<FtpTransfer::Upload> FtpTransfer::Uploads() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _uploads;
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
    previous.reset(); // waits for a stopped transfer to end

    _client.ClearAbort();
    {
        // Busy from here on, so that a Cancel right after this call stops the worker.
        std::lock_guard<std::mutex> guard(_lock);
        _busy = true;
    }
    _currentCommand = kCommandUpload;
    _activeGeneration = ++_generation;
    _worker =
        std::make_unique<TSimpleThread>(&FtpTransfer::UploadFunction, this, _activeGeneration);
}

void FtpTransfer::Cancel()
{
    if (_showing)
        Close(kResultCancel);
}

void FtpTransfer::WindowClosed()
{
    std::lock_guard<std::mutex> guard(_lock);
    if (_busy)
        _client.Abort();
}

int FtpTransfer::ExecUpload()
{
    QEventLoop loop;
    const auto connection = connect(this, &FtpTransfer::finished, &loop, &QEventLoop::quit);
    StartUpload();
    if (_showing)
        loop.exec();
    disconnect(connection);
    return _result;
}

void FtpTransfer::Close(int result)
{
    if (!_showing)
        return;
    _showing = false;
    _result = result;
    emit finished(result);
    WindowClosed();
}

void FtpTransfer::Post(int generation, std::function<void()> event)
{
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
    _lastPercent = -1;
    return _client.Upload(Local(upload.local), temporary);
}

FtpResult FtpTransfer::Commit(const std::string& from, const std::string& to)
{
    FtpResult result = _client.Rename(from, to);
    if (result.failure == FtpFailure::RemoteRejected) {
        // Servers that refuse to rename over an existing file.
        _client.Remove(to);
        result = _client.Rename(from, to);
    }
    return result;
}

void FtpTransfer::Pause(const CommitPolicy& policy)
{
    for (int waited = 0; waited < policy.pauseBetweenMs && !_client.IsAborted(); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

FtpResult FtpTransfer::CommitThroughTemporaryNames(const QList<Upload>& uploads,
                                                   const CommitPolicy& policy, QString& operation)
{
    std::vector<std::string> temporaries(static_cast<size_t>(uploads.size()));
    qsizetype committed = 0;
    FtpResult result;
    operation = QStringLiteral("upload");
    for (qsizetype i = 0; i < uploads.size() && result.Ok(); ++i) {
        if (i > 0)
            Pause(policy);
        result = PutTemporary(uploads[i], temporaries[static_cast<size_t>(i)]);
    }
    // Every file is complete on ZEL before any takes its final name.
    if (result.Ok())
        operation = QStringLiteral("rename");
    for (; committed < uploads.size() && result.Ok(); ++committed) {
        result =
            Commit(temporaries[static_cast<size_t>(committed)], Remote(uploads[committed].remote));
        if (!result.Ok())
            break;
    }
    if (!result.Ok()) {
        // Tidy up even after a cancel: what was left is no file of ZEL's.
        _client.ClearAbort();
        for (qsizetype i = committed; i < uploads.size(); ++i)
            if (!temporaries[static_cast<size_t>(i)].empty())
                _client.Remove(temporaries[static_cast<size_t>(i)]);
    }
    return result;
}

FtpResult FtpTransfer::CommitWhenAllUp(const QList<Upload>& uploads, const CommitPolicy& policy,
                                       QString& operation)
{
    const std::string suffix = Remote(policy.suffix);
    // What an earlier attempt left of this package must not join it at the
    // next power cycle; a name that is not there is no failure.
    for (const Upload& upload : uploads) {
        _client.Remove(Remote(upload.remote) + suffix);
        _client.Remove(Remote(upload.remote));
    }

    std::vector<std::string> uploaded;
    std::vector<std::string> committed;
    FtpResult result;
    operation = QStringLiteral("upload");
    for (qsizetype i = 0; i < uploads.size() && result.Ok(); ++i) {
        if (i > 0)
            Pause(policy);
        _lastPercent = -1;
        uploaded.push_back(Remote(uploads[i].remote)); // a partial one is removed too
        result = _client.Upload(Local(uploads[i].local), uploaded.back());
    }
    if (result.Ok()) {
        operation = QStringLiteral("rename");
        // The first file (the identification file) last.
        for (qsizetype n = 1; n <= uploads.size() && result.Ok(); ++n) {
            const std::string name = Remote(uploads[n % uploads.size()].remote);
            result = Commit(name, name + suffix);
            if (result.Ok())
                committed.push_back(name + suffix);
        }
    }
    if (result.Ok()) {
        operation = QStringLiteral("name listing");
        _currentCommand = kCommandList;
        std::vector<std::string> names;
        result = _client.ListNames(std::string(), names);
        // Every file, by name, and by size where the server tells it.
        bool all = result.Ok();
        for (qsizetype n = 0; all && n < uploads.size(); ++n) {
            const QString wanted = QString::fromLatin1(Remote(uploads[n].remote) + suffix);
            all = std::any_of(names.begin(), names.end(), [&wanted](const std::string& listed) {
                return QString::fromLatin1(listed).compare(wanted, Qt::CaseInsensitive) == 0;
            });
            std::int64_t size = -1;
            if (all && _client.Size(wanted.toLatin1().toStdString(), size).Ok() && size >= 0)
                all = size == QFileInfo(uploads[n].local).size();
        }
        _verified = all;
    }
    if (!result.Ok()) {
        // Nothing of this attempt stays: neither a partial file nor a
        // committed name of an incomplete package.
        _client.ClearAbort();
        for (const std::string& name : committed)
            _client.Remove(name);
        for (const std::string& name : uploaded)
            _client.Remove(name);
    }
    return result;
}

void FtpTransfer::RunUploads(int generation)
{
    {
        std::lock_guard<std::mutex> guard(_lock);
        _busy = true;
    }
    _uploadStarted = false;
    _verified = false;

    FtpResult result;
    QString operation;
    if (!_client.IsConnected()) {
        _connecting = true;
        _client.SetActiveMode(!_settings.passive);
        result = _client.Connect(_host.toStdString(), _settings.port, _settings.user.toStdString(),
                                 _settings.password.toStdString());
        _connecting = false;
        operation = ConnectOperation(result);
    }

    if (result.Ok()) {
        QList<Upload> uploads;
        CommitPolicy policy;
        {
            std::lock_guard<std::mutex> guard(_lock);
            uploads = _uploads;
            policy = _policy;
        }
        _uploadStarted = true;
        _client.SetTransferMode(policy.mode);
        _client.SetProgress([this, generation](std::int64_t done, std::int64_t total) {
            if (total <= 0)
                return;
            // ASCII mode sends a CR more per line than the file holds.
            const int percent = static_cast<int>(std::min<std::int64_t>(done * 100 / total, 100));
            if (percent != _lastPercent) {
                _lastPercent = percent;
                Post(generation, [this, percent] { OnPacketSent(percent); });
            }
        });
        if (policy.kind == CommitPolicy::kRenameWhenAllUp)
            result = CommitWhenAllUp(uploads, policy, operation);
        else
            result = CommitThroughTemporaryNames(uploads, policy, operation);
        _client.SetProgress({});
    }
    _client.Disconnect();

    if (result.Ok())
        Post(generation, [this] { OnSuccess(); });
    else
        Post(generation, [this, result, operation] { Report(result, operation, false); });

    std::lock_guard<std::mutex> guard(_lock);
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
    if (!_uploadStarted)
        return;
    if (KindOfCommit() != CommitPolicy::kRenameWhenAllUp) {
        Close(kResultOk);
        return;
    }
    // A listing that does not show the package closes without a word.
    if (_verified)
        emit uploadVerified();
    else
        Close(kResultAbort);
}

void FtpTransfer::OnFailure(const QString& operation, const FtpResult& result)
{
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
