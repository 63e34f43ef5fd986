#include "loader/form_notices.h"
#include "loader/form_unpack.h"
#include "message_box.h"

#include <QTimer>
#include <QtTest>

#include <string>

using loader::TFormPowerCheck;
using loader::TFormSystemLed;
using loader::TFormUnpack;

namespace {

constexpr std::uint32_t kTarget = 0x0A000005;
constexpr std::uint32_t kOther = 0x0A000006;

} // namespace

// The unpack monitor, driven by its ticks and by datagrams handed to it as
// the monitor socket would (the real timer is stopped).
class TestUnpackMonitor : public QObject
{
    Q_OBJECT

    struct Monitor {
        Monitor()
        {
            unpack.Timer1().stop();
            unpack.SetTarget(kTarget);
        }
        ~Monitor()
        {
            if (unpack.isVisible())
                unpack.done(QDialog::Rejected);
        }
        void Datagram(std::uint32_t source, const std::string& bytes = "$GRP\x01\x02")
        {
            unpack.DatagramFrom(reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()), source);
        }
        void Ticks(int count)
        {
            for (int i = 0; i < count; ++i)
                unpack.Timer1Timer();
        }
        void Open()
        {
            unpack.open();
            QVERIFY(unpack.isVisible());
        }
        TFormSystemLed systemLed;
        TFormPowerCheck powerCheck;
        TFormUnpack unpack{systemLed, powerCheck};
    };

private slots:
    void DatagramsThatDoNotCountChangeNothing()
    {
        Monitor m;
        m.Datagram(kTarget, "$GRP");
        m.Datagram(kTarget, "HELLO");
        m.Datagram(kOther);
        QVERIFY(!m.unpack.Heard());
        m.Open();
        QVERIFY(m.unpack.Armed()); // not heard after the upload: taken to be down
        m.Datagram(kOther);
        m.Datagram(kTarget, "$MSG");
        QVERIFY(m.unpack.isVisible());
        QVERIFY(!m.unpack.Done());
    }

    void NeverHeardTheFirstDatagramEndsWithOk()
    {
        Monitor m;
        m.Open();
        m.Ticks(3);
        m.Datagram(kTarget);
        QVERIFY(m.unpack.Done());
        QVERIFY(!m.unpack.isVisible());
        QCOMPARE(m.unpack.result(), int(QDialog::Accepted));
        QCOMPARE(m.unpack.Progress(), m.unpack.Maximum() - 2);
    }

    void SilenceWhileVisibleArmsShowsTheLightThenTheReturnEndsIt()
    {
        Monitor m;
        m.Datagram(kTarget); // ZEL still up after the upload
        m.Open();
        QVERIFY(!m.unpack.Armed());
        m.Ticks(9);
        QVERIFY(!m.unpack.Armed());
        QVERIFY(!m.systemLed.isVisible());
        m.Ticks(1); // the tick that arms also shows the light window
        QVERIFY(m.unpack.Armed());
        QVERIFY(m.systemLed.isVisible());
        m.Ticks(15);
        QVERIFY(m.systemLed.isVisible());
        m.Ticks(1);
        QVERIFY(!m.systemLed.isVisible());
        m.Datagram(kTarget);
        QCOMPARE(m.unpack.result(), int(QDialog::Accepted));
        QCOMPARE(m.unpack.Progress(), 298);
    }

    // ZEL still sending and never going silent: "ZEL Shutdown NOT detected!"
    // at 30, the end (Abort) at the bar's maximum.
    void NoPowerCycleAsksForItAndTimesOut_data()
    {
        QTest::addColumn<bool>("kz");
        QTest::addColumn<int>("maximum");
        QTest::newRow("five minutes") << false << 300;
        QTest::newRow("KZ package") << true << 120;
    }
    void NoPowerCycleAsksForItAndTimesOut()
    {
        QFETCH(bool, kz);
        QFETCH(int, maximum);
        Monitor m;
        m.unpack.SetKz(kz);
        QCOMPARE(m.unpack.Maximum(), maximum);
        m.Datagram(kTarget);
        m.Open();
        for (int tick = 1; tick < 30; ++tick) {
            m.Datagram(kTarget);
            m.Ticks(1);
        }
        QVERIFY(!m.powerCheck.isVisible());
        m.Ticks(1);
        QVERIFY(m.powerCheck.isVisible());
        QCOMPARE(m.powerCheck.windowTitle(), QStringLiteral("ZEL Shutdown NOT detected!"));
        for (int tick = 31; tick < maximum; ++tick) {
            m.Datagram(kTarget);
            m.Ticks(1);
        }
        QVERIFY(m.unpack.isVisible());
        m.Ticks(1);
        QVERIFY(!m.unpack.isVisible());
        QCOMPARE(m.unpack.result(), 3);
        QVERIFY(!m.powerCheck.isVisible()); // hidden with the monitor
    }

    // Silence before the power cycle (the monitor hidden) arms it; ZEL's
    // next datagram while it is hidden disarms it again, so that the monitor
    // does not take ZEL's still running system for its return.
    void ADatagramWhileHiddenDisarms()
    {
        Monitor m;
        m.Datagram(kTarget);
        m.Ticks(10);
        QVERIFY(m.unpack.Armed());
        m.Datagram(kTarget);
        QVERIFY(!m.unpack.Armed());
        m.Open();
        m.Datagram(kTarget);
        QVERIFY(m.unpack.isVisible());
        QVERIFY(!m.unpack.Done());
    }

    void ExitAsksAndNoKeepsMonitoring()
    {
        Monitor m;
        m.Open();
        ScopedMessageBoxResponder boxes;
        boxes.QueueAnswer(kIdNo);
        m.unpack.reject();
        QVERIFY(m.unpack.isVisible());
        boxes.QueueAnswer(kIdYes);
        m.unpack.reject();
        QVERIFY(!m.unpack.isVisible());
        QCOMPARE(m.unpack.result(), int(QDialog::Rejected));
        QCOMPARE(boxes.boxes().size(), size_t(2));
        QCOMPARE(boxes.boxes().front().caption, QStringLiteral("Confirm Exit"));
        QCOMPARE(boxes.boxes().front().defaultButton, 2);
    }
};

QTEST_MAIN(TestUnpackMonitor)
#include "test_unpack_monitor.moc"
