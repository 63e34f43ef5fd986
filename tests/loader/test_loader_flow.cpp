#include "flow_driver.h"
#include "free_ports.h"
#include "loader/form_connect.h"
#include "loader/form_main.h"
#include "loader/form_notices.h"
#include "loader/form_unpack.h"
#include "message_box.h"
#include "test_support.h"
#include "zel_ftp_server.h"
#include "zel_ports.h"

#include <QFile>
#include <QHostAddress>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <functional>
#include <memory>

using flow_driver::Outcome;
using loader::TFormMain;

namespace {

// ZEL's display port as the loader hears it: datagrams from 127.0.0.1 while
// the unit is up, none while it is down.
class DisplayPortStandIn
{
public:
    DisplayPortStandIn()
    {
        _timer.setInterval(100);
        QObject::connect(&_timer, &QTimer::timeout, [this] { Send(); });
        _timer.start();
    }
    void Send()
    {
        _socket.writeDatagram(QByteArray("$GRP\x01\x00\x10\x00", 8), QHostAddress::LocalHost,
                              ZelPort(kZelDisplayPort));
    }
    void SetUp(bool up) { up ? _timer.start() : _timer.stop(); }

private:
    QUdpSocket _socket;
    QTimer _timer;
};

} // namespace

// The interactive loader in-process, driven through its buttons: the
// simulated unit's FTP server and a display-port stand-in play ZEL.
class TestLoaderFlow : public QObject
{
    Q_OBJECT

    // What the test does at the power cycle and while the monitor is open.
    struct Script {
        bool restarts = true;        // ZEL goes down and comes back
        const char* newVersion = ""; // written to ZEL's version file at the restart; "" keeps it
        bool versionGone = false;    // ZEL's version file cannot be read after the restart
    };

    Outcome RunFlow(const Script& script)
    {
        Outcome outcome;
        ScopedPortOffset ports(FreePortOffset());
        ZelFtpServer server;
        if (!server.Started())
            return outcome;
        QTemporaryDir package;
        for (const auto& [name, bytes] : {std::pair{"LV00420.aac", QByteArray("LV00420")},
                                          std::pair{"part1.0ac", QByteArray(5000, 'a')}}) {
            QFile file(package.filePath(QString::fromLatin1(name)));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
        FtpSettings settings;
        settings.port = server.Port();
        DisplayPortStandIn zel;
        ScopedMessageBoxResponder boxes;
        TFormMain main({}, settings, package.path(), package.filePath("loader.ini"));
        main.SetVerifyPatience(0);
        main.FormUnpack().Timer1().stop();

        main.SetModalRunner([&](QDialog& dialog) {
            dialog.open();
            if (flow_driver::AnswerCommonWindow(main, dialog, outcome))
                return dialog.result();
            if (&dialog == static_cast<QDialog*>(&main.FormPowerCycle())) {
                if (script.restarts) {
                    zel.SetUp(false);
                    if (*script.newVersion)
                        server.Write("/hxt/Config/software_ver.txt",
                                     QByteArray("PRODUCT LV\nSOFTWARE ") + script.newVersion +
                                         "\n");
                    if (script.versionGone)
                        server.Remove("/hxt/Config/software_ver.txt");
                }
                flow_driver::Click(dialog, "ButtonOk");
            } else if (&dialog == static_cast<QDialog*>(&main.FormUnpack())) {
                loader::TFormUnpack& unpack = main.FormUnpack();
                // The monitor's ticks, one a second on the real clock.
                for (int tick = 0; tick < unpack.Maximum() && unpack.isVisible(); ++tick) {
                    // ZEL still up: its datagram of this second arrives first.
                    if (!script.restarts) {
                        zel.Send();
                        WaitUntil([&] { return unpack.Countdown() == unpack.kSilenceTicks; });
                    }
                    unpack.Timer1Timer();
                    outcome.powerCheckShown |= main.FormPowerCheck().isVisible();
                    if (tick == 20 && script.restarts) {
                        zel.SetUp(true); // back from unpacking
                        WaitUntil([&] { return !unpack.isVisible(); }, 30000);
                    }
                }
            }
            return dialog.result();
        });
        main.show();
        WaitUntil([&] { return main.Ended(); }, 120000);
        outcome.boxes = boxes.boxes();
        outcome.uploaded = server.Names("/");
        return outcome;
    }

private slots:
    void UpgradeEndsWithSuccessAndBothVersions()
    {
        Script script;
        script.newVersion = "4.20";
        const Outcome outcome = RunFlow(script);
        QCOMPARE(outcome.end, QStringLiteral("Success"));
        QCOMPARE(outcome.oldVersion, QStringLiteral("4.12"));
        QCOMPARE(outcome.newVersion, QStringLiteral("4.20"));
        QCOMPARE(outcome.uploaded, (QStringList{"LV00420ok", "PART1ok"}));
        QVERIFY(!outcome.powerCheckShown);
        QVERIFY(outcome.boxes.empty());
    }

    void UnchangedVersionSaysSo()
    {
        const Outcome outcome = RunFlow({});
        QCOMPARE(outcome.end, QStringLiteral("Version Number Unchanged!"));
        QCOMPARE(outcome.oldVersion, QStringLiteral("4.12"));
        QCOMPARE(outcome.newVersion, QStringLiteral("4.12"));
    }

    void NoPowerCycleAsksForItThenTimesOut()
    {
        Script script;
        script.restarts = false;
        const Outcome outcome = RunFlow(script);
        QVERIFY(outcome.powerCheckShown);
        QCOMPARE(outcome.end, QStringLiteral("Unpack Timeout"));
    }

    // Never "Success" without the new version read.
    void AnUnreadableNewVersionIsNoSuccess()
    {
        Script script;
        script.versionGone = true;
        const Outcome outcome = RunFlow(script);
        QVERIFY(outcome.end.isEmpty());
        QCOMPARE(outcome.boxes.size(), size_t(1));
        QVERIFY(outcome.boxes.front().text.contains(QStringLiteral("could not be verified")));
    }
};

QTEST_MAIN(TestLoaderFlow)
#include "test_loader_flow.moc"
