// The Ethernet logging dialogs and their recorders against a simulated ZEL
// in-process: a recording of each data port is what ZEL sent in that session
// (its session log, or the start of it when the viewer stopped first); ZEL
// dropping the connection ends the session with every byte kept; a refused
// port leaves the old file; by UDP only the chosen ZEL's datagrams are kept;
// what the dialogs send (the count is what is written, an unknown rate is
// sent back unchanged, one tab does not touch the other), and the "Confirm
// Action" question.
#include "../views/sim_viewer_fixture.h"
#include "data_port_groups.h"
#include "data_ports.h"
#include "dialog_windows.h"
#include "file_dialog.h"
#include "form_disk_logging.h"
#include "form_display_port.h"
#include "form_ethernet_logging.h"
#include "radio_group.h"
#include "record_access.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// An unreadable file gives marker text, so it never equals real recorded bytes.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Reads Number_of_groups_for_data items in list order. The reference dynamic_cast throws
// std::bad_cast if the message is not a data-port group selection.
std::vector<unsigned short> SentGroups(const CMessage_base* message)
{
    const auto& selection = dynamic_cast<const CData_port_groups&>(*message);
    std::vector<unsigned short> groups;
    for (int i = 0; i < selection.Number_of_groups_for_data.Get(); ++i)
        groups.push_back(selection.Data_port_groups.Get_item(i).Get());
    return groups;
}

// The counts are set before the items, so every Get_item index is below the count. Tests call this
// on the unit's stored settings before Connect, so the viewer reads them as ZEL's own.
void SetSelection(CMessage_base* message, const std::vector<unsigned short>& groups, int rate)
{
    auto& selection = dynamic_cast<CData_port_groups&>(*message);
    selection.Set_counts(static_cast<unsigned>(groups.size()));
    for (size_t i = 0; i < groups.size(); ++i)
        selection.Data_port_groups.Get_item(static_cast<int>(i)).Set(groups[i]);
    selection.Data_port_output_rate.Set(static_cast<unsigned short>(rate));
}

// Configure points the unit's session logs at logs, lets a subclass adjust the options through
// Scenario, then registers the dialog windows. Recordings go to files, a separate folder.
class EthernetLoggingTest : public SimViewerFixture<::testing::Test>
{
protected:
    void Configure(SimOptions& sim) override
    {
        sim.dataLogDir = logs.path();
        Scenario(sim);
        RegisterDialogWindows(registry);
    }
    // Empty by default. The subclasses below each set one unit option here.
    virtual void Scenario(SimOptions&) {}

    TFormEthernetLogging* RealTime()
    {
        return context.windows.Find<TFormEthernetLogging>(kFormEthernetLogging);
    }
    TFormEthernetLogging2* Logging()
    {
        return context.windows.Find<TFormEthernetLogging2>(kFormEthernetLogging2);
    }
    QString Path(const char* name) const { return files.filePath(QLatin1String(name)); }

    // The unit runs until the recorder has its share of the session.
    bool RecordFor(TFormDiskLogging* recorder, double seconds)
    {
        // steps counts Run's polls. The condition needs more than seconds / 0.2 polls and at least
        // one new byte, e.g. seconds 3 needs 16 polls. The recorder's count is read at the start,
        // so bytes from an earlier session do not count.
        const std::uint64_t start = recorder->BytesLogged();
        int steps = 0;
        return Run([&] { return ++steps > seconds / 0.2 && recorder->BytesLogged() > start; });
    }

    QTemporaryDir logs;
    QTemporaryDir files;
};

