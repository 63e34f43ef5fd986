/*
 * Runs FTP operations through one libcurl easy handle that stays open between calls, so the server
 * login is reused until Disconnect. Connect checks the host and the login for characters that
 * could break the URL or a command, stores them, and logs in with a request that moves no data.
 * Every operation then fills a stack Request with its URL and its upload source or its download or
 * listing target, and hands it to Perform. Perform resets the handle's options, runs the transfer
 * with Request's callbacks and turns the library's result code into an FtpFailure. Connect must
 * come first, because Perform refuses to run while _connected is false.
 */
#include "ftp_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// curl_global_init must run before any easy handle exists; call_once makes that happen once per
// process, even when clients are built on several threads.
void InitialiseLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A line break or NUL inside a name would end the FTP command early and let
// the rest of the name act as a command of its own.
bool CarriesOnOneLine(const std::string& text)
{
    // The explicit length of 3 puts the NUL in the set; built from the literal alone, the string
    // would end at that NUL.
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// Besides names and IPv4 digits this lets through ':' and brackets for IPv6 literals; a space, '/'
// or '@' is refused, so the host cannot reshape the URL it is pasted into.
bool IsHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
}

FtpResult Failure(FtpFailure failure, std::string text)
{
    FtpResult result;
    result.failure = failure;
    result.text = std::move(text);
    return result;
}

// Splits on either CR or LF and skips empty pieces, so "a\r\n\r\nb" gives {"a", "b"}.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// A reply line as it may be shown: no line ends or other control
// characters, and no more than a line's worth.
std::string PrintableReply(const char* data, size_t size)
{
    // Caps the line at 200 characters, drops CR and LF, and turns other control bytes into '?':
    // "230 OK\r\n" becomes "230 OK".
    constexpr size_t kMaxReply = 200;
    std::string line;
    for (size_t i = 0; i < size && line.size() < kMaxReply; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '\r' || c == '\n')
            continue;
        line += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    return line;
}

// Keeps lines that begin with a three-digit FTP code, such as "550 No such file", and skips any
// other text that reaches the header function.
bool IsReplyLine(const std::string& line)
{
    return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) &&
           std::isdigit(static_cast<unsigned char>(line[2]));
}

} // namespace

// Describes one transfer and is passed to the callbacks as their data pointer; the callbacks write
// their outcome into its flags, and Perform reads those flags once the transfer ends.
struct FtpClient::Request {
    std::string url;
    bool nobody = false;
    bool listOnly = false;
    // Owned by the Request and freed by its destructor, which also covers an early return from
    // Quote.
    curl_slist* quote = nullptr;

    // Upload source.
    std::FILE* in = nullptr;
    std::int64_t inSize = -1;

    // Download target, opened when the first data arrives.
    const std::string* outPath = nullptr;
    // Opened by Write when the first data arrives and closed by Download; the destructor closes
    // neither file.
    std::FILE* out = nullptr;

    // Listing target.
    std::string* memory = nullptr;

    // Download size limit (0 = none) and what has arrived so far.
    std::int64_t limit = 0;
    std::int64_t received = 0;
    bool tooLarge = false;

    // Set by a callback when the local file fails; Perform then shows localText instead of the
    // library's text.
    bool localError = false;
    std::string localText;

    std::string lastReply;

    ~Request()
    {
        if (quote)
            curl_slist_free_all(quote);
    }

    // Returning 0 at end of file ends the upload. A read error instead aborts the transfer, and
    // Perform reports it with localText.
    static size_t Read(char* buffer, size_t size, size_t count, void* data)
    {
        auto* request = static_cast<Request*>(data);
        size_t got = std::fread(buffer, 1, size * count, request->in);
        if (got == 0 && std::ferror(request->in)) {
            request->localError = true;
            request->localText = "Cannot read the local file";
            return CURL_READFUNC_ABORT;
        }
        return got;
    }

