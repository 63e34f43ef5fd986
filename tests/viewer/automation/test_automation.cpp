// The script language and what a script sees of and does to controls, on a
// small window of the viewer's own kinds of controls (offscreen).
#include "automation_script.h"
#include "control_access.h"
#include "float_edit.h"
#include "led_image.h"
#include "message_box.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- the language

TEST(ScriptParse, ReadsEveryCommand)
{
    const QString script = QStringLiteral("# a comment\n"
                                          "\n"
                                          "open FormMessageLog\n"
                                          "menu Help/About...\n"
                                          "set FormOptions.Port COM 2\n"
                                          "set main.ZelSelection\n"
                                          "wait-for main.Latitude N$\n"
                                          "wait-for main.ZelMode /Standby Mode/ 2.5\n"
                                          "expect main.Grid[3,1] ^a b$\n"
                                          "answer cancel\n"
                                          "shot main out dir/main.png\n"
                                          "wait-file /tmp/soak/go 600\n"
                                          "wait-file go\n"
                                          "  quit  \n");
    ScriptError error;
    const auto steps = ParseScript(script, &error);
    ASSERT_TRUE(steps) << error.line << ": " << error.message.toStdString();
    ASSERT_EQ(steps->size(), 12u);
    const auto& s = *steps;
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[0].command, ScriptCommand::Open);
    EXPECT_EQ(s[0].window, "FormMessageLog");
    EXPECT_EQ(s[1].text, "Help/About...");
    // set takes the target, then the rest of the line as its value, spaces included, so "COM 2"
    // stays whole.
    EXPECT_EQ(s[2].target.Text(), "FormOptions.Port");
    EXPECT_EQ(s[2].text, "COM 2");
    EXPECT_EQ(s[3].command, ScriptCommand::Set);
    // A set with nothing after the target carries an empty value.
    EXPECT_EQ(s[3].text, "");
    // Without a time, wait-for takes the default limit. The pattern is a regular expression
    // anchored only where the script says: "N$" matches "45 N" but not "N 45".
    EXPECT_EQ(s[4].seconds, kDefaultWaitForSeconds);
    EXPECT_TRUE(s[4].pattern.match("45 N").hasMatch());
    EXPECT_FALSE(s[4].pattern.match("N 45").hasMatch());
    EXPECT_EQ(s[5].seconds, 2.5);
    // A pattern between slashes may hold spaces. The text keeps it without the slashes, and the
    // number after it, 2.5, is the limit.
    EXPECT_EQ(s[5].text, "Standby Mode");
    // A cell address [3,1] is split into row 3 and column 1, and Text() writes the address back in
    // the same form.
    EXPECT_EQ(s[6].target.row, 3);
    EXPECT_EQ(s[6].target.column, 1);
    EXPECT_EQ(s[6].target.Text(), "main.Grid[3,1]");
    // The lower-case button name "cancel" still gives kIdCancel.
    EXPECT_EQ(s[7].answer, kIdCancel);
    EXPECT_EQ(s[8].window, "main");
    // shot takes the window, then the whole rest of the line as the file name.
    EXPECT_EQ(s[8].text, "out dir/main.png");
    EXPECT_EQ(s[9].command, ScriptCommand::WaitFile);
    EXPECT_EQ(s[9].text, "/tmp/soak/go");
    // With a time given, wait-file uses it. Without one, as in the next step, it falls back to the
    // same default as wait-for.
    EXPECT_EQ(s[9].seconds, 600.0);
    EXPECT_EQ(s[10].text, "go");
    EXPECT_EQ(s[10].seconds, kDefaultWaitForSeconds);
    EXPECT_EQ(s[11].command, ScriptCommand::Quit);
    EXPECT_EQ(s[11].line, 14);
}