TEST_F(EthernetLoggingTest, EachPortIsRecordedAsZelSentIt)
{
    ASSERT_TRUE(Connect());
    // For each case: tab 0 or 1 of the real-time dialog, or -1 for the logging-port dialog, each
    // paired with the unit's data port expected to feed it.
    struct Case {
        int zelPort;
        int tab; // -1: the logging port's dialog
    } const cases[] = {{5602, 0}, {5606, 1}, {5603, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zelPort);
        // Each case records into its own file.
        const QString path = Path(c.tab == 0 ? "rt1.bin" : c.tab == 1 ? "rt2.bin" : "log.bin");
        TFormDiskLogging* recorder = nullptr;
        if (c.tab >= 0) {
            TFormEthernetLogging* dialog = RealTime();
            dialog->show();
            dialog->SelectTab(c.tab);
            dialog->filename->setText(path);
            dialog->StartLoggingClick();
            recorder = dialog->Recorder(c.tab);
            // By default the real-time tabs record by TCP.
            EXPECT_FALSE(recorder->DatagramMode());
        } else {
            TFormEthernetLogging2* dialog = Logging();
            dialog->show();
            dialog->filename->setText(path);
            dialog->StartLoggingClick();
            recorder = dialog->Recorder();
        }
        // The recorder window shows once recording begins.
        ASSERT_TRUE(WaitUntil([&] { return recorder->isVisible(); }));
        // The dialog may close: the recording goes on.
        recorder->parentWidget()->hide();
        ASSERT_TRUE(RecordFor(recorder, 3));
        recorder->StopRecording();
        const QByteArray recorded = FileBytes(path);
        // The file is compared with session 1 of that port's log. startsWith allows the viewer to
        // stop before the end of what ZEL sent.
        const QByteArray sent = FileBytes(unit->DataPort(c.zelPort)->SessionLogPath(1));
        ASSERT_FALSE(recorded.isEmpty());
        EXPECT_TRUE(sent.startsWith(recorded)) << recorded.size() << " of " << sent.size();
    }
}

TEST_F(EthernetLoggingTest, AppendTwiceGivesTheSessionsInOrder)
{
    ASSERT_TRUE(Connect());
    TFormEthernetLogging2* dialog = Logging();
    dialog->show();
    // The file's size after session 1, used to split the combined file into its two sessions.
    qsizetype firstPart = 0;
    for (int session = 1; session <= 2; ++session) {
        dialog->filename->setText(Path("twice.bin"));
        dialog->StartLoggingClick();
        TFormDiskLogging* recorder = dialog->Recorder();
        ASSERT_TRUE(WaitUntil([&] { return recorder->isVisible(); }));
        ASSERT_TRUE(RecordFor(recorder, 1));
        dialog->StopLoggingClick();
        // Let ZEL see the end of the session before the next one.
        ASSERT_TRUE(Run([&] {
            return unit->DataPort(5603)->Sessions() == session && !unit->DataPort(5603)->Open();
        }));
        if (session == 1)
            firstPart = FileBytes(Path("twice.bin")).size();
    }
    const QByteArray first = FileBytes(unit->DataPort(5603)->SessionLogPath(1));
    const QByteArray second = FileBytes(unit->DataPort(5603)->SessionLogPath(2));
    const QByteArray recorded = FileBytes(Path("twice.bin"));
    // Each session is kept up to where the viewer stopped reading it.
    ASSERT_GT(firstPart, 0);
    EXPECT_TRUE(first.startsWith(recorded.left(firstPart)));
    EXPECT_TRUE(second.startsWith(recorded.mid(firstPart)));
    // The second part must not be empty, otherwise the second session appended nothing.
    EXPECT_GT(recorded.size() - firstPart, 0);
}

class DropDataTest : public EthernetLoggingTest
{
    // The unit is set to drop the data connection according to dropDataAfter.
    void Scenario(SimOptions& sim) override { sim.dropDataAfter = 2; }
};

TEST_F(DropDataTest, ZelDroppingTheConnectionEndsTheSessionWithEveryByte)
{
    ASSERT_TRUE(Connect());
    TFormEthernetLogging2* dialog = Logging();
    dialog->show();
    dialog->filename->setText(Path("dropped.bin"));
    dialog->StartLoggingClick();
    TFormDiskLogging* recorder = dialog->Recorder();
    // Runs until the recording ended on its own after logging bytes.
    ASSERT_TRUE(Run([&] { return !recorder->IsRecording() && recorder->BytesLogged() > 0; }));
    EXPECT_FALSE(recorder->EndReason().isEmpty());
    EXPECT_TRUE(recorder->isVisible()) << "the window says why it ended";
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(WaitUntil([&] { return dialog->startLogging->isEnabled(); })) << "back to idle";
    // Exact equality here, not a prefix as in the other tests, because ZEL ended the session and
    // no byte may be lost.
    EXPECT_EQ(FileBytes(Path("dropped.bin")), FileBytes(unit->DataPort(5603)->SessionLogPath(1)));
}

