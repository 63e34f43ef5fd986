#pragma once

#include <QString>

class QSettings;

// How the tool logs in to ZEL's FTP server. User and password come from the
// tool's settings (QSettings "Ostrevik"/"ZelConfig", group "FTP", keys "User",
// "Password", "Passive"); their defaults are the unit's own. The password is
// only ever handed to the FTP client: never logged, shown or written back.
struct FtpSettings {
    QString user = QStringLiteral("upgrade");
    QString password = QStringLiteral("Vorlimpa");
    unsigned short port = 21; // ZEL_FTP_PORT, for tests and side-by-side runs
    bool passive = false;     // ZEL's server is used in active mode
};

// The settings of the given application, with the port from ZEL_FTP_PORT.
FtpSettings LoadFtpSettings(const QString& application = QStringLiteral("ZelConfig"));
// The same from a given settings store and port text (tests).
FtpSettings LoadFtpSettings(QSettings& settings, const QByteArray& portText);
// A port number 1..65535; anything else gives the default 21.
unsigned short FtpPortFromText(const QByteArray& text);