TEST(ScriptParse, ReadsTheReplayCommands)
{
    // position holds seconds or a factor, or for a percentage a fraction with share set: "50%"
    // gives 0.5. "MAX" leaves position 0. A seek always waits up to kReplayIndexWaitSeconds. A
    // wait takes the default limit unless a second number is given, so "30 90" waits for 30
    // seconds of the log for up to 90.
    const struct {
        const char* line;
        ScriptCommand command;
        double position;
        bool share;
        double seconds; // the time limit of a wait
    } cases[] = {
        {"replay-speed 10", ScriptCommand::ReplaySpeed, 10, false, 0},
        {"replay-speed 0.25", ScriptCommand::ReplaySpeed, 0.25, false, 0},
        {"replay-speed MAX", ScriptCommand::ReplaySpeed, 0, false, 0},
        {"replay-seek 12.5", ScriptCommand::ReplaySeek, 12.5, false, kReplayIndexWaitSeconds},
        {"replay-seek 50%", ScriptCommand::ReplaySeek, 0.5, true, kReplayIndexWaitSeconds},
        {"replay-wait 100%", ScriptCommand::ReplayWait, 1.0, true, kDefaultWaitForSeconds},
        {"replay-wait 30 90", ScriptCommand::ReplayWait, 30, false, 90},
        {"replay-play", ScriptCommand::ReplayPlay, 0, false, 0},
        {"replay-pause", ScriptCommand::ReplayPause, 0, false, 0},
        {"replay-close", ScriptCommand::ReplayClose, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptError error;
        const auto steps = ParseScript(QLatin1String(c.line), &error);
        ASSERT_TRUE(steps) << error.message.toStdString();
        ASSERT_EQ(steps->size(), 1u);
        EXPECT_EQ((*steps)[0].command, c.command);
        EXPECT_EQ((*steps)[0].position, c.position);
        EXPECT_EQ((*steps)[0].share, c.share);
        EXPECT_EQ((*steps)[0].seconds, c.seconds);
    }
    ScriptError error;
    // replay takes the rest of the line as the file, so the space in "drive 1.log" survives.
    const auto file = ParseScript(QStringLiteral("replay logs/drive 1.log"), &error);
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)[0].command, ScriptCommand::Replay);
    EXPECT_EQ((*file)[0].text, "logs/drive 1.log");
}

TEST(ScriptParse, NamesTheLineOfAnError)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"opne main", "unknown command \"opne\""},
        {"click main", "\"main\" is not WINDOW.CONTROL"},
        {"click", "usage: click WINDOW.CONTROL"},
        {"click main.Grid[1,2]", "a cell cannot be used with click"},
        {"print main.A extra", "usage: print WINDOW.CONTROL"},
        {"open", "usage: open WINDOW"},
        {"dump main extra", "usage: dump WINDOW"},
        {"wait soon", "usage: wait SECONDS"},
        {"wait -1", "usage: wait SECONDS"},
        {"wait-for main.A", "usage: wait-for WINDOW.CONTROL REGEX [SECONDS]"},
        {"wait-file", "usage: wait-file FILE [SECONDS]"},
        {"wait-file go soon", "usage: wait-file FILE [SECONDS]"},
        {"expect main.A (", "bad regular expression /(/"},
        {"answer Maybe", "unknown button \"Maybe\""},
        {"shot main", "usage: shot WINDOW FILE"},
        {"quit now", "usage: quit"},
        {"replay", "usage: replay FILE"},
        {"replay-speed 0", "usage: replay-speed FACTOR|max"},
        {"replay-speed fast", "usage: replay-speed FACTOR|max"},
        {"replay-seek 150%", "usage: replay-seek SECONDS|PERCENT%"},
        {"replay-seek -3", "usage: replay-seek SECONDS|PERCENT%"},
        {"replay-seek 10 20", "usage: replay-seek SECONDS|PERCENT%"},
        {"replay-wait", "usage: replay-wait SECONDS|PERCENT% [SECONDS]"},
        {"replay-wait 10 soon", "usage: replay-wait SECONDS|PERCENT% [SECONDS]"},
        {"replay-play now", "usage: replay-play"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptError error;
        EXPECT_FALSE(
            ParseScript(QStringLiteral("# first\nwait 0\n") + QLatin1String(c.line), &error));
        EXPECT_EQ(error.line, 3);
        EXPECT_TRUE(error.message.startsWith(QLatin1String(c.message)))
            << error.message.toStdString();
    }
}

// ---------------------------------------------------------------- controls

