/*
 * Checks how LoadFtpSettings combines a QSettings store with port text from the environment, and
 * how FtpPortFromText parses that text. Each test uses an INI file in its own temporary folder, so
 * stored values never carry over from one test to another.
 */
#include "wizard/ftp_settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FtpSettings, DefaultsAreTheUnitsLoginAndPort21)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath("ZelConfig.ini"), QSettings::IniFormat);
    // An empty byte array means there is no port text, so port 21 and the built-in login apply.
    const FtpSettings loaded = LoadFtpSettings(settings, QByteArray());
    EXPECT_EQ(loaded.user, QStringLiteral("upgrade"));
    EXPECT_EQ(loaded.password, QStringLiteral("Vorlimpa"));
    EXPECT_EQ(loaded.port, 21);
    EXPECT_FALSE(loaded.passive);
    // Reading never writes anything back (the password least of all).
    settings.sync();
    EXPECT_TRUE(settings.allKeys().isEmpty());
}

TEST(FtpSettings, StoredLoginAndPortFromTheEnvironment)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath("ZelConfig.ini"), QSettings::IniFormat);
    settings.setValue("FTP/User", "service");
    settings.setValue("FTP/Password", "s3cret");
    settings.setValue("FTP/Passive", true);
    // Here the port comes only from the second argument, while user, password and passive come
    // from the FTP group of the store.
    const FtpSettings loaded = LoadFtpSettings(settings, "2121");
    EXPECT_EQ(loaded.user, QStringLiteral("service"));
    EXPECT_EQ(loaded.password, QStringLiteral("s3cret"));
    EXPECT_EQ(loaded.port, 2121);
    EXPECT_TRUE(loaded.passive);
}

TEST(FtpSettings, PortTextOutsideOneTo65535GivesTheDefault)
{
    struct Case {
        const char* text;
        unsigned short port;
    };
    // Surrounding spaces are accepted. Zero, 65536, negatives and trailing letters all fall back
    // to 21 instead of being truncated or wrapped.
    const Case cases[] = {{"", 21},   {"2121", 2121},   {" 2121 ", 2121},
                          {"0", 21},  {"65535", 65535}, {"65536", 21},
                          {"-5", 21}, {"21x", 21},      {"abc", 21}};
    for (const Case& c : cases)
        EXPECT_EQ(FtpPortFromText(c.text), c.port) << c.text;
}

} // namespace
