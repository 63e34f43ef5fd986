#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What went wrong with an FTP operation, so that callers can react by kind
// (a refused login is told apart from an unreachable host or a lost link).
enum class FtpFailure {
    None,
    InvalidHost,          // the address is malformed or cannot be resolved
    ConnectionFailed,     // refused, unreachable or timed out before the server answered
    AuthenticationFailed, // the server rejected the user or the password
    Aborted,              // Abort() stopped the operation
    RemoteRejected,       // the server refused the command (no such file, no permission)
    LocalFile,            // the local file could not be read or written
    TransferFailed,       // the link broke or the server answered wrongly during the operation
    InvalidArgument,      // not connected, or a name the protocol cannot carry
    TooLarge,             // a download passed its size limit and was stopped
};

struct FtpResult {
    FtpFailure failure = FtpFailure::None;
    int code = 0;     // the library's error code, 0 on success
    int reply = 0;    // the server's last reply code, when there was one
    std::string text; // what went wrong; never holds the password
    // The server's last reply line ("550 No such file."), printable
    // characters only and cut to a sensible length; empty when none came.
    std::string serverReply;

    bool Ok() const { return failure == FtpFailure::None; }
};

// A blocking FTP client for one worker at a time: every operation runs on the
// calling thread and returns when done. Only Abort() may be called from
// another thread. The login is kept after Connect(), so later operations reuse
// the control connection (and log in again by themselves if it was lost).
// Remote paths starting with "/" are absolute; others are relative to the
// folder the server put us in at login.
class FtpClient
{
public:
    enum class Mode { Ascii, Binary };
    // Bytes done and bytes expected (0 when unknown) of the running transfer.
    using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Active mode (the server opens the data connection to us) or passive.
    void SetActiveMode(bool active) { _active = active; }
    void SetTransferMode(Mode mode) { _mode = mode; }
    Mode TransferMode() const { return _mode; }
    void SetProgress(Progress progress) { _progress = std::move(progress); }
    void SetConnectTimeout(long seconds) { _connectTimeout = seconds; }
    void SetResponseTimeout(long seconds) { _responseTimeout = seconds; }

    // Connects and logs in. The password is kept only to log in again.
    FtpResult Connect(const std::string& host, unsigned short port, const std::string& user,
                      const std::string& password);
    bool IsConnected() const { return _connected; }
    // Logs out and closes the connection; harmless when not connected.
    void Disconnect();

    FtpResult Upload(const std::string& localPath, const std::string& remotePath);
    // The local file is created only once data arrives (or empty at the end)
    // and is removed again when the download fails. With a limit, the
    // download stops as soon as more bytes than that arrive, whatever size
    // the server announced (TooLarge).
    FtpResult Download(const std::string& remotePath, const std::string& localPath,
                       std::int64_t maxBytes = 0);
    FtpResult Rename(const std::string& from, const std::string& to);
    FtpResult Remove(const std::string& remotePath);
    // The size of a remote file as the server tells it (SIZE); -1 when it
    // does not.
    FtpResult Size(const std::string& remotePath, std::int64_t& size);
    // The names in a remote folder (NLST), without "." and "..".
    FtpResult ListNames(const std::string& remoteFolder, std::vector<std::string>& names);

    // Stops the running operation and every later one until ClearAbort().
    void Abort() { _aborted = true; }
    void ClearAbort() { _aborted = false; }
    bool IsAborted() const { return _aborted; }

private:
    struct Request;

    FtpResult Perform(Request& request);
    FtpResult Quote(const std::vector<std::string>& commands);
    std::string Absolute(const std::string& remotePath) const;
    bool MakeUrl(const std::string& remotePath, bool folder, std::string& url,
                 FtpResult& result) const;
    void WipeCredentials();

    static int OnProgress(void* self, std::int64_t dlTotal, std::int64_t dlNow,
                          std::int64_t ulTotal, std::int64_t ulNow);

    void* _curl = nullptr;
    std::atomic<bool> _aborted{false};
    std::atomic<bool> _connected{false};
    bool _active = true;
    Mode _mode = Mode::Binary;
    long _connectTimeout = 10;
    long _responseTimeout = 30;
    Progress _progress;
    bool _uploading = false;
    std::string _host;
    unsigned short _port = 21;
    std::string _user;
    std::string _password;
    std::string _entryPath;
};
