#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The simulated unit's FTP server (pyftpdlib) on a free loopback port,
// serving a fresh copy of its file tree in a temporary root that the test
// can look into directly.
class ZelFtpServer
{
public:
    explicit ZelFtpServer(const QStringList& options = {},
                          const QString& password = QStringLiteral("Vorlimpa"));
    ~ZelFtpServer();

    bool Started() const { return _port != 0; }
    unsigned short Port() const { return _port; }
    // Everything the server logged so far.
    QString Errors();
    // Waits until the server's log holds the text; false after the limit.
    bool WaitForLog(const QString& text, int timeoutMs = 60000);

    // Files by their path on the server ("/hxt/Config/...").
    QString LocalPath(const QString& remote) const;
    bool Exists(const QString& remote) const;
    QByteArray Read(const QString& remote) const;
    void Write(const QString& remote, const QByteArray& bytes) const;
    void Remove(const QString& remote) const;
    QStringList Names(const QString& remoteFolder) const;

private:
    QTemporaryDir _root;
    QProcess _process;
    QString _log;
    unsigned short _port = 0;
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

// A ZEL_PORT_OFFSET whose display port (UDP) and control port (TCP) are free
// on 127.0.0.1; -1 when none was found.
int FreePortOffset();