// A window with one of each kind of control a script reads or sets.
class ControlsTest : public ::testing::Test
{
protected:
    // Every control is a child of the parentless window, directly or through the group box or tab
    // widget, and goes with it. Some named or unnamed controls here are absent from the expected
    // dump, such as the hidden label, the picture, the group box and the button.
    ControlsTest()
    {
        window.setObjectName("FormPanel");
        // An unnamed label: the dump expects no entry for it.
        new QLabel("Latitude:", &window); // a caption without a name
        latitude = Named(new QLabel("45 25.29 N", &window), "Latitude");
        // Named but hidden, and not expected in the dump.
        Named(new QLabel("hidden", &window), "Hidden")->hide();
        auto* picture = Named(new QLabel(&window), "Image1");
        picture->setPixmap(QPixmap(4, 4));

        auto* box = Named(new QGroupBox("Lever arm", &window), "GroupBox1");
        leverArm = Named(new TFloatEdit(box), "LeverArmX");
        // The range 0 to 10 is what makes "12" fail in the edit test.
        leverArm->SetRangeEnable(true);
        leverArm->SetRangeMin(0);
        leverArm->SetRangeMax(10);
        leverArm->setText("1");
        enabled = Named(new QCheckBox("Enabled", box), "Enabled");
        enabled->setChecked(true);
        primary = Named(new QRadioButton("Primary", box), "Primary");
        secondary = Named(new QRadioButton("Secondary", box), "Secondary");
        primary->setChecked(true);

        port = Named(new QComboBox(&window), "Port");
        port->addItems({"COM1", "COM2"});

        // The three lamps share one image list. Only LedGood is set, and LedOff is disabled, which
        // the dump reads as green, red and grey.
        TImageList* lamps = NewLedImageList(&window, LedConvention::SetIsGood);
        for (const char* name : {"LedGood", "LedBad", "LedOff"}) {
            auto* lamp = Named(new CLed_image(&window), name);
            lamp->Set_image_list(lamps);
            lamp->Set_state(QLatin1String(name) == QLatin1String("LedGood"));
            lamp->setEnabled(QLatin1String(name) != QLatin1String("LedOff"));
        }

        grid = Named(new QTableWidget(2, 2, &window), "Grid");
        const char* cells[] = {"a", "b", "c\nd", ""};
        // Cells fill row by row: i/2 is the row and i%2 the column, so i = 2 puts "c\nd" at row 1,
        // column 0, and the last cell stays empty.
        for (int i = 0; i < 4; ++i)
            grid->setItem(i / 2, i % 2, new QTableWidgetItem(cells[i]));

        pages = Named(new QTabWidget(&window), "Pages");
        // The page has no parent until addTab takes it. With "Ports" in front, its label is
        // hidden, yet the dump still lists it.
        auto* general = new QWidget;
        Named(new QLabel("on the first page", general), "PageLabel");
        pages->addTab(general, "&General");
        pages->addTab(new QWidget, "Ports");
        pages->setCurrentIndex(1);

        log = Named(new QListWidget(&window), "Log");
        log->addItems({"first", "second"});

        // The ampersand marks a mnemonic; the button's read text drops it, giving "OK".
        ok = Named(new QPushButton("&OK", &window), "OKButton");
    }

    // Returns the same pointer with its own type, so the caller sets the name and keeps a typed
    // pointer in one step.
    template <class W> W* Named(W* widget, const char* name)
    {
        widget->setObjectName(QLatin1String(name));
        return widget;
    }

    // Finds the control by object name. A control that is missing or has no text reads as "?".
    QString Text(const char* name) { return ControlText(FindControl(&window, name)).value_or("?"); }

    QWidget window;
    QLabel* latitude;
    TFloatEdit* leverArm;
    QCheckBox* enabled;
    QRadioButton* primary;
    QRadioButton* secondary;
    QComboBox* port;
    QTableWidget* grid;
    QTabWidget* pages;
    QListWidget* log;
    QPushButton* ok;
};

