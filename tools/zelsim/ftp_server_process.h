#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The FTP server of one simulated unit: the Python launcher beside the
// simulator, run as a child process on a loopback address. zelsim starts
// one per unit; tests start one on a root of their own and read its log.
class FtpServerProcess
{
public:
    struct Settings {
        QString address = QStringLiteral("127.0.0.1");
        int port = 0;          // 0: a free port
        QString root{};        // empty: the launcher makes a temporary one
        QString password{};    // empty: the unit's own
        QStringList options{}; // the launcher's fault options (--endless-retr ...)
        bool keepLog = false;  // collect the launcher's log instead of passing it on
    };

    ~FtpServerProcess();

    // Starts the server; an error text on failure.
    QString Start(const Settings& settings);
    QString Start(const QString& address, int port)
    {
        return Start({.address = address, .port = port});
    }
    void Stop();
    int Port() const { return _port; }
    // A unit that is off or starting up: the server drops its sessions and
    // closes new connections at once, until it serves again.
    void SetServing(bool serving);

    // What the launcher logged so far (with keepLog).
    QString Log();
    // Waits until the log holds the text; false after the limit or when the
    // server ended.
    bool WaitForLog(const QString& text, int timeoutMs);

    // The launcher script: $ZEL_FTP_SERVER_SCRIPT, else the installed one
    // (../share/zel/zelsim/ftp from the program), else the one in the source tree.
    static QString Script();

private:
    QProcess _process;
    QString _log;
    int _port = 0;
};
