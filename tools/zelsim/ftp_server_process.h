#pragma once

#include <QProcess>
#include <QString>

// The FTP server of one simulated unit: the Python launcher beside the
// simulator, run as a child process on the unit's loopback address.
class FtpServerProcess
{
public:
    ~FtpServerProcess();

    // Starts the server on address:port (0 = a free port); an error text on failure.
    QString Start(const QString& address, int port);
    void Stop();
    int Port() const { return _port; }

    // The launcher script: $ZEL_FTP_SERVER_SCRIPT, else the one in the source tree.
    static QString Script();

private:
    QProcess _process;
    int _port = 0;
};
