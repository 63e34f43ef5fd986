#pragma once

#include "free_ports.h"
#include "ftp_server_process.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The simulated unit's FTP server (zelsim's, pyftpdlib) on a free loopback
// port, serving a fresh copy of its file tree in a temporary root that the
// test can look into directly.
class ZelFtpServer
{
public:
    explicit ZelFtpServer(const QStringList& options = {},
                          const QString& password = QStringLiteral("Vorlimpa"));
    ~ZelFtpServer();

    bool Started() const { return _server.Port() != 0; }
    unsigned short Port() const { return static_cast<unsigned short>(_server.Port()); }
    // Everything the server logged so far.
    QString Errors() { return _server.Log(); }
    // Waits until the server's log holds the text; false after the limit.
    bool WaitForLog(const QString& text, int timeoutMs = 60000)
    {
        return _server.WaitForLog(text, timeoutMs);
    }

    // Files by their path on the server ("/hxt/Config/...").
    QString LocalPath(const QString& remote) const;
    bool Exists(const QString& remote) const;
    QByteArray Read(const QString& remote) const;
    void Write(const QString& remote, const QByteArray& bytes) const;
    void Remove(const QString& remote) const;
    QStringList Names(const QString& remoteFolder) const;

private:
    QTemporaryDir _root;
    FtpServerProcess _server;
};

// A loopback port held bound without listening, so connecting is refused;
// or, listening, a peer that takes the connection and never says a word.
class UnusedPort
{
public:
    explicit UnusedPort(bool listening = false);
    ~UnusedPort();
    UnusedPort(const UnusedPort&) = delete;
    UnusedPort& operator=(const UnusedPort&) = delete;
    unsigned short Port() const { return _port; }

private:
    int _fd = -1;
    unsigned short _port = 0;
};
