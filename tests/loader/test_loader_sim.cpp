/*
 * Each test sets SimOptions, starts a ZelSimulator on free ports, writes a two-file package into a
 * temporary folder and runs TFormMain. A modal runner answers every dialog. The common windows go
 * to flow_driver, and the power-cycle window is confirmed. The unpack monitor is either left to
 * its own clock or ticked by hand. The slots compare the collected Outcome: final caption, both
 * versions, whether the power check showed, and the message boxes.
 */
#include "flow_driver.h"
#include "free_ports.h"
#include "loader/form_connect.h"
#include "loader/form_main.h"
#include "loader/form_notices.h"
#include "loader/form_unpack.h"
#include "message_box.h"
#include "simulator.h"
#include "test_support.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using flow_driver::Outcome;
using loader::TFormMain;
using Power = SimUnit::Power;

// The interactive loader in-process, driven through its buttons, against a
// simulated unit that really performs the upgrade (--ftp --fast).
class TestLoaderSim : public QObject
{
    Q_OBJECT

    enum class Monitor {
        Clock, // the monitor's own one-second timer
        Hung,  // ticks driven by the test once the unit hangs after its self-test
        Up,    // ticks driven by the test, never ten without a datagram of the running unit
    };

    Outcome RunFlow(const std::function<void(SimOptions&)>& configure, Monitor monitor)
    {
        Outcome outcome;
        ScopedPortOffset ports(FreePortOffset());
        SimOptions options;
        options.quiet = true;
        options.fast = true;
        options.ftp = true;
        options.ftpPort = 0;
        options.portOffset = ports.offset();
        options.displayGroups = {1, 99};
        options.autoPowerCycle = 2;
        // configure runs after the shared defaults, so each test only sets the fields it changes.
        configure(options);
        ZelSimulator simulator(options);
        const QString error = simulator.Start(true);
        if (!error.isEmpty()) {
            qWarning("%s", qPrintable(error));
            // Without a running simulator the empty Outcome is returned, and the slot's
            // comparisons fail.
            return outcome;
        }
        // Only unit 0 is driven; its power state tells the Hung monitor when to start ticking.
        SimUnit& unit = simulator.Unit(0);

        QTemporaryDir package;
        // An identification file whose text matches its name and one 20000-byte part make up the
        // package.
        for (const auto& [name, bytes] : {std::pair{"LV00420.aac", QByteArray("LV00420")},
                                          std::pair{"core.0ac", QByteArray(20000, 'c')}}) {
            QFile file(package.filePath(QString::fromLatin1(name)));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
        FtpSettings settings;
        // The port is read back from the simulator, since options.ftpPort was left 0.
        settings.port = static_cast<unsigned short>(simulator.FtpPort(0));
        ScopedMessageBoxResponder boxes;
        TFormMain main({}, settings, package.path(), package.filePath("loader.ini"));
        main.SetVerifyPatience(90000);

        // Replaces the loader's modal loop: each dialog is opened, answered, and its result
        // returned to the loader.
        main.SetModalRunner([&](QDialog& dialog) {
            dialog.open();
            if (flow_driver::AnswerCommonWindow(main, dialog, outcome))
                return dialog.result();
            if (&dialog == static_cast<QDialog*>(&main.FormPowerCycle())) {
                flow_driver::Click(dialog, "ButtonOk");
            } else if (&dialog == static_cast<QDialog*>(&main.FormUnpack())) {
                loader::TFormUnpack& unpack = main.FormUnpack();
                if (monitor == Monitor::Clock) {
                    // The monitor's own timer ticks; the test only waits for the window to close.
                    WaitUntil([&] { return !unpack.isVisible(); }, 120000);
                } else {
                    // Stopped so that only the test's Timer1Timer calls advance the monitor.
                    unpack.Timer1().stop();
                    // A hung unit is waited for first, so every tick the test then drives falls
                    // within the hang.
                    if (monitor == Monitor::Hung)
                        WaitUntil([&] { return unit.PowerState() == Power::Hung; }, 60000);
                    while (unpack.isVisible()) {
                        // The running unit is heard before its silence could count.
                        if (monitor == Monitor::Up && unpack.Countdown() == 1)
                            WaitUntil([&] { return unpack.Countdown() == unpack.kSilenceTicks; });
                        unpack.Timer1Timer();
                        // Stays true once the power check window has been seen after any tick.
                        outcome.powerCheckShown |= main.FormPowerCheck().isVisible();
                    }
                }
            }
            return dialog.result();
        });
        main.show();
        WaitUntil([&] { return main.Ended(); }, 240000);
        outcome.boxes = boxes.boxes();
        return outcome;
    }

private slots:
    void UpgradeEndsWithSuccessAndBothVersions()
    {
        const Outcome outcome = RunFlow([](SimOptions&) {}, Monitor::Clock);
        QCOMPARE(outcome.end, QStringLiteral("Success"));
        QCOMPARE(outcome.oldVersion, QStringLiteral("4.12"));
        QCOMPARE(outcome.newVersion, QStringLiteral("4.20"));
        QVERIFY(outcome.boxes.empty());
    }

    void UnpackFailsKeepsTheVersion()
    {
        const Outcome outcome =
            RunFlow([](SimOptions& o) { o.unpackFails = true; }, Monitor::Clock);
        // A failed unpack leaves 4.12 on the unit, which the loader reports as unchanged.
        QCOMPARE(outcome.end, QStringLiteral("Version Number Unchanged!"));
        QCOMPARE(outcome.newVersion, QStringLiteral("4.12"));
    }

    void UnpackHangsTimesOut()
    {
        const Outcome outcome = RunFlow([](SimOptions& o) { o.unpackHangs = true; }, Monitor::Hung);
        QCOMPARE(outcome.end, QStringLiteral("Unpack Timeout"));
    }

    void NoPowerCycleIsNoticed()
    {
        // With autoPowerCycle at -1 the unit is not power-cycled, so the power check must show and
        // the monitor time out.
        const Outcome outcome = RunFlow([](SimOptions& o) { o.autoPowerCycle = -1; }, Monitor::Up);
        QVERIFY(outcome.powerCheckShown);
        QCOMPARE(outcome.end, QStringLiteral("Unpack Timeout"));
    }

    // FTP comes back after the display port: "Success" only once the new
    // version was read.
    void LateFtpIsWaitedFor()
    {
        const Outcome outcome = RunFlow([](SimOptions& o) { o.ftpLate = 8; }, Monitor::Clock);
        QCOMPARE(outcome.end, QStringLiteral("Success"));
        QCOMPARE(outcome.newVersion, QStringLiteral("4.20"));
    }
};

QTEST_MAIN(TestLoaderSim)
#include "test_loader_sim.moc"
