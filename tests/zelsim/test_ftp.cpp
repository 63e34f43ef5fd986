/*
 * Starts two simulated units with FTP enabled. For each unit, the test logs in on that unit's own
 * address and FTP port. It downloads sys_mode.txt into a temporary folder and checks that the file
 * is not empty. It then lists /hxt/Config/ and looks for selected_config.txt among the names.
 */
#include "ftp_client.h"
#include "sim_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

// Each simulated unit serves its configuration tree on its own address.
TEST(SimFtp, EachUnitServesItsConfigurationFiles)
{
    SimOptions options;
    options.quiet = true;
    options.count = 2;
    options.ftp = true;
    // With ftpPort 0 in the options, the port to connect to is read back per unit through
    // FtpPort(i).
    options.ftpPort = 0;
    options.portOffset = FreePortOffset();
    ZelSimulator simulator(options);
    ASSERT_EQ(simulator.Start(), "");
    QTemporaryDir folder;
    for (int i = 0; i < 2; ++i) {
        FtpClient client;
        const auto address = simulator.Unit(i).Address().toString().toStdString();
        ASSERT_TRUE(client
                        .Connect(address, static_cast<unsigned short>(simulator.FtpPort(i)),
                                 "upgrade", "Vorlimpa")
                        .Ok());
        const std::string local = folder.filePath(QString("sys_mode%1.txt").arg(i)).toStdString();
        ASSERT_TRUE(client.Download("/hxt/Config/sys_mode.txt", local).Ok());
        std::ifstream in(local);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_FALSE(text.str().empty());
        std::vector<std::string> names;
        ASSERT_TRUE(client.ListNames("/hxt/Config/", names).Ok());
        // Two full walks of FdirWalkSteps seconds each, sampled at the middle of every second.
        EXPECT_NE(std::find(names.begin(), names.end(), "selected_config.txt"), names.end());
    }
}