class RefusedDataTest : public EthernetLoggingTest
{
    void Scenario(SimOptions& sim) override { sim.refuseData = true; }
};

TEST_F(RefusedDataTest, OverwriteOfARefusedPortLeavesTheOldFile)
{
    ASSERT_TRUE(Connect());
    {
        QFile old(Path("old.bin"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier recording");
    }
    TFormEthernetLogging2* dialog = Logging();
    dialog->show();
    dialog->filename->setText(Path("old.bin"));
    // Open mode item 1 is chosen, the Overwrite this test's name refers to, so the old file would
    // be at risk.
    dialog->openModeControl->SetItemIndex(1);
    dialog->StartLoggingClick();
    // Other boxes may appear, so the test waits for the connect-failure text itself.
    ASSERT_TRUE(WaitUntil([&] {
        for (const MessageBoxRequest& box : boxes.boxes())
            if (box.text == TFormDiskLogging::ConnectFailureText())
                return true;
        return false;
    }));
    EXPECT_FALSE(dialog->Recorder()->IsRecording());
    EXPECT_TRUE(WaitUntil([&] { return dialog->startLogging->isEnabled(); }));
    EXPECT_EQ(FileBytes(Path("old.bin")), QByteArray("an earlier recording"));
}

class DataUdpTest : public EthernetLoggingTest
{
    void Scenario(SimOptions& sim) override
    {
        sim.dataUdp = true;
        // count is set to 2 so a second unit, index 1, can be started in the test.
        sim.count = 2;
    }
};

TEST_F(DataUdpTest, OnlyTheChosenZelsDatagramsAreRecorded)
{
    ASSERT_TRUE(Connect());
    // A second ZEL at 127.0.0.2 sends to the same port.
    SimUnit other(options, 1);
    ASSERT_TRUE(other.Start().isEmpty());
    TFormEthernetLogging* dialog = RealTime();
    // The request goes through the display-port window; the dialog's datagram mode is then
    // awaited.
    context.windows.Find<TFormDisplayPort>(kFormDisplayPort)->RequestDisplayGroup(99);
    ASSERT_TRUE(Run([&] { return dialog->DatagramMode(); })) << "Group 99 says UDP";
    dialog->show();
    dialog->SelectTab(0);
    dialog->filename->setText(Path("udp.bin"));
    dialog->StartLoggingClick();
    TFormDiskLogging* recorder = dialog->Recorder(0);
    ASSERT_TRUE(recorder->DatagramMode());
    int steps = 0;
    // The second unit is advanced inside the condition, once per poll. The run needs at least 11
    // polls and both the chosen ZEL's and foreign datagrams.
    ASSERT_TRUE(Run([&] {
        other.Advance(0.2);
        return ++steps > 10 && recorder->BytesLogged() > 0 && recorder->ForeignDatagrams() > 0;
    }));
    recorder->StopRecording();
    const QByteArray recorded = FileBytes(Path("udp.bin"));
    const QByteArray sent = FileBytes(unit->DataPort(5602)->SessionLogPath(1));
    ASSERT_FALSE(recorded.isEmpty());
    // contains rather than startsWith: datagrams sent before recording began are not in the file.
    EXPECT_TRUE(sent.contains(recorded)) << "one unbroken stretch of the chosen ZEL's datagrams";
    EXPECT_EQ(recorder->DatagramsCut(), 0u);
}

TEST_F(EthernetLoggingTest, DialogsSendTheSelectionAsShown)
{
    ASSERT_TRUE(Connect());
    TFormEthernetLogging2* dialog = Logging();
    // Item 3 is checked once ZEL's selection has reached the dialog.
    ASSERT_TRUE(Run([&] { return dialog->Checks()[3]; })) << "ZEL's own selection shown";
    dialog->show();
    const int master = dialog->List().AllDiagnosticsIndex();
    // For each case: the list rows to check, the answer queued for "Confirm Action", and the
    // groups message 61 must then hold. For example, group 1 alone answered Yes sends {1, 4, 10},
    // and answered No sends {1}. Rows 3, 9 and 38 already give 4, 10 and 20000, so no question is
    // asked.
    struct Case {
        const char* what;
        std::vector<int> checked; // list rows; -1 the master item
        int answer;               // to "Confirm Action", 0: no question
        std::vector<unsigned short> sent;
    } const cases[] = {
        {"group 1 only, Yes", {0}, kIdYes, {1, 4, 10}},
        {"group 1 only, No", {0}, kIdNo, {1}},
        {"nothing asks nothing", {}, 0, {}},
        {"required present", {3, 9, 38}, 0, {4, 10, 20000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row gets an explicit state, so checks from the previous case cannot carry over.
        std::vector<bool> checks(static_cast<size_t>(dialog->List().Count()), false);
        for (int row : c.checked)
            checks[static_cast<size_t>(row < 0 ? master : row)] = true;
        for (int i = 0; i < dialog->groupSelect->count(); ++i)
            dialog->groupSelect->item(i)->setCheckState(
                checks[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
        boxes.clear();
        if (c.answer)
            boxes.QueueAnswer(c.answer);
        // The command count before Apply. Waiting for it to grow makes each case read a newly sent
        // selection.
        const int before = static_cast<int>(unit->Commands().size());
        ASSERT_TRUE(dialog->ApplySettings());
        // The question appears exactly when the case queued an answer.
        ASSERT_EQ(boxes.boxes().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(boxes.boxes()[0].caption, "Confirm Action");
        }
        ASSERT_TRUE(Run([&] { return static_cast<int>(unit->Commands().size()) > before; }));
        EXPECT_EQ(SentGroups(unit->Setting(61)), c.sent);
    }
    dialog->hide();
}

TEST_F(EthernetLoggingTest, AnUnlistedRateIsKeptAndOneTabLeavesTheOther)
{
    // The rates 400 and 25 are set in the unit before connecting. The test's name calls 400
    // unlisted.
    SetSelection(unit->Setting(61), {1, 4, 10}, 400);
    SetSelection(unit->Setting(62), {2, 3}, 25);
    ASSERT_TRUE(Connect());
    TFormEthernetLogging2* logging = Logging();
    ASSERT_TRUE(Run([&] { return logging->SelectedRate() == 400; }));
    logging->show();
    ASSERT_TRUE(logging->ApplySettings());
    ASSERT_TRUE(Run([&] { return unit->Commands().size() >= 1; }));
    // Applying without changes sends 400 back as it was.
    EXPECT_EQ(Get(*unit->Setting(61), "Data Port Output Rate"), 400);
    logging->hide();

    TFormEthernetLogging* realTime = RealTime();
    ASSERT_TRUE(Run([&] { return realTime->TabState(1).rate == 25; }));
    realTime->show();
    realTime->SelectTab(0);
    // Deselect, then check item 0: tab 0 is left with group 1 only, which message 52 must carry.
    realTime->ButtonDeselect->click();
    realTime->groupSelect->item(0)->setCheckState(Qt::Checked);
    const auto before = unit->Commands().size();
    ASSERT_TRUE(realTime->ApplySettings());
    ASSERT_TRUE(Run([&] { return unit->Commands().size() >= before + 1; }));
    EXPECT_EQ(SentGroups(unit->Setting(52)), (std::vector<unsigned short>{1}));
    // Tab 1's message 62 still holds {2, 3} at rate 25, so applying tab 0 did not touch it.
    EXPECT_EQ(SentGroups(unit->Setting(62)), (std::vector<unsigned short>{2, 3}));
    EXPECT_EQ(Get(*unit->Setting(62), "Data Port Output Rate"), 25);

    // Real Time 2 not reported (as after another ZEL was chosen): only the
    // tab ZEL reported is sent.
    const auto commands = [&](int number) {
        int count = 0;
        for (const auto& command : unit->Commands())
            count += command.number == number;
        return count;
    };
    // Only the viewer's copy of record 62 is changed; the unit's setting keeps {2, 3}.
    context.messages.Find_record(62)->Icd_header.Icd_id.Set(0xFFFF);
    const int sent52 = commands(52);
    const int sent62 = commands(62);
    realTime->groupSelect->item(1)->setCheckState(Qt::Checked);
    ASSERT_TRUE(realTime->ApplySettings());
    // Message 52 is sent once more, while the count for message 62 stays the same.
    ASSERT_TRUE(Run([&] { return commands(52) == sent52 + 1; }));
    EXPECT_EQ(commands(62), sent62);
    EXPECT_EQ(SentGroups(unit->Setting(52)), (std::vector<unsigned short>{1, 2}));
    EXPECT_EQ(SentGroups(unit->Setting(62)), (std::vector<unsigned short>{2, 3}));
    realTime->hide();
}

} // namespace

namespace {

QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// Without a ZEL: the rate list follows the IMU type, rebuilt only when the
// type changed and keeping the rate chosen; outside System mode the
// real-time dialog only chooses groups and rates.
TEST(EthernetLoggingDialogs, RatesFollowTheImuTypeAndUserModeHidesRecording)
{
    ScopedMessageBoxResponder boxes;
    ViewerContext context;
    // User mode (systemMode false) with IMU type 17.
    context.options.systemMode = false;
    context.options.imuType = 17;
    TFormEthernetLogging2 logging(context);
    logging.show();
    EXPECT_EQ(Items(logging.outputRate),
              QStringList({"1 Hz", "2 Hz", "10 Hz", "20 Hz", "25 Hz", "50 Hz", "100 Hz"}));
    // Index 5 is "50 Hz" in the list above.
    logging.outputRate->setCurrentIndex(5);
    logging.hide();
    // Showing again with the same type must keep the chosen rate.
    logging.show();
    EXPECT_EQ(logging.outputRate->currentText(), "50 Hz");
    logging.hide();
    // A new IMU type takes effect at the next show, which rebuilds the list.
    context.options.imuType = 5;
    logging.show();
    EXPECT_EQ(Items(logging.outputRate).last(), "300 Hz");
    EXPECT_EQ(logging.outputRate->currentText(), "50 Hz") << "kept across the rebuild";
    EXPECT_TRUE(logging.LogFileBox->isVisible()) << "always shown here";
    // The logging dialog lists 40 groups; the real-time dialog below lists 39.
    EXPECT_EQ(logging.groupSelect->count(), 40);
    EXPECT_EQ(logging.groupSelect->item(39)->text(), "Ostrevik Diagnostics");
    logging.hide();

    TFormEthernetLogging realTime(context);
    realTime.show();
    EXPECT_FALSE(realTime.LogFileBox->isVisible());
    EXPECT_FALSE(realTime.startLogging->isVisible());
    EXPECT_FALSE(realTime.ButtonPosProc->isVisible());
    EXPECT_EQ(realTime.groupSelect->count(), 39) << "no gimbal stream, no diagnostic items";
    realTime.hide();
}

// The log-file box: Browse asks "Log Data To" and takes the chosen name in
// full; an empty name and a file that cannot be created are refused with
// their texts, and nothing starts.
TEST(EthernetLoggingDialogs, LogFileBoxRefusesWhatCannotBeRecorded)
{
    QTemporaryDir folder;
    ScopedMessageBoxResponder boxes;
    ScopedFileDialogResponder files;
    ViewerContext context;
    TFormEthernetLogging2 logging(context);
    // The queued name answers the Browse dialog.
    files.QueueAnswer(folder.filePath(QStringLiteral("chosen.bin")));
    logging.buttonBrowse->click();
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].caption, "Log Data To");
    EXPECT_EQ(logging.filename->text(), folder.filePath(QStringLiteral("chosen.bin")));
    // Browse also sets the data folder to the chosen file's folder.
    EXPECT_EQ(context.options.dataDir, folder.path());

    struct Case {
        QString name;
        QString text;
    } const cases[] = {
        {QString(), "Log file not valid!\nCheck file name and path."},
        {folder.filePath(QStringLiteral("missing/folder/x.bin")),
         "Can not open Log file!\nCheck file name and path."},
    };
    // For each refused name: one box with the error caption, no recording, and Start still
    // enabled.
    for (const Case& c : cases) {
        boxes.clear();
        logging.filename->setText(c.name);
        logging.StartLoggingClick();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.text);
        EXPECT_EQ(boxes.boxes()[0].caption, ApplicationTitle(QStringLiteral(" Error")));
        EXPECT_FALSE(logging.Recorder()->IsRecording());
        EXPECT_TRUE(logging.startLogging->isEnabled());
    }
}
