/*
 * Qt Test cases for the message log, command reply and alarm windows and for start-up
 * registration. The Viewer harness writes groups and messages into the context's receive buffers,
 * then calls GroupReceived or MessageReceived so every window reads them. init gives each test a
 * fresh Viewer and a reset message log, and cleanup drops the Viewer, so no window or buffer
 * carries over between tests. main runs the suite under a temporary config home and on the
 * offscreen platform unless another platform is set.
 */
#include "file_dialog.h"
#include "form_alarm.h"
#include "form_command_reply.h"
#include "form_message_log.h"
#include "message_box.h"
#include "message_numbers.h"
#include "messages_control.h"
#include "messages_setup.h"
#include "record_buffers.h"
#include "status_groups.h"
#include "test_support.h"
#include "view_windows.h"
#include "viewer_context.h"
#include "window_registry.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// Single-bit mask for status bits 0 to 31.
constexpr std::uint32_t Bit(int n)
{
    return std::uint32_t{1} << n;
}

// The program's registries and window list, with a recorder standing in for
// the main window.
struct Viewer {
    ViewerContext context;
    MessageRecorder mainWindow;

    // Windows post their notices to the recorder, and tests read them from its entries.
    Viewer() { context.mainWindow = &mainWindow; }

    // A Group 10 in the receive buffer, dispatched to every window.
    void Group10(std::uint32_t a, std::uint32_t b = 0, double time1 = 0, int timeType = 0)
    {
        // Get_or_register returns the group's receive buffer, creating it on first use.
        // Set_default clears fields left by earlier calls, so each call starts from defaults.
        CGroup10* g = Get_or_register<CGroup10>(context.groups);
        g->Set_default();
        g->Time_1.Set(time1);
        g->Time_1_type.Set(static_cast<unsigned char>(timeType));
        g->General_status_A.Set(a);
        g->General_status_B.Set(b);
        context.windows.GroupReceived();
    }
    // Fills the same Group 10 buffer but sets its ICD id to 1, so windows receive a record that is
    // not Group 10. The log test expects it to be ignored.
    void OtherGroup(std::uint32_t a)
    {
        CGroup10* g = Get_or_register<CGroup10>(context.groups);
        g->Set_default();
        g->General_status_A.Set(a);
        g->Icd_header.Icd_id.Set(1);
        context.windows.GroupReceived();
    }
    void Mode(unsigned char mode)
    {
        CMessage50* m = Get_or_register<CMessage50>(context.messages);
        // The id must be set so the buffer reads as message 50 when the windows look.
        m->Icd_header.Icd_id.Set(CMessage50::kNumber);
        m->Navigation_mode.Set(mode);
        context.windows.MessageReceived();
    }
    void Date(int year, int month, int day)
    {
        CMessage56* m = Get_or_register<CMessage56>(context.messages);
        m->Icd_header.Icd_id.Set(CMessage56::kNumber);
        m->Date_year.Set(static_cast<unsigned short>(year));
        m->Date_month.Set(static_cast<unsigned char>(month));
        m->Date_day_date.Set(static_cast<unsigned char>(day));
        context.windows.MessageReceived();
    }
    // An acknowledgement as the control-port client hands it over.
    void Acknowledgement(unsigned short transaction, unsigned short messageId, unsigned short code,
                         bool newParameter = false, const char* name = "")
    {
        CMessage0* m = Get_or_register<CMessage0>(context.messages);
        m->Icd_header.Icd_id.Set(CMessage0::kNumber);
        m->Transaction_number.Set(transaction);
        m->Message_ID_received.Set(messageId);
        m->Message_response_code.Set(code);
        m->New_parameter_status.Set(newParameter ? 1 : 0);
        m->Parameter_error_name.Set_text(name);
        context.windows.MessageReceived();
        // After the windows have read it, the id is set to 0xFFFF so the buffer no longer reads as
        // an acknowledgement. A later MessageReceived, such as Mode, then adds no reply row.
        m->Icd_header.Icd_id.Set(0xFFFF);
    }
};