TEST_F(ControlsTest, DumpListsNamedValuesInWindowOrder)
{
    std::vector<std::pair<QString, QString>> expected = {
        {"Latitude", "45 25.29 N"},
        {"LeverArmX", "1"},
        {"Enabled", "on"},
        {"Primary", "on"},
        {"Secondary", "off"},
        {"Port", "COM1"},
        {"LedGood", "green"},
        {"LedBad", "red"},
        {"LedOff", "grey"},
        {"Grid[0,0]", "a"},
        {"Grid[0,1]", "b"},
        {"Grid[1,0]", "c\nd"},
        {"Grid[1,1]", ""},
        // A page of a tab that is not in front is still part of the window.
        {"PageLabel", "on the first page"},
        {"Log[0,0]", "first"},
        {"Log[1,0]", "second"},
    };
    // Windows created at start and not shown yet are read alike.
    EXPECT_EQ(WindowValues(&window), expected);
    window.show();
    // The same values are read before and after the window is shown.
    EXPECT_EQ(WindowValues(&window), expected);
}

TEST_F(ControlsTest, TextOfEachKind)
{
    // A tab widget reads as the title of the tab in front.
    EXPECT_EQ(Text("Pages"), "Ports");
    EXPECT_EQ(Text("OKButton"), "OK");
    EXPECT_EQ(Text("Log"), ""); // no current item
    log->setCurrentRow(1);
    EXPECT_EQ(Text("Log"), "second");
    EXPECT_EQ(ControlText(grid, 1, 0), "c\nd");
    // A row past the grid's end, or a cell address on a control without cells, gives no text.
    EXPECT_EQ(ControlText(grid, 2, 0), std::nullopt);
    EXPECT_EQ(ControlText(latitude, 0, 0), std::nullopt);
    // OneLine turns "\r\n" into one escaped newline, the same as a lone "\n".
    EXPECT_EQ(OneLine("c\nd\r\ne"), "c\\nd\\ne");
    EXPECT_EQ(FindControl(&window, "Nothing"), nullptr);
}

TEST_F(ControlsTest, EditIsTypedAndLeftAsTheOperatorDoes)
{
    // The responder records each message box (the test reads its caption) and the counter counts
    // beeps, both only while these objects live.
    ScopedMessageBoxResponder boxes;
    ScopedBeepCounter beeps;
    QSignalSpy exited(leverArm, &NumericEdit::exited);

    // The text is typed as an operator would type it. The letter is refused with one beep, the
    // rest is kept as "7.25", and leaving the edit emits exited once without any box.
    EXPECT_EQ(SetControl(leverArm, "7x.25"), "");
    EXPECT_EQ(leverArm->text(), "7.25"); // the letter was refused as typed
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(exited.count(), 1);
    EXPECT_TRUE(boxes.boxes().empty());

    // Out of range: the edit's own box on leaving, and it is not left.
    EXPECT_EQ(SetControl(leverArm, "12"), "");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Value out of Range");
    EXPECT_EQ(exited.count(), 1);

    leverArm->setEnabled(false);
    EXPECT_EQ(SetControl(leverArm, "3"), "is disabled");
}

TEST_F(ControlsTest, ChoicesAreMadeByTheirTexts)
{
    // Choosing by text also emits activated with the new index, as a user's pick does.
    QSignalSpy activated(port, &QComboBox::activated);
    EXPECT_EQ(SetControl(port, "COM2"), "");
    EXPECT_EQ(port->currentIndex(), 1);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].toInt(), 1);
    EXPECT_EQ(SetControl(port, "COM9"), "has no item \"COM9\"");

    QSignalSpy toggled(enabled, &QCheckBox::toggled);
    EXPECT_EQ(SetControl(enabled, "off"), "");
    // Setting the state it already has emits nothing, so two "off" calls give one toggled.
    EXPECT_EQ(SetControl(enabled, "off"), "");
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_EQ(Text("Enabled"), "off");
    EXPECT_EQ(SetControl(enabled, "yes"), "takes on or off, not \"yes\"");

    // Turning the second radio button on unchecks the first. A radio button can only be turned off
    // by choosing another.
    EXPECT_EQ(SetControl(secondary, "on"), "");
    EXPECT_FALSE(primary->isChecked());
    EXPECT_EQ(SetControl(secondary, "off"), "cannot be turned off");

    // A tab is chosen by its title without the mnemonic ampersand.
    EXPECT_EQ(SetControl(pages, "General"), "");
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(SetControl(pages, "Faults"), "has no tab \"Faults\"");

    QSignalSpy clicked(log, &QListWidget::itemClicked);
    // Choosing a list entry sets the current row and emits itemClicked once.
    EXPECT_EQ(SetControl(log, "second"), "");
    EXPECT_EQ(log->currentRow(), 1);
    EXPECT_EQ(clicked.count(), 1);

    EXPECT_EQ(SetControl(latitude, "1"), "cannot be set");
    EXPECT_EQ(SetControl(ok, "on"), "cannot be set (click it)");
}

