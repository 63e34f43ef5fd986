// GoogleTest main for tests that need a Qt application: the offscreen
// platform, and settings written to a temporary folder instead of the
// user's own.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir configHome;
    if (!configHome.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZelTest");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