    // The library hands every reply line of the server to the header function.
    static size_t Header(char* buffer, size_t size, size_t count, void* data)
    {
        auto* request = static_cast<Request*>(data);
        // Every byte is reported as taken, because a smaller count would make the library fail the
        // transfer.
        const size_t bytes = size * count;
        std::string line = PrintableReply(buffer, bytes);
        if (IsReplyLine(line))
            request->lastReply = std::move(line);
        return bytes;
    }

    // Returning fewer bytes than offered makes the library stop with a write error. Perform then
    // picks TooLarge or LocalFile from the flags set here.
    static size_t Write(char* buffer, size_t size, size_t count, void* data)
    {
        auto* request = static_cast<Request*>(data);
        size_t bytes = size * count;
        // Counted before anything is kept: a server may announce any size and
        // send without end.
        if (request->limit > 0 &&
            static_cast<std::int64_t>(bytes) > request->limit - request->received) {
            request->tooLarge = true;
            return 0;
        }
        request->received += static_cast<std::int64_t>(bytes);
        if (request->memory) {
            request->memory->append(buffer, bytes);
            return bytes;
        }
        // Opening late means a transfer that fails before any data creates no file.
        if (!request->out) {
            request->out = std::fopen(request->outPath->c_str(), "wb");
            if (!request->out) {
                request->localError = true;
                request->localText = "Cannot create the local file " + *request->outPath;
                return 0;
            }
        }
        if (std::fwrite(buffer, 1, bytes, request->out) != bytes) {
            request->localError = true;
            request->localText = "Cannot write the local file " + *request->outPath;
            return 0;
        }
        return bytes;
    }
};

FtpClient::FtpClient()
{
    InitialiseLibrary();
}

FtpClient::~FtpClient()
{
    Disconnect();
}

// Zeroes the characters in the string's buffer before clearing it, so the buffer no longer holds
// the password text.
void FtpClient::WipeCredentials()
{
    std::fill(_password.begin(), _password.end(), '\0');
    _password.clear();
}

void FtpClient::Disconnect()
{
    if (_curl) {
        // Sends QUIT on a live connection and drops the library's copy of the login.
        curl_easy_cleanup(static_cast<CURL*>(_curl));
        _curl = nullptr;
    }
    // Perform answers "Not connected" from now on until Connect succeeds again.
    _connected = false;
    WipeCredentials();
}

FtpResult FtpClient::Connect(const std::string& host, unsigned short port, const std::string& user,
                             const std::string& password)
{
    Disconnect();
    // An empty host, or one with any character outside IsHostCharacter, is refused before anything
    // is stored.
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostCharacter))
        return Failure(FtpFailure::InvalidHost, "Invalid host address");
    if (!CarriesOnOneLine(user) || !CarriesOnOneLine(password))
        return Failure(FtpFailure::InvalidArgument, "User or password holds a line break");
    // A bare IPv6 address needs brackets in a URL.
    _host = host.find(':') != std::string::npos && host.front() != '[' ? "[" + host + "]" : host;
    _port = port;
    _user = user;
    _password = password;
    _entryPath.clear();

    // A no-body request on the root folder URL only connects and logs in; no data connection is
    // opened.
    Request request;
    request.nobody = true;
    FtpResult result;
    if (!MakeUrl("", true, request.url, result))
        return result;
    // Set before Perform, which refuses to run otherwise.
    _connected = true; // lets Perform() run; undone below on failure
    result = Perform(request);
    if (!result.Ok()) {
        _connected = false;
        return result;
    }
    // The server's folder after login, which Absolute uses as the base. It stays empty when the
    // library cannot report it, and Absolute then uses "/".
    char* entry = nullptr;
    if (curl_easy_getinfo(static_cast<CURL*>(_curl), CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK &&
        entry)
        _entryPath = entry;
    return result;
}

