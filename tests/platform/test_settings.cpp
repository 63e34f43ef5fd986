/*
 * Checks that WindowSettings keeps each window's values in a group named after the window, inside
 * "YEV" of the application's settings file under XDG_CONFIG_HOME. It also checks that the typed
 * reads give the caller's default when a value is missing or cannot be converted, and that the
 * version constants follow the project version numbers.
 */
#include "settings.h"
#include "version.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(Settings, WindowValuesLiveUnderTheirGroupInTheTestConfigFolder)
{
    {
        WindowSettings main("FormMain");
        main.setValue("Left", 120);
        main.setValue("ZelAddress", "127.0.0.2");
    }
    QSettings raw("Ostrevik", "Zelvy");
    EXPECT_EQ(raw.value("YEV/FormMain/Left").toInt(), 120);
    EXPECT_EQ(raw.value("YEV/FormMain/ZelAddress").toString(), "127.0.0.2");
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(configHome.isEmpty());
    EXPECT_TRUE(
        QFileInfo(raw.fileName()).absoluteFilePath().startsWith(QDir(configHome).absolutePath()))
        << raw.fileName().toStdString();

    // Another window's group does not see these values.
    WindowSettings other("FormFaults");
    EXPECT_FALSE(other.contains("Left"));
}

TEST(Settings, TypedReadsFallBackOnMissingOrUnreadableValues)
{
    WindowSettings s("FormTyped");
    s.setValue("Width", "wide");
    s.setValue("Count", 7);
    s.setValue("Shown", "true");
    s.setValue("Scale", "1.5");
    EXPECT_EQ(s.ReadInteger("Width", 640), 640);
    EXPECT_EQ(s.ReadInteger("Count", 0), 7);
    EXPECT_EQ(s.ReadInteger("Missing", -1), -1);
    EXPECT_TRUE(s.ReadBool("Shown", false));
    // A stored 7 reads as true, while the unconvertible "wide" gives the default, false.
    EXPECT_TRUE(s.ReadBool("Count", false));
    EXPECT_FALSE(s.ReadBool("Width", false));
    EXPECT_DOUBLE_EQ(s.ReadFloat("Scale", 0), 1.5);
    EXPECT_EQ(s.ReadString("Missing", "Default"), "Default");
}

TEST(Version, ValuesComeFromTheProjectVersion)
{
    const std::string product = kProductVersion;
    EXPECT_EQ(product, std::to_string(ZEL_VERSION_MAJOR) + "." + std::to_string(ZEL_VERSION_MINOR) +
                           "." + std::to_string(ZEL_VERSION_PATCH));
    // rfind with start position 0 only matches at the beginning, so this is a starts-with test:
    // kFileVersion must begin with the product version.
    EXPECT_EQ(std::string(kFileVersion).rfind(product, 0), 0u);
    EXPECT_STREQ(kCompanyName, "Ostrevik");
}
