#include "ftp_server_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

FtpServerProcess::~FtpServerProcess()
{
    Stop();
}

QString FtpServerProcess::Script()
{
    const QString fromEnvironment = qEnvironmentVariable("ZEL_FTP_SERVER_SCRIPT");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // An installed zelsim finds the script beside its share folder; the build
    // tree's program runs the one in the sources.
    if (QCoreApplication::instance()) {
        const QString installed = QDir(QCoreApplication::applicationDirPath())
                                      .absoluteFilePath(QStringLiteral(ZEL_FTP_SERVER_INSTALLED));
        if (QFileInfo::exists(installed))
            return QDir::cleanPath(installed);
    }
    return QStringLiteral(ZEL_FTP_SERVER_SCRIPT);
}

QString FtpServerProcess::Start(const Settings& settings)
{
    const QString script = Script();
    if (!QFileInfo::exists(script))
        return QStringLiteral("zelsim: FTP server script %1 not found").arg(script);
    QStringList arguments{script, QStringLiteral("--host"), settings.address,
                          QStringLiteral("--port"), QString::number(settings.port)};
    if (!settings.root.isEmpty())
        arguments << QStringLiteral("--root") << settings.root;
    arguments << settings.options;
    // The password goes through the environment, never on a command line
    // that other local users can read.
    if (!settings.password.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZEL_FTP_PASSWORD"), settings.password);
        _process.setProcessEnvironment(environment);
    }
    if (!settings.keepLog)
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's pyftpdlib belongs to the system interpreter.
    _process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!_process.waitForStarted(30000))
        return QStringLiteral("zelsim: cannot start the FTP server: %1")
            .arg(_process.errorString());
    const QString notStarted = QStringLiteral("zelsim: the FTP server on %1:%2 did not start")
                                   .arg(settings.address)
                                   .arg(settings.port);
    // The first line is the port it listens on.
    while (!_process.canReadLine()) {
        if (!_process.waitForReadyRead(30000)) {
            Stop();
            return notStarted;
        }
    }
    bool ok = false;
    _port = QString::fromLatin1(_process.readLine()).trimmed().toInt(&ok);
    if (!ok || _port <= 0 || _port > 65535) {
        _port = 0;
        Stop();
        return notStarted;
    }
    return {};
}

void FtpServerProcess::Stop()
{
    if (_process.state() == QProcess::NotRunning)
        return;
    _process.terminate(); // SIGTERM: the launcher removes the root it made
    if (!_process.waitForFinished(10000)) {
        _process.kill();
        _process.waitForFinished(10000);
    }
}

void FtpServerProcess::SetServing(bool serving)
{
    if (_process.state() == QProcess::Running)
        _process.write(serving ? "on\n" : "off\n");
}

QString FtpServerProcess::Log()
{
    _log += QString::fromLocal8Bit(_process.readAllStandardError());
    return _log;
}

bool FtpServerProcess::WaitForLog(const QString& text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The port line has been read: from here on only the log matters.
    _process.setReadChannel(QProcess::StandardError);
    while (!Log().contains(text)) {
        if (deadline.hasExpired() || _process.state() != QProcess::Running)
            return false;
        _process.waitForReadyRead(100);
    }
    return true;
}
