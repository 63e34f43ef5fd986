/*
 * Runs a test FTP server over a temporary root and maps server paths onto that root, so tests can
 * read, write, list and remove its files directly. UnusedPort holds a loopback TCP port bound so
 * that tests have a port where connecting fails or gets no answer.
 */
#include "zel_ftp_server.h"

#include <QDir>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

ZelFtpServer::ZelFtpServer(const QStringList& options, const QString& password)
{
    // The server is started only when the temporary root was created; without a root nothing is
    // started.
    if (_root.isValid())
        _server.Start(
            {.root = _root.path(), .password = password, .options = options, .keepLog = true});
}

ZelFtpServer::~ZelFtpServer() = default;

QString ZelFtpServer::LocalPath(const QString& remote) const
{
    // This is plain concatenation, so remote paths are expected to begin with a slash.
    return _root.path() + remote;
}

bool ZelFtpServer::Exists(const QString& remote) const
{
    return QFile::exists(LocalPath(remote));
}

QByteArray ZelFtpServer::Read(const QString& remote) const
{
    QFile file(LocalPath(remote));
    // A missing or unreadable file reads as an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ZelFtpServer::Write(const QString& remote, const QByteArray& bytes) const
{
    QFile file(LocalPath(remote));
    // Truncate replaces the whole file; if it cannot be opened, nothing is written and nothing is
    // reported.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void ZelFtpServer::Remove(const QString& remote) const
{
    QFile::remove(LocalPath(remote));
}

QStringList ZelFtpServer::Names(const QString& remoteFolder) const
{
    // Lists only files, hidden ones included, sorted by name.
    return QDir(LocalPath(remoteFolder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

UnusedPort::UnusedPort(bool listening)
{
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Binding to port 0 lets the system choose a free port, which getsockname then reads back; on
    // any failure _port stays 0.
    if (_fd >= 0 && ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        _port = ntohs(address.sin_port);
    // Without listen, a connect to the bound port is refused. With it, connections wait in a
    // backlog of 4 and this code never accepts them.
    if (listening && _fd >= 0)
        ::listen(_fd, 4);
}

UnusedPort::~UnusedPort()
{
    if (_fd >= 0)
        ::close(_fd);
}
