#include "ftp_server_process.h"

#include <QFileInfo>

FtpServerProcess::~FtpServerProcess()
{
    Stop();
}

QString FtpServerProcess::Script()
{
    const QString fromEnvironment = qEnvironmentVariable("ZEL_FTP_SERVER_SCRIPT");
    return fromEnvironment.isEmpty() ? QStringLiteral(ZEL_FTP_SERVER_SCRIPT) : fromEnvironment;
}

QString FtpServerProcess::Start(const QString& address, int port)
{
    const QString script = Script();
    if (!QFileInfo::exists(script))
        return QStringLiteral("zelsim: FTP server script %1 not found").arg(script);
    // Debian's pyftpdlib belongs to the system interpreter.
    _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _process.start(QStringLiteral("/usr/bin/python3"),
                   {script, "--host", address, "--port", QString::number(port)});
    if (!_process.waitForStarted(10000))
        return QStringLiteral("zelsim: cannot start the FTP server: %1").arg(_process.errorString());
    // The first line is the port it listens on.
    while (!_process.canReadLine()) {
        if (!_process.waitForReadyRead(15000)) {
            Stop();
            return QStringLiteral("zelsim: the FTP server on %1:%2 did not start").arg(address).arg(port);
        }
    }
    bool ok = false;
    _port = QString::fromLatin1(_process.readLine()).trimmed().toInt(&ok);
    if (!ok || _port <= 0) {
        Stop();
        return QStringLiteral("zelsim: the FTP server on %1:%2 did not start").arg(address).arg(port);
    }
    return {};
}

void FtpServerProcess::Stop()
{
    if (_process.state() == QProcess::NotRunning)
        return;
    _process.terminate();  // SIGTERM: the launcher removes the root it made
    if (!_process.waitForFinished(5000)) {
        _process.kill();
        _process.waitForFinished(2000);
    }
}
