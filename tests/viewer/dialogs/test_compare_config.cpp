// File > Compare ZEL Config against a simulated ZEL in-process: a file saved
// from the viewer compares equal, a copy changed in one field names exactly
// that field, and the list follows ZEL's later echoes.
#include "comm_fixtures.h"
#include "file_dialog.h"
#include "form_compare_config.h"
#include "message_box.h"
#include "messages_setup.h"
#include "record_buffers.h"
#include "sim_unit.h"
#include "test_support.h"
#include "viewer/main/form_zel_vy.h"
#include "viewer/main/viewer_windows.h"
#include "viewer_context.h"
#include "window_registry.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class CompareConfigTest : public ::testing::Test
{
protected:
    // The offset is taken when the fixture is built, so SetUp can check it before anything uses
    // it.
    CompareConfigTest() : ports(FreePortOffset()) {}

    void SetUp() override
    {
        // The offset must be positive before it is copied into the unit's options. A failed ASSERT
        // in SetUp skips the test body.
        ASSERT_GT(ports.offset(), 0);
        options.portOffset = ports.offset();
        options.quiet = true;
        options.fast = true;
        unit = std::make_unique<SimUnit>(options, 0);
        // An empty result from Start is taken as success. Any text it returns fails the fixture
        // here.
        ASSERT_TRUE(unit->Start().isEmpty());
        // The registry is filled before TFormZelVy receives it and before CreateStartupWindows
        // runs.
        RegisterViewerWindows(registry);
        main = std::make_unique<TFormZelVy>(context, registry);
        main->CreateStartupWindows();
        main->Timer1->stop(); // the watchdog is not under test
        main->show();
        // echoed is set here, before any test body calls Run, because the Run predicates read it
        // through this pointer.
        Get_or_register<CMessage24>(context.messages, echoed);
    }

    // Lets the unit run until the condition holds (the viewer works meanwhile).
    bool Run(const std::function<bool()>& done)
    {
        // There are at most 300 rounds, each one Advance(0.25) followed by a wait of up to 50 for
        // the viewer. That caps a Run at 75 units of the unit's time (300 × 0.25).
        for (int i = 0; i < 300 && !done(); ++i) {
            unit->Advance(0.25);
            WaitUntil(done, 50);
        }
        // The condition is checked once more, so a final wait that met it still counts as success.
        return done();
    }

    // The rows of the list: "message|field|file value|ZEL value".
    static QStringList Rows(const TFormCompareConfig& window)
    {
        QStringList rows;
        // Each row joins columns 0 to 3 with '|', e.g. "Message 24|User Position Accuracy|7.5|2".
        // Comparing whole lists checks both the count of rows and their order.
        for (int i = 0; i < window.ListDifferences->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = window.ListDifferences->topLevelItem(i);
            rows << QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join('|');
        }
        return rows;
    }

    // Members are destroyed in reverse order: the main window goes before the registry and context
    // it was given, and the port offset outlives the unit.
    ScopedPortOffset ports;
    ScopedMessageBoxResponder boxes;
    SimOptions options;
    std::unique_ptr<SimUnit> unit;
    ViewerContext context;
    WindowRegistry registry;
    std::unique_ptr<TFormZelVy> main;
    // Set by Get_or_register in SetUp and null until then.
    CMessage24* echoed = nullptr;
};

// Changes "User Position Accuracy" of the Message 24 a saved file holds.
bool ChangeAccuracyInFile(const QString& from, const QString& to, float value)
{
    // Returns false when the source cannot be opened or holds no matching record. The destination
    // is written only after a record was changed.
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    // Each "$MSG" marker is checked in turn. The record is changed only if the byte 4 after the
    // marker is Message 24's number and byte 5 is zero, so only the first such record is changed.
    // Searching from at + 1 moves past the current match.
    for (qsizetype at = bytes.indexOf("$MSG"); at >= 0; at = bytes.indexOf("$MSG", at + 1)) {
        if (data[at + 4] != CMessage24::kNumber || data[at + 5] != 0)
            continue;
        // The length given is what remains of the file from the marker on.
        CMessage24 view(data + at, static_cast<unsigned short>(bytes.size() - at));
        view.User_position_accuracy.Set(value);
        // The checksum is recomputed after the field changes so it matches the new value.
        view.Set_checksum();
        QFile out(to);
        // True only when the whole buffer was written out.
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }
    return false;
}

} // namespace