TEST_F(ControlsTest, ClickNeedsAVisibleEnabledButton)
{
    // Shown first, because a click is refused on a control that is not visible.
    window.show();
    QSignalSpy clicked(ok, &QPushButton::clicked);
    EXPECT_EQ(ClickControl(ok), "");
    EXPECT_EQ(clicked.count(), 1);
    ok->setEnabled(false);
    EXPECT_EQ(ClickControl(ok), "is disabled");
    ok->setEnabled(true);
    ok->hide();
    EXPECT_EQ(ClickControl(ok), "is not visible");
    EXPECT_EQ(ClickControl(latitude), "cannot be clicked");
    // None of the refused clicks reached the button.
    EXPECT_EQ(clicked.count(), 1);
}

TEST(ColourNames, NameTheLampColours)
{
    const struct {
        QColor colour;
        const char* name;
    } cases[] = {
        {QColor(220, 0, 0), "red"},       {QColor(0, 190, 0), "green"},
        {QColor(128, 128, 128), "grey"},  {QColor(250, 250, 0), "yellow"},
        {QColor(0, 0, 200), "blue"},      {QColor(255, 140, 0), "orange"},
        {QColor(255, 255, 255), "white"}, {QColor(10, 10, 10), "black"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColourName(c.colour), c.name) << c.colour.name().toStdString();
}

// ---------------------------------------------------------------- menus

TEST(MenuPaths, FindVisibleItemsAfterTheirMenusOpened)
{
    QWidget window;
    auto* bar = new QMenuBar(&window);
    QMenu* file = bar->addMenu("&File");
    QAction* open = file->addAction("&Open...");
    QAction* save = file->addAction("&Save");
    QAction* secret = file->addAction("Secret");
    // Neither the hidden item nor the items of the hidden Help menu can be found.
    secret->setVisible(false);
    QMenu* recent = file->addMenu("&Recent");
    QAction* first = recent->addAction("GNSS && Nav Data...");
    QMenu* help = bar->addMenu("&Help");
    help->menuAction()->setVisible(false);
    // The menu's own rule sets its items when it opens.
    save->setEnabled(false);
    int opened = 0;
    // Save is enabled only inside aboutToShow, so finding it enabled proves its menu was opened.
    QObject::connect(file, &QMenu::aboutToShow, [&] {
        ++opened;
        save->setEnabled(true);
    });

    const struct {
        const char* path;
        QAction* item;
        const char* error;
    } cases[] = {
        {"File/Open...", open, ""},
        {"&File/&Open...", open, ""},
        {"File/Open", open, ""},
        {"File/Save", save, ""},
        {"File/Recent/GNSS & Nav Data", first, ""},
        {"File/Secret", nullptr, "no visible menu item \"File/Secret\""},
        {"Help/About...", nullptr, "no visible menu item \"Help\""},
        {"File", nullptr, "\"File\" is a menu, not an item"},
        {"File/Open/More", nullptr, "\"File/Open\" is an item, not a menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        QAction* item = nullptr;
        EXPECT_EQ(FindMenuItem(bar, c.path, &item), c.error);
        // item is set only on success and otherwise stays null.
        EXPECT_EQ(item, c.item);
    }
    EXPECT_GT(opened, 0);

    // A menu item clicked by its name opens its menus first.
    save->setEnabled(false);
    QSignalSpy triggered(save, &QAction::triggered);
    EXPECT_EQ(ClickControl(save), "");
    EXPECT_EQ(triggered.count(), 1);
    secret->setEnabled(true);
    // An invisible item is refused even when enabled.
    EXPECT_EQ(ClickControl(secret), "is not visible");
}

} // namespace
