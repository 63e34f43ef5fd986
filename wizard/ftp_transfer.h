#pragma once

#include "ftp_client.h"
#include "wizard/ftp_settings.h"
#include "wizard/simple_thread.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// The FTP transfer behind the "Loading..." window: connecting and reading on
// the caller's (GUI) thread, the upload of the new files on a worker thread.
// It has no window of its own; the window shows what it signals (warning()
// as a warning box with the application title, progressChanged() on its bar,
// finished() closes it with that modal result) and calls StartUpload() when
// shown, Cancel() from its Cancel button.
//
// Uploads never leave a partial file under the name ZEL reads: the files go
// up first and take the names ZEL reads only when all are complete (the
// commit policy says how); what a failed or cancelled upload left is removed.
class FtpTransfer : public QObject
{
    Q_OBJECT

public:
    // FTP command kinds, for CurrentCommand().
    enum Command {
        kCommandDownload = 8,
        kCommandUpload = 9,
        kCommandList = 13,
        kCommandConnect = 14
    };
    enum ModalResult { kResultNone = 0, kResultOk = 1, kResultCancel = 2, kResultAbort = 3 };

    struct Upload {
        QString local;
        QString remote;
    };

    // How uploaded files take the names ZEL reads.
    struct CommitPolicy {
        enum Kind {
            // Each file goes up under a random temporary name beside its
            // remote name and is renamed to it once every file is up.
            kTemporaryNames,
            // Each file goes up under its remote name; once every file is up,
            // each is renamed to its remote name + suffix, the first file of
            // the list last (ZEL takes the package as complete by it). Names
            // of these files left by an earlier attempt are removed first;
            // the folder's name listing must then show every committed name.
            kRenameWhenAllUp,
        };
        Kind kind = kTemporaryNames;
        QString suffix; // kRenameWhenAllUp
        FtpClient::Mode mode = FtpClient::Mode::Ascii;
        int pauseBetweenMs = 0; // before every upload but the first
    };

    explicit FtpTransfer(FtpSettings settings, QObject* parent = nullptr);
    ~FtpTransfer() override;

    // Connects and logs in (blocking); failures are reported, not thrown.
    bool ConnectTo(const QString& host);
    bool IsConnected() const;
    // The address an upload connects to when not connected (ConnectTo sets it too).
    void SetHost(const QString& host);
    const QString& Host() const { return _host; }
    // Downloads a file (blocking); a failure shows the failure text. With a
    // limit, more bytes than that stop the download as a failure.
    bool Download(const QString& remote, const QString& local, qint64 maxBytes = 0);
    void Disconnect();

    // Shown when the next FTP operation fails; empty = the generic text.
    void SetFailureText(const QString& text) { _failureText = text; }
    const QString& FailureText() const { return _failureText; }

    // What the next upload sends, in this order, and how it commits.
    void SetUploads(QList<Upload> uploads, CommitPolicy policy);
    QList<Upload> Uploads() const;
    // kRenameWhenAllUp: the last upload's listing showed every committed name.
    bool Verified() const { return _verified; }
    // Closes the upload window with this result (a window that finishes
    // after a verified upload).
    void Finish(int modalResult) { Close(modalResult); }

    // What showing the window does: starts the upload on the worker.
    void StartUpload();
    // The Cancel button: closes with Cancel and stops the transfer.
    void Cancel();
    // Closing the window: stops a transfer still running.
    void WindowClosed();
    // Runs the upload to its end without a window; returns the modal result.
    int ExecUpload();
    // Waits until the worker has ended (it may still be tidying up after a
    // cancelled or failed upload).
    void WaitForWorker();

    bool IsBusy() const;
    bool UploadStarted() const { return _uploadStarted; }
    bool Connecting() const { return _connecting; }
    int CurrentCommand() const { return _currentCommand; }
    // An upload window is open and has no result yet.
    bool IsShowing() const { return _showing; }
    int Result() const { return _result; }

    const FtpSettings& Settings() const { return _settings; }

signals:
    void progressChanged(int percent);
    void warning(const QString& text);
    void finished(int modalResult);
    // kRenameWhenAllUp: every file is up, committed and seen in the listing;
    // the window decides when to close (Finish).
    void uploadVerified();

protected:
    // Stops a busy transfer and waits for the worker to end.
    void StopTransfer();

private:
    static void UploadFunction(QObject* form, int generation);
    void RunUploads(int generation);
    FtpResult PutTemporary(const Upload& upload, std::string& temporary);
    FtpResult Commit(const std::string& from, const std::string& to);
    void Pause(const CommitPolicy& policy);
    CommitPolicy::Kind KindOfCommit() const;
    FtpResult CommitThroughTemporaryNames(const QList<Upload>& uploads, const CommitPolicy& policy,
                                          QString& operation);
    FtpResult CommitWhenAllUp(const QList<Upload>& uploads, const CommitPolicy& policy,
                              QString& operation);
    void Post(int generation, std::function<void()> event);

    // Events of the FTP client, on the GUI thread. The operation is named in
    // the generic failure text ("upload", "rename", "login", ...).
    void Report(const FtpResult& result, const QString& operation, bool download);
    void OnPacketSent(int percent);
    void OnSuccess();
    void OnFailure(const QString& operation, const FtpResult& result);
    void OnError(int code, const QString& text);
    void OnAuthenticationFailed();
    void OnInvalidHost();
    void OnConnectionFailed();
    void Close(int result);

    FtpSettings _settings;
    FtpClient _client;
    QString _host;

    mutable std::mutex _lock;
    std::unique_ptr<TSimpleThread> _worker;
    bool _busy = false; // under _lock
    std::atomic<bool> _uploadStarted{false};
    std::atomic<bool> _connecting{false};
    bool _retryOnShow = false;
    std::atomic<int> _currentCommand{0};
    QList<Upload> _uploads; // under _lock
    CommitPolicy _policy;   // under _lock
    std::atomic<bool> _verified{false};
    QString _failureText;

    // GUI thread only.
    bool _showing = false;
    int _result = kResultNone;
    int _generation = 0;
    int _activeGeneration = 0;
    // Worker only.
    int _lastPercent = -1;
};