// With entry path "/home/u", "a.txt" becomes "/home/u/a.txt", "/x" stays as it is, and an empty
// entry path gives "/a.txt".
std::string FtpClient::Absolute(const std::string& remotePath) const
{
    if (!remotePath.empty() && remotePath.front() == '/')
        return remotePath;
    std::string base = _entryPath.empty() ? "/" : _entryPath;
    if (base.back() != '/')
        base += '/';
    return base + remotePath;
}

bool FtpClient::MakeUrl(const std::string& remotePath, bool folder, std::string& url,
                        FtpResult& result) const
{
    if (!CarriesOnOneLine(remotePath)) {
        result = Failure(FtpFailure::InvalidArgument, "Remote name holds a line break");
        return false;
    }
    // Each name is escaped on its own; "%2F" first makes the path absolute
    // instead of relative to the login folder.
    std::string path = "/";
    std::size_t start = 0;
    if (!remotePath.empty() && remotePath.front() == '/') {
        path += "%2F";
        start = 1;
    }
    bool first = true;
    // The "<=" lets the text after the last '/' be read as the final name.
    while (start <= remotePath.size()) {
        std::size_t end = remotePath.find('/', start);
        if (end == std::string::npos)
            end = remotePath.size();
        std::string name = remotePath.substr(start, end - start);
        if (!name.empty()) {
            // Escaping spaces, '%', '#' and '?' keeps them part of the name rather than letting
            // them act as URL syntax.
            char* escaped = curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
            if (!escaped) {
                result = Failure(FtpFailure::InvalidArgument, "Remote name cannot be escaped");
                return false;
            }
            if (!first || path.back() != '/')
                path += '/';
            path += escaped;
            curl_free(escaped);
            first = false;
        }
        start = end + 1;
    }
    // A trailing '/' makes the URL name a folder, which Connect, Quote and ListNames need.
    if (folder && path.back() != '/')
        path += '/';
    url = "ftp://" + _host + ":" + std::to_string(_port) + path;
    return true;
}

// The library calls this during a transfer. A nonzero return stops it with
// CURLE_ABORTED_BY_CALLBACK, which Perform maps to Aborted while _aborted is set. Download
// progress is passed on only once a count is known, so the login phase reports 0 of 0 to no one.
int FtpClient::OnProgress(void* self, std::int64_t dlTotal, std::int64_t dlNow,
                          std::int64_t ulTotal, std::int64_t ulNow)
{
    auto* client = static_cast<FtpClient*>(self);
    if (client->_aborted)
        return 1;
    if (client->_progress) {
        if (client->_uploading)
            client->_progress(ulNow, ulTotal);
        else if (dlNow > 0 || dlTotal > 0)
            client->_progress(dlNow, dlTotal);
    }
    return 0;
}