TEST_F(CompareConfigTest, ASavedFileChangedInOneFieldNamesThatFieldAndFollowsZel)
{
    // Message 24 and record 20 must both have arrived before the configuration is saved.
    ASSERT_TRUE(Run(
        [&] { return JustReceived(echoed) && JustReceived(context.messages.Find_record(20)); }));
    const QString saved = QString::fromStdString(testing::TempDir()) + "compare_saved.nvm";
    const QString changed = QString::fromStdString(testing::TempDir()) + "compare_changed.nvm";
    {
        // The responder lives only in this block, so the queued name answers just the save dialog.
        ScopedFileDialogResponder files;
        files.QueueAnswer(saved);
        QAction* save = main->MenuItem(QStringLiteral("SaveZelConfig1"));
        ASSERT_NE(save, nullptr);
        save->trigger();
    }
    // The saved file holds 2 for this field. The changed copy holds 7.5, which gives the expected
    // row "…|7.5|2".
    ASSERT_FLOAT_EQ(echoed->User_position_accuracy.Get(), 2.0f);
    ASSERT_TRUE(ChangeAccuracyInFile(saved, changed, 7.5f));

    // The menu opens the window, which asks for the file to compare.
    ScopedFileDialogResponder files;
    files.QueueAnswer(changed);
    QAction* item = main->MenuItem(QStringLiteral("MenuFormCompareConfig"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    // Looking the window up by its id checks that the menu item created it.
    auto* window = context.windows.Find<TFormCompareConfig>(kFormCompareConfig);
    ASSERT_NE(window, nullptr);
    // Waits for the window's file request rather than assuming it happened within trigger.
    ASSERT_TRUE(WaitUntil([&] { return !files.requests().empty(); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(files.requests()[0].kind, FileDialogRequest::Open);
    ASSERT_TRUE(WaitUntil([&] { return window->ListDifferences->topLevelItemCount() > 0; }));
    EXPECT_EQ(Rows(*window), QStringList{"Message 24|User Position Accuracy|7.5|2"});
    EXPECT_EQ(window->LabelSummary->text(), "1 difference(s).");

    // The file as saved holds what ZEL echoes.
    ASSERT_TRUE(window->OpenFile(saved));
    // The same settings in the file and in ZEL give no rows.
    EXPECT_EQ(Rows(*window), QStringList{});
    EXPECT_EQ(window->LabelSummary->text(), "No differences.");

    // ZEL changes the field: the next comparison lists it against the file.
    dynamic_cast<CMessage24&>(*unit->Setting(24)).User_position_accuracy.Set(4.25f);
    ASSERT_TRUE(Run([&] { return echoed->User_position_accuracy.Get() == 4.25f; }));
    window->buttonCompare->click();
    EXPECT_EQ(Rows(*window), QStringList{"Message 24|User Position Accuracy|2|4.25"});

    // A picture of the changed file's comparison is saved only when ZEL_PICTURE_DIR is set and not
    // empty.
    if (const QByteArray dir = qgetenv("ZEL_PICTURE_DIR"); !dir.isEmpty()) {
        ASSERT_TRUE(window->OpenFile(changed));
        window->grab().save(QString::fromLocal8Bit(dir) + "/compare_config.png");
    }
}

TEST_F(CompareConfigTest, AFileThatCannotBeReadOrHoldsNoSettingsSaysSo)
{
    // This test needs no unit and no main window: the window is built on the fixture's bare
    // context.
    TFormCompareConfig compare(context);
    TFormCompareConfig* window = &compare;
    const QString missing = QString::fromStdString(testing::TempDir()) + "compare_missing.nvm";
    // The path is never created, so OpenFile fails with the "Cannot read" text.
    EXPECT_FALSE(window->OpenFile(missing));
    EXPECT_EQ(window->LabelFile->text(), "Cannot read " + missing + ".");
    const QString groups = QString::fromStdString(testing::TempDir()) + "compare_groups.nvm";
    QFile file(groups);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has only a "$GRP" marker and no "$MSG" record, so it is readable but holds no
    // settings.
    file.write("$GRP no settings here");
    file.close();
    EXPECT_FALSE(window->OpenFile(groups));
    EXPECT_EQ(window->LabelFile->text(), groups + " holds no ZEL settings.");
    // After a failed open, Compare stays disabled and the list stays empty.
    EXPECT_FALSE(window->buttonCompare->isEnabled());
    EXPECT_EQ(window->ListDifferences->topLevelItemCount(), 0);
}
