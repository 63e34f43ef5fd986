// The removable-media logging dialog against a simulated ZEL in-process:
// Start and Stop reach ZEL and its state comes back through Groups 8 and
// 10; the buttons hold for five Group 10 updates after a press; Ok and
// Apply keep ZEL logging or idle as it is; a file name ZEL cannot take is
// refused with nothing sent.
#include "tests/viewer/views/sim_viewer_fixture.h"

#include "dialog_windows.h"
#include "form_scsi_logging.h"
#include "record_access.h"
#include "window_names.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class MediaLoggingTest : public SimViewerFixture<::testing::Test>
{
protected:
    void Configure(SimOptions& o) override
    {
        o.mediaFullAfterKBytes = fullAfterKBytes;
        o.mediaWriteError = writeError;
        // The dialogs are start-up windows of the main window made next.
        RegisterDialogWindows(registry);
    }

    // Connected, with ZEL's Message 53 shown, the dialog open.
    TFormScsiLogging* Open()
    {
        if (!Connect())
            return nullptr;
        auto* dialog =
            context.windows.Find<TFormScsiLogging>(QString::fromLatin1(kFormScsiLogging));
        if (!dialog || !Run([&] { return dialog->filename->text() == "default"; }))
            return nullptr;
        dialog->show();
        return dialog;
    }

    int Commands(int number) const
    {
        int count = 0;
        for (const auto& c : unit->Commands())
            count += c.number == number && c.code == 1;
        return count;
    }

    bool Logging() const { return (unit->StatusA() & SimUnit::kLoggingEnabled) != 0; }

    double fullAfterKBytes = -1;
    bool writeError = false;
};

class MediaFullTest : public MediaLoggingTest
{
protected:
    MediaFullTest() { fullAfterKBytes = 60; }
};

class MediaWriteErrorTest : public MediaLoggingTest
{
protected:
    MediaWriteErrorTest() { writeError = true; }
};

} // namespace

TEST_F(MediaLoggingTest, StartWritesWithKBytesRisingStopIdlesAndApplyKeepsTheState)
{
    TFormScsiLogging* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->LoggingStatus->text(), "Idle");
    EXPECT_TRUE(dialog->startLogging->isEnabled());
    EXPECT_FALSE(dialog->stopLogging->isEnabled());

    dialog->startLogging->click();
    EXPECT_FALSE(dialog->startLogging->isEnabled());
    EXPECT_TRUE(dialog->stopLogging->isEnabled());
    ASSERT_TRUE(Run([&] { return dialog->LoggingStatus->text() == "Writing"; }));
    const qulonglong logged = dialog->bytesLogged->text().toULongLong();
    ASSERT_TRUE(Run([&] { return dialog->bytesLogged->text().toULongLong() > logged; }))
        << "KBytes Logged rises";
    EXPECT_GT(dialog->bytesRemaining->text().toULongLong(), 0u);
    EXPECT_TRUE(dialog->timeRemaining->text().contains(':'))
        << dialog->timeRemaining->text().toStdString();

    // Apply while ZEL logs sends "keep logging"; while idle, "stay idle".
    ASSERT_TRUE(Run([&] { return dialog->BusyCountdown() == 0; }));
    const int sent = Commands(53);
    dialog->buttonApply->click();
    ASSERT_TRUE(Run([&] { return Commands(53) == sent + 1; }));
    EXPECT_TRUE(Logging());
    EXPECT_TRUE(dialog->stopLogging->isEnabled());

    dialog->stopLogging->click();
    ASSERT_TRUE(Run([&] { return dialog->LoggingStatus->text() == "Idle"; }));
    EXPECT_FALSE(Logging());
    ASSERT_TRUE(Run([&] { return dialog->BusyCountdown() == 0; }));
    dialog->buttonApply->click();
    ASSERT_TRUE(Run([&] { return Commands(53) == sent + 3; }));
    EXPECT_FALSE(Logging());
    EXPECT_TRUE(dialog->startLogging->isEnabled());
}

TEST_F(MediaFullTest, AFullMediumShowsDeviceFull)
{
    TFormScsiLogging* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->startLogging->click();
    ASSERT_TRUE(Run([&] { return dialog->LoggingStatus->text() == "Device Full"; }));
    ASSERT_TRUE(Run([&] { return dialog->bytesRemaining->text() == "0"; }));
    EXPECT_EQ(dialog->bytesLogged->text(), "60");
    // ZEL stopped by itself: once the hold is over Start is offered again.
    EXPECT_TRUE(Run([&] { return dialog->startLogging->isEnabled(); }));
}

TEST_F(MediaWriteErrorTest, ButtonsHoldForFiveGroup10UpdatesAfterAPress)
{
    // ZEL never logs here, so every Group 10 says "not logging".
    TFormScsiLogging* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->startLogging->click();
    EXPECT_EQ(dialog->BusyCountdown(), TFormScsiLogging::kBusyUpdates);
    bool held = true;
    ASSERT_TRUE(Run([&] {
        held = held && dialog->stopLogging->isEnabled() && !dialog->startLogging->isEnabled();
        return dialog->BusyCountdown() == 0;
    }));
    EXPECT_TRUE(held) << "the buttons stayed as pressed for five updates";
    EXPECT_TRUE(dialog->stopLogging->isEnabled());
    ASSERT_TRUE(Run([&] { return dialog->startLogging->isEnabled(); }))
        << "the sixth update sets them from the group";
    EXPECT_FALSE(dialog->stopLogging->isEnabled());
    EXPECT_EQ(dialog->LoggingStatus->text(), "Write Error");
}

TEST_F(MediaLoggingTest, FileNamesZelCannotTakeAreRefusedAndNothingIsSent)
{
    TFormScsiLogging* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        QString name;
        bool sent;
    };
    const Case cases[] = {
        {QString(40, 'a'), false}, // longer than the field
        {QStringLiteral("../survey"), false},
        {QStringLiteral("runs/survey"), false},
        {QStringLiteral("survey..1"), false},
        {QString(), false},
        {QStringLiteral("survey 1"), false},
        {QString(32, 'b'), true},
        {QStringLiteral("Survey_2026-12.a"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const int sent = Commands(53);
        boxes.clear();
        dialog->filename->setText(c.name);
        dialog->buttonApply->click();
        if (c.sent) {
            ASSERT_TRUE(Run([&] { return Commands(53) == sent + 1; }));
            EXPECT_EQ(
                QString::fromStdString(Field(*unit->Setting(53), "File Name Base")->GetString()),
                c.name);
            EXPECT_TRUE(boxes.boxes().empty());
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_TRUE(boxes.boxes()[0].text.startsWith("Log file name not valid!"));
            Run([] { return false; }, 3);
            EXPECT_EQ(Commands(53), sent);
        }
    }
}