// Runs one Request on the shared handle and fills serverReply with the last reply line. It sets
// failure and text only when the transfer fails.
FtpResult FtpClient::Perform(Request& request)
{
    if (!_connected)
        return Failure(FtpFailure::InvalidArgument, "Not connected");
    if (_aborted)
        return Failure(FtpFailure::Aborted, "Aborted");
    // The handle is made on first use and kept, so later calls reuse its open connection.
    if (!_curl)
        _curl = curl_easy_init();
    CURL* curl = static_cast<CURL*>(_curl);
    if (!curl)
        return Failure(FtpFailure::TransferFailed, "Cannot start the FTP library");

    // Resetting keeps the open connection; every option is set anew. Never
    // CURLOPT_VERBOSE: its trace would carry the login.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, _user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, _password.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, _connectTimeout);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, _responseTimeout);
    // The response timeout is in seconds and this option takes milliseconds: 30 gives 30000 ms to
    // wait for the server's data connection in active mode.
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, _responseTimeout * 1000L);
    // A transfer that stalls completely for the response time is given up.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, _responseTimeout);
    // One CWD to the whole folder path, then the file command.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    // "-" asks for active mode on the control connection's interface; null leaves passive mode.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, _active ? "-" : nullptr);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, _mode == Mode::Ascii ? 1L : 0L);
    // Without this the progress function never runs, and an abort would not stop a running
    // transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &FtpClient::OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    if (request.nobody)
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    if (request.quote)
        curl_easy_setopt(curl, CURLOPT_QUOTE, request.quote);
    if (request.in) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Request::Read);
        curl_easy_setopt(curl, CURLOPT_READDATA, &request);
        if (request.inSize >= 0)
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE,
                             static_cast<curl_off_t>(request.inSize));
    }
    if (request.outPath || request.memory) {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Request::Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request);
    }
    if (request.listOnly)
        curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
    // Always set, so the reply lines of every request reach lastReply.
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Request::Header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &request);

    // Tells OnProgress which pair of counters to report; it is cleared right after the call.
    _uploading = request.in != nullptr;
    CURLcode code = curl_easy_perform(curl);
    _uploading = false;

    FtpResult result;
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    result.reply = static_cast<int>(reply);
    result.code = static_cast<int>(code);
    result.serverReply = request.lastReply;
    // The search resumes after the "***" just written, so "530 pw bad" with password "pw" becomes
    // "530 *** bad".
    if (!_password.empty()) {
        // A server that repeats the password back does not get it shown.
        for (std::size_t at = result.serverReply.find(_password); at != std::string::npos;
             at = result.serverReply.find(_password, at + 3))
            result.serverReply.replace(at, _password.size(), "***");
    }
    if (code == CURLE_OK)
        return result;

    // The library's own text for the code, not its error buffer: that keeps
    // the first message of the whole operation, which in active mode is often
    // a note about the data connection that has nothing to do with the
    // failure. What the server said is in serverReply.
    result.text = curl_easy_strerror(code);
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
        result.failure = FtpFailure::InvalidHost;
        break;
    case CURLE_COULDNT_CONNECT:
        result.failure = FtpFailure::ConnectionFailed;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        // No reply at all: the server never answered the connection.
        result.failure = reply == 0 ? FtpFailure::ConnectionFailed : FtpFailure::TransferFailed;
        break;
    case CURLE_LOGIN_DENIED:
        result.failure = FtpFailure::AuthenticationFailed;
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        // An abort that _aborted did not ask for, such as the read function's abort, counts as a
        // transfer failure.
        result.failure = _aborted ? FtpFailure::Aborted : FtpFailure::TransferFailed;
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_FILE_EXISTS:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
    case CURLE_FTP_COULDNT_RETR_FILE:
        result.failure = FtpFailure::RemoteRejected;
        break;
    case CURLE_READ_ERROR:
    case CURLE_WRITE_ERROR:
        result.failure = request.localError ? FtpFailure::LocalFile : FtpFailure::TransferFailed;
        if (request.tooLarge) {
            result.failure = FtpFailure::TooLarge;
            result.text = "The file is larger than " + std::to_string(request.limit) + " bytes";
        }
        break;
    default:
        result.failure = FtpFailure::TransferFailed;
        break;
    }
    if (request.localError)
        result.text = request.localText;
    // These failures leave no usable session, so later calls get "Not connected" until Connect is
    // called again.
    if (result.failure == FtpFailure::ConnectionFailed ||
        result.failure == FtpFailure::AuthenticationFailed ||
        result.failure == FtpFailure::InvalidHost)
        _connected = false;
    return result;
}

// The size is found by seeking to the end, left at -1 when ftell fails, and the file is rewound
// before sending. The file is closed whatever Perform returns.
FtpResult FtpClient::Upload(const std::string& localPath, const std::string& remotePath)
{
    Request request;
    FtpResult result;
    if (!MakeUrl(remotePath, false, request.url, result))
        return result;
    request.in = std::fopen(localPath.c_str(), "rb");
    if (!request.in)
        return Failure(FtpFailure::LocalFile, "Cannot open the local file " + localPath);
    if (std::fseek(request.in, 0, SEEK_END) == 0) {
        long size = std::ftell(request.in);
        request.inSize = size >= 0 ? size : -1;
    }
    std::rewind(request.in);
    result = Perform(request);
    std::fclose(request.in);
    return result;
}

