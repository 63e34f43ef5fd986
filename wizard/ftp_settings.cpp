/*
 * Reads the FTP login from a QSettings group named FTP, keeping each field's default when its key
 * is absent.
 */
#include "ftp_settings.h"

#include <QSettings>

unsigned short FtpPortFromText(const QByteArray& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // For example, " 2121 " gives 2121, while "0", "70000" or "abc" give 21.
    return ok && port > 0 && port <= 65535 ? static_cast<unsigned short>(port) : 21;
}

FtpSettings LoadFtpSettings(QSettings& settings, const QByteArray& portText)
{
    FtpSettings result;
    settings.beginGroup(QStringLiteral("FTP"));
    result.user = settings.value(QStringLiteral("User"), result.user).toString();
    result.password = settings.value(QStringLiteral("Password"), result.password).toString();
    result.passive = settings.value(QStringLiteral("Passive"), result.passive).toBool();
    settings.endGroup();
    // The port never comes from the settings store.
    result.port = FtpPortFromText(portText);
    return result;
}

FtpSettings LoadFtpSettings(const QString& application)
{
    QSettings settings(QStringLiteral("Ostrevik"), application);
    return LoadFtpSettings(settings, qgetenv("ZEL_FTP_PORT"));
}
