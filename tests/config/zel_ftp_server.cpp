/*
 * Runs a Python FTP server script as a child process, serving a temporary root folder that tests
 * can read and change directly through LocalPath and the file helpers. The constructor needs a
 * valid root. It passes the password in the environment, asks for port 0, and takes the port from
 * the first line the script prints. After that, WaitForLog reads standard error, and Errors
 * gathers it into _log. UnusedPort keeps a loopback socket bound to a port the system chose, and
 * FreePortOffset tests random offsets by binding and closing sockets.
 */
#include "zel_ftp_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

ZelFtpServer::ZelFtpServer(const QStringList& options, const QString& password)
{
    // If the temporary root could not be created, no process starts and _port stays 0, so
    // Started() reports false.
    if (!_root.isValid())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The script gets the password through the ZEL_FTP_PASSWORD environment variable, not as an
    // argument.
    environment.insert(QStringLiteral("ZEL_FTP_PASSWORD"), password);
    _process.setProcessEnvironment(environment);
    // Port 0 leaves the choice of port to the script. Any caller options go after the fixed
    // arguments.
    _process.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(ZEL_FTP_SERVER_SCRIPT), QStringLiteral("--root"),
                               _root.path(), QStringLiteral("--port"), QStringLiteral("0")} +
                       options);
    if (!_process.waitForStarted(30000))
        return;
    // The first line is the port.
    while (!_process.canReadLine()) {
        // Each wait lasts up to 30 s. A timeout or an exit returns with _port still 0.
        if (!_process.waitForReadyRead(30000))
            return;
    }
    bool ok = false;
    // The line ends in a newline, so it is trimmed first. For example, "2121\n" gives 2121, while
    // text or a value outside 1..65535 leaves _port at 0.
    const int port = _process.readLine().trimmed().toInt(&ok);
    if (ok && port > 0 && port < 65536)
        _port = static_cast<unsigned short>(port);
}

ZelFtpServer::~ZelFtpServer()
{
    if (_process.state() == QProcess::NotRunning)
        return;
    // terminate asks the process to stop. kill is used only if it is still running after 10 s.
    _process.terminate();
    if (!_process.waitForFinished(10000)) {
        _process.kill();
        _process.waitForFinished(10000);
    }
}

QString ZelFtpServer::Errors()
{
    // readAllStandardError empties the buffer, so each call adds to _log. Without this, text read
    // by an earlier call would be missing from the next result.
    _log += QString::fromLocal8Bit(_process.readAllStandardError());
    return _log;
}

bool ZelFtpServer::WaitForLog(const QString& text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The port line has been read: from here on only the log matters.
    _process.setReadChannel(QProcess::StandardError);
    while (!Errors().contains(text)) {
        // The log is checked once before this test, so text written just before the process exited
        // is still found.
        if (deadline.hasExpired() || _process.state() != QProcess::Running)
            return false;
        // Waiting in 100 ms steps lets the loop recheck the deadline and the process state.
        _process.waitForReadyRead(100);
    }
    return true;
}

QString ZelFtpServer::LocalPath(const QString& remote) const
{
    // Remote paths start with '/', so "/hxt/Config/x" becomes "<root>/hxt/Config/x".
    return _root.path() + remote;
}

bool ZelFtpServer::Exists(const QString& remote) const
{
    return QFile::exists(LocalPath(remote));
}

QByteArray ZelFtpServer::Read(const QString& remote) const
{
    QFile file(LocalPath(remote));
    // A missing file and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ZelFtpServer::Write(const QString& remote, const QByteArray& bytes) const
{
    QFile file(LocalPath(remote));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void ZelFtpServer::Remove(const QString& remote) const
{
    QFile::remove(LocalPath(remote));
}

QStringList ZelFtpServer::Names(const QString& remoteFolder) const
{
    // Lists only files, hidden ones included, sorted by name. A folder that does not exist gives
    // an empty list.
    return QDir(LocalPath(remoteFolder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

UnusedPort::UnusedPort(bool listening)
{
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The zeroed address leaves the port at 0, so bind picks a free port and getsockname reads it
    // back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (_fd >= 0 && ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        _port = ntohs(address.sin_port);
    // When listening, the system completes incoming connections into the backlog even though no
    // one accepts them, so the peer gets a connection but no data. When not listening, connections
    // to the port are refused.
    if (listening && _fd >= 0)
        ::listen(_fd, 4);
}

UnusedPort::~UnusedPort()
{
    // Closing the socket releases the port.
    if (_fd >= 0)
        ::close(_fd);
}

namespace {

// Reports whether the port could be bound just now. The socket is closed again before returning.
bool Free(int type, int port)
{
    const int fd = ::socket(AF_INET, type, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<unsigned short>(port));
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return free;
}

} // namespace

int FreePortOffset()
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Offsets range from 2000 to 51999. For example, offset 3000 checks UDP 8600 and TCP 8601,
        // and the highest offset reaches TCP 57600.
        const int offset = 2000 + static_cast<int>(random() % 50000);
        if (Free(SOCK_DGRAM, 5600 + offset) && Free(SOCK_STREAM, 5601 + offset))
            return offset;
    }
    // -1 after 200 tries that all found one of the two ports in use.
    return -1;
}