FtpResult FtpClient::Download(const std::string& remotePath, const std::string& localPath,
                              std::int64_t maxBytes)
{
    Request request;
    FtpResult result;
    if (!MakeUrl(remotePath, false, request.url, result))
        return result;
    request.outPath = &localPath;
    // Zero or a negative maxBytes means no limit.
    request.limit = maxBytes > 0 ? maxBytes : 0;
    result = Perform(request);
    bool written = request.out != nullptr;
    // A close failure replaces the result only when the transfer itself succeeded; otherwise the
    // earlier failure is kept.
    if (request.out && std::fclose(request.out) != 0 && result.Ok())
        result = Failure(FtpFailure::LocalFile, "Cannot write the local file " + localPath);
    if (!result.Ok()) {
        // Never leave half a file behind under the name asked for.
        if (written)
            std::remove(localPath.c_str());
        return result;
    }
    // A zero-byte remote file never calls Write, so the empty local file is created here.
    if (!written) {
        // An empty remote file sends no data at all.
        std::FILE* empty = std::fopen(localPath.c_str(), "wb");
        if (!empty || std::fclose(empty) != 0)
            return Failure(FtpFailure::LocalFile, "Cannot create the local file " + localPath);
    }
    return result;
}

// The commands run on the root folder URL with no transfer. A line break in any command refuses
// the whole set before anything is sent.
FtpResult FtpClient::Quote(const std::vector<std::string>& commands)
{
    Request request;
    FtpResult result;
    if (!MakeUrl("", true, request.url, result))
        return result;
    for (const auto& command : commands) {
        if (!CarriesOnOneLine(command))
            return Failure(FtpFailure::InvalidArgument, "Remote name holds a line break");
        request.quote = curl_slist_append(request.quote, command.c_str());
    }
    request.nobody = true;
    return Perform(request);
}

// RNFR and RNTO go out as one Quote, in that order.
FtpResult FtpClient::Rename(const std::string& from, const std::string& to)
{
    // Quoted commands run before the library changes folder, so the names
    // are made absolute here.
    return Quote({"RNFR " + Absolute(from), "RNTO " + Absolute(to)});
}

// The size stays -1 unless the request succeeds and the library gives a length. The library's
// header-style text for the file goes into a string, so it is written nowhere else.
FtpResult FtpClient::Size(const std::string& remotePath, std::int64_t& size)
{
    size = -1;
    Request request;
    request.nobody = true;
    std::string headers; // what the library makes of the reply; not wanted on the output
    request.memory = &headers;
    FtpResult result;
    if (!MakeUrl(remotePath, false, request.url, result))
        return result;
    result = Perform(request);
    curl_off_t length = -1;
    if (result.Ok() && curl_easy_getinfo(static_cast<CURL*>(_curl),
                                         CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        size = length;
    return result;
}

FtpResult FtpClient::Remove(const std::string& remotePath)
{
    return Quote({"DELE " + Absolute(remotePath)});
}

// Uses a names-only listing. "dir/a.txt\r\n.\r\nb" gives {"a.txt", "b"}.
FtpResult FtpClient::ListNames(const std::string& remoteFolder, std::vector<std::string>& names)
{
    names.clear();
    Request request;
    FtpResult result;
    if (!MakeUrl(remoteFolder, true, request.url, result))
        return result;
    std::string listing;
    request.memory = &listing;
    request.listOnly = true;
    result = Perform(request);
    if (!result.Ok())
        return result;
    for (std::string name : SplitLines(listing)) {
        // Some servers answer NLST with paths; keep the names.
        std::size_t slash = name.find_last_of('/');
        if (slash != std::string::npos)
            name.erase(0, slash + 1);
        if (!name.empty() && name != "." && name != "..")
            names.push_back(name);
    }
    return result;
}