// The log's lines from top to bottom, which the tests expect newest first.
QStringList Lines(const TFormMessageLog& log)
{
    QStringList lines;
    for (int i = 0; i < log.ListBox1->count(); ++i)
        lines << log.ListBox1->item(i)->text();
    return lines;
}

QStringList Row(const TFormCommandReply& window, int row)
{
    QStringList texts;
    const QTreeWidgetItem* item = window.ListView1->topLevelItem(row);
    for (int c = 0; c < window.ListView1->columnCount(); ++c)
        texts << item->text(c);
    return texts;
}

// The prefix of a line when no time is known: time 0:00:00, right-aligned, with the ZEL source.
const QString kZeroPrefix = QStringLiteral("   0:00:00 ZEL  ");

} // namespace

class TestViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<Viewer> viewer;
    TFormMessageLog* log = nullptr;

private slots:
    void init()
    {
        // The C locale fixes the long date text and number formats the tests compare against.
        QLocale::setDefault(QLocale::c());
        viewer = std::make_unique<Viewer>();
        // Not deleted here: the window goes when cleanup resets the Viewer.
        log = new TFormMessageLog(viewer->context);
        log->ResetData(0);
    }
    void cleanup()
    {
        viewer.reset(); // the window list destroys the windows
        log = nullptr;
    }

    void messageLogLinesFromGroup10()
    {
        QCOMPARE(log->LinePrefix(), kZeroPrefix);
        QVERIFY(log->Saved());

        // The first Group 10 after a reset logs every set bit.
        viewer->Group10(Bit(7), 0, 14 * 3600 + 3 * 60 + 27, 2);
        // Time 50607 s with type 2 reads "14:03:27 UTC". A new line makes the log unsaved.
        QCOMPARE(Lines(*log), QStringList{"  14:03:27 UTC  Full navigation set"});
        QVERIFY(!log->Saved());

        // Two bits at once: table order, the later one on top.
        viewer->Group10(Bit(7) | Bit(0) | Bit(3), 0, 90000 + 1, 1);
        // Type 1 is GPS and wraps at a day, so 90001 s reads 1:00:01. Bits 0 and 3 both log at
        // once, the later bit in table order landing on top.
        QCOMPARE(Lines(*log).mid(0, 3), (QStringList{"   1:00:01 GPS  Fine align active",
                                                     "   1:00:01 GPS  Coarse levelling active",
                                                     "  14:03:27 UTC  Full navigation set"}));

        // "Fine align active" going clear has no text; other groups are not looked at.
        viewer->Group10(Bit(7) | Bit(0), 0, 90000 + 2, 0);
        viewer->OtherGroup(0);
        QCOMPARE(log->ListBox1->count(), 3);
        // Type 0 is ZEL time and does not wrap, so 90002 s reads 25:00:02. These calls leave no
        // Group 10 time set.
        QCOMPARE(log->LinePrefix(), QStringLiteral("  25:00:02 ZEL  ")); // ZEL time does not wrap

        // B bit 9 is held for five records.
        viewer->Group10(Bit(7) | Bit(0), Bit(9));
        // B bit 9 is set for one record, then clear for five, and "in use" is still the newest
        // line. The sixth clear record logs "NOT in use".
        for (int i = 0; i < 5; ++i)
            viewer->Group10(Bit(7) | Bit(0), 0);
        QCOMPARE(log->ListBox1->item(0)->text(), kZeroPrefix + "DAHS solution in use");
        viewer->Group10(Bit(7) | Bit(0), 0);
        QCOMPARE(log->ListBox1->item(0)->text(), kZeroPrefix + "DAHS solution NOT in use");
        QVERIFY(log->ListBox1->updatesEnabled());

        // A reset starts afresh.
        QVERIFY(!log->ResetData(1));
        // ResetData(1) answers false and keeps the five lines. ResetData(0) clears them, marks the
        // log saved, and restores the zero prefix.
        QCOMPARE(log->ListBox1->count(), 5);
        QVERIFY(log->ResetData(0));
        QCOMPARE(log->ListBox1->count(), 0);
        QVERIFY(log->Saved());
        QCOMPARE(log->LinePrefix(), kZeroPrefix);
        viewer->Group10(Bit(7));
        QCOMPARE(Lines(*log), QStringList{kZeroPrefix + "Full navigation set"});
    }

    void messageLogModeAndDateLines()
    {
        // Repeats are logged once. Mode 2 logs "Navigate Mode" and mode 7 logs "Invalid Mode". Of
        // the dates, only the valid 29 February 2024 is logged; the 30 February one is not.
        viewer->Mode(2);
        viewer->Mode(2);
        viewer->Mode(7);
        viewer->Date(2024, 2, 29);
        viewer->Date(2024, 2, 29);
        viewer->Date(2023, 2, 30); // not a date: remembered, not logged
        viewer->Date(2023, 2, 30);
        const QString date = QLocale::c().toString(QDate(2024, 2, 29), QLocale::LongFormat);
        QCOMPARE(Lines(*log), (QStringList{kZeroPrefix + date, kZeroPrefix + "Invalid Mode",
                                           kZeroPrefix + "Navigate Mode"}));
    }

    void messageLogKeepsTheNewest1000Lines()
    {
        // 1001 lines overflow a cap of 1000. The oldest line, "1", is dropped, leaving "1001" at
        // the top and "2" at the bottom.
        for (int i = 1; i <= 1001; ++i)
            log->Add_line(QString::number(i));
        log->Add_line(QString()); // adds nothing
        QCOMPARE(log->ListBox1->count(), TFormMessageLog::kMaxLines);
        QCOMPARE(log->ListBox1->item(0)->text(), kZeroPrefix + "1001");
        QCOMPARE(log->ListBox1->item(999)->text(), kZeroPrefix + "2");
    }

    void messageLogSavesTextWithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        log->Add_line("first");
        log->Add_line("second");

        ScopedFileDialogResponder files;
        ScopedMessageBoxResponder boxes;
        // A cancelled dialog changes nothing and leaves the log unsaved.
        files.QueueAnswer(std::nullopt); // cancelled: nothing changes
        QVERIFY(!log->Save_message_log());
        QVERIFY(!log->Saved());

        files.QueueAnswer(path);
        QVERIFY(log->Save_message_log());
        QVERIFY(log->Saved());
        // A successful save moves the data directory to the saved file's folder, and the next
        // dialog opens there. The first dialog opened with no directory.
        QCOMPARE(viewer->context.options.dataDir, dir.path());
        QCOMPARE(files.requests().back().directory, QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds lines newest first, each with its prefix and ending in CR LF.
        QCOMPARE(file.readAll(), QByteArray("   0:00:00 ZEL  second\r\n   0:00:00 ZEL  first\r\n"));
        file.close();

        // The next save starts in the data directory; a failed write keeps
        // the log unsaved and tells the operator.
        log->Add_line("third");
        // The folder does not exist, so the write fails. One Error box is shown and the log stays
        // unsaved.
        files.QueueAnswer(dir.filePath("missing/log.txt"));
        QVERIFY(!log->Save_message_log());
        QCOMPARE(files.requests().back().directory, dir.path());
        QVERIFY(!log->Saved());
        QCOMPARE(boxes.boxes().size(), size_t{1});
        QCOMPARE(boxes.boxes()[0].icon, BoxIcon::Error);
    }

    void noticesShowOneBoxOfEachKindAtATime()
    {
        ScopedMessageBoxResponder boxes;
        // While the first error box is open, further notices arrive.
        boxes.onBox([&](const MessageBoxRequest& box) {
            if (box.icon == BoxIcon::Warning && boxes.boxes().size() == 1) {
                log->HandleNotice(WM_NOTICE_ERROR, 12402);
                log->HandleNotice(WM_NOTICE_INFO, 12404);
            }
        });
        log->HandleNotice(WM_NOTICE_ERROR, 12407);

        QCOMPARE(boxes.boxes().size(), size_t{2});
        const MessageBoxRequest& error = boxes.boxes()[0];
        // Error notices show with the Warning icon under the caption "<app> Error". They are
        // topmost and task-modal.
        QCOMPARE(error.caption, QApplication::applicationDisplayName() + " Error");
        QCOMPARE(error.text, QStringLiteral("Message Parameter Error"));
        QCOMPARE(error.icon, BoxIcon::Warning);
        QVERIFY(error.topmost && error.taskModal);
        const MessageBoxRequest& info = boxes.boxes()[1];
        QCOMPARE(info.caption, QApplication::applicationDisplayName() + " Message");
        QCOMPARE(info.icon, BoxIcon::Information);
        QCOMPARE(Lines(*log), (QStringList{kZeroPrefix + "Message Accepted",
                                           kZeroPrefix + "Message Parameter Error"}));

        // Once the box is closed the next one shows.
        log->HandleNotice(WM_NOTICE_ERROR, 12402);
        QCOMPARE(boxes.boxes().size(), size_t{3});
        QVERIFY(boxes.boxes()[2].text.startsWith("ZEL has rejected the last command message."));
        QCOMPARE(log->ListBox1->count(), 3);
    }

    void messageLogResizeKeepsButtonsAndListFont()
    {
        log->ShowView();
        const QSize button = log->ButtonSaveLog->size();
        const int listFont = TFormZelView::FontSize(log->ListBox1->font());
        const int listWidth = log->ListBox1->width();
        log->resize(log->width() * 2, log->height() * 2);
        // QTRY_COMPARE waits for the layout to catch up. The list doubles with the window, while
        // both buttons keep their size and the list keeps its font size.
        QTRY_COMPARE(log->ListBox1->width(), listWidth * 2);
        QCOMPARE(log->ButtonSaveLog->size(), button);
        QCOMPARE(log->buttonClose->size(), button);
        QCOMPARE(TFormZelView::FontSize(log->ListBox1->font()), listFont);
        log->hide();
    }

    void commandReplyListsAcknowledgements()
    {
        auto* reply = new TFormCommandReply(viewer->context);
        QCOMPARE(reply->ListView1->headerItem()->text(0), QStringLiteral("Transaction Number"));
        // The reply column is 180 pixels wide.
        QCOMPARE(reply->ListView1->columnWidth(TFormCommandReply::kResponse), 180);

        // Newest row on top. Code 1 reads "Message Accepted", code 2 reads "Message Accepted, but
        // too Long", and the new parameter flag shows "Yes" or "No". Accepted codes post no
        // notice.
        viewer->Acknowledgement(1, 50, 1, true);
        viewer->Acknowledgement(2, 56, 2, false, "Initial Latitude");
        DrainEvents();
        QVERIFY(viewer->mainWindow.entries.empty()); // accepted: no notice
        QCOMPARE(reply->ListView1->topLevelItemCount(), 2);
        QCOMPARE(Row(*reply, 0), (QStringList{"2", "56", "Message Accepted, but too Long", "No",
                                              "Initial Latitude"}));
        QCOMPARE(Row(*reply, 1), (QStringList{"1", "50", "Message Accepted", "Yes", ""}));

        // Rejections post the notice, one per acknowledgement.
        viewer->Acknowledgement(3, 55, 4);
        viewer->Acknowledgement(4, 34, 40);
        DrainEvents();
        const auto notices = viewer->mainWindow.Of(WM_NOTICE_ERROR);
        QCOMPARE(notices.size(), size_t{2});
        QCOMPARE(notices[0].wParam, WParam{12402});
        QCOMPARE(notices[1].wParam, WParam{12402});
        QCOMPARE(Row(*reply, 1)[2], QStringLiteral("Message Parameter Error"));
        QCOMPARE(Row(*reply, 0), (QStringList{"4", "34", "40", "No", ""}));

        // Messages without an acknowledgement add nothing; at most 100 rows.
        viewer->Mode(1);
        QCOMPARE(reply->ListView1->topLevelItemCount(), 4);
        // 101 more acknowledgements make 105 rows. The 100-row cap keeps the newest, transactions
        // 6 to 105.
        for (int t = 5; t <= 105; ++t)
            viewer->Acknowledgement(static_cast<unsigned short>(t), 50, 1);
        QCOMPARE(reply->ListView1->topLevelItemCount(), TFormCommandReply::kMaxRows);
        QCOMPARE(Row(*reply, 0)[0], QStringLiteral("105"));
        QCOMPARE(Row(*reply, 99)[0], QStringLiteral("6"));

        QVERIFY(reply->ResetData(0));
        QCOMPARE(reply->ListView1->topLevelItemCount(), 0);
    }

    void alarmSoundsEveryFiveSecondsWhileAccuracyIsLost()
    {
        auto* alarm = new TFormAlarm(viewer->context);
        ScopedBeepCounter beeps;

        // Not enabled, or no "all met" seen before: no alarm.
        viewer->Group10(0, 0x0F);
        viewer->Group10(0, 0x07);
        QVERIFY(!alarm->isVisible());
        viewer->context.options.alarmsEnabled = true;
        viewer->Group10(0, 0x03);
        QVERIFY(!alarm->isVisible());

        viewer->Group10(0, 0x0F);
        viewer->Group10(0, 0x0E);
        QVERIFY(alarm->isVisible());
        // Eleven timer ticks beep at ticks 0, 5 and 10.
        for (int tick = 0; tick < 11; ++tick)
            alarm->Timer1Timer();
        QCOMPARE(beeps.count(), 3); // ticks 0, 5 and 10

        // Still not met: no new alarm; met again: it goes away and is silent.
        viewer->Group10(0, 0x0C);
        QCOMPARE(alarm->TickCount(), 1);
        // All met again: the alarm hides, and a further tick neither beeps nor keeps a count.
        viewer->Group10(0, 0x0F);
        QVERIFY(!alarm->isVisible());
        alarm->Timer1Timer();
        QCOMPARE(beeps.count(), 3);
        QCOMPARE(alarm->TickCount(), 0);

        // A reset forgets the last value and hides the alarm.
        viewer->Group10(0, 0x0B);
        QVERIFY(alarm->isVisible());
        // ResetData(2) answers false. ResetData(1) hides the alarm and forgets the last value, so
        // 0x0B right afterwards has no 0x0F to drop from.
        QVERIFY(!alarm->ResetData(2));
        QVERIFY(alarm->ResetData(1));
        QVERIFY(!alarm->isVisible());
        viewer->Group10(0, 0x0B);
        QVERIFY(!alarm->isVisible());
    }

    void windowsAreRegisteredForTheStart()
    {
        WindowRegistry registry;
        RegisterViewWindows(registry);
        // The test expects the start-up entries in StartupIndex order, with the log, reply and
        // alarm windows among them.
        const auto startup = registry.StartupEntries();
        QStringList names;
        for (const WindowEntry* entry : startup)
            names << entry->name;
        // In the catalogue's start-up order.
        for (qsizetype i = 1; i < names.size(); ++i)
            QVERIFY(StartupIndex(names[i - 1]) < StartupIndex(names[i]));
        for (const char* name : {kFormMessageLog, kFormCommandReply, kFormAlarm})
            QVERIFY2(names.contains(QLatin1String(name)), name);

        ViewerContext context;
        // Each start-up window must carry its entry's name, and the message log must be found in
        // the window list afterwards.
        for (const WindowEntry* entry : startup)
            QCOMPARE(CreateRegisteredWindow(*entry, context)->objectName(), entry->name);
        QVERIFY(FindMessageLog(context.windows));
    }
};

int main(int argc, char** argv)
{
    // Window placement is written on close: keep it out of the user's settings.
    QTemporaryDir configHome;
    // Without a temporary config home the run stops with exit code 2.
    if (!configHome.isValid())
        return 2;
    // The saved window placement then lands in the temporary directory.
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZelTest"));
    TestViews test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_views.moc"
