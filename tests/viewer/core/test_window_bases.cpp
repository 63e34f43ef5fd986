// Window bases: placement, scaling, dispatch order, first-use holders, the
// registry, and the options dialog.
#include "form_zel_settings.h"
#include "settings.h"
#include "test_support.h"
#include "viewer/main/form_main.h"
#include "viewer/main/form_options.h"
#include "viewer_context.h"
#include "window_holder.h"
#include "window_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Dispatch calls are recorded in the static calls list, which all instances share, so the order
// across windows can be checked. onGroup runs test code in the middle of a dispatch.
class TestView : public TFormZelView
{
public:
    TestView(ViewerContext& context, QSize screen, const QString& name = "FormTestView")
        : TFormZelView(context), _screen(screen)
    {
        setObjectName(name);
        Edit1 = new QLineEdit(this);
        Edit1->setObjectName("Edit1");
        Edit1->setGeometry(10, 20, 100, 24);
        Kept = new QLineEdit(this);
        Kept->setObjectName("Kept");
        Kept->setGeometry(10, 60, 100, 24);
    }
    int GroupReceived(int) override
    {
        calls.push_back(objectName() + ":group");
        if (onGroup)
            onGroup();
        return 0;
    }
    int MessageReceived(int) override
    {
        calls.push_back(objectName() + ":message");
        return 0;
    }
    // Counts only resets with argument 0, the argument the holder passes at creation.
    bool ResetData(int argument) override
    {
        if (argument != 0)
            return false;
        ++resets;
        return true;
    }

    QLineEdit* Edit1;
    QLineEdit* Kept;
    static inline QStringList calls;
    std::function<void()> onGroup;
    int resets = 0;
    bool keep = false;

protected:
    // The screen size is injected so that placement and scaling do not depend on the real display.
    QSize ScreenSize() const override { return _screen; }
    void FormResize() override
    {
        // KeepBounds runs before the base resize, so Kept keeps its design geometry while the base
        // scales the other controls.
        if (keep)
            KeepBounds(Kept);
        TFormZelView::FormResize();
    }

private:
    QSize _screen;
};

// Parameters come in stored order, height before width. sync writes them out so a window built
// afterwards reads them.
void StorePlacement(const QString& name, int left, int top, int height, int width)
{
    WindowSettings settings(name);
    settings.setValue("Left", left);
    settings.setValue("Top", top);
    settings.setValue("Height", height);
    settings.setValue("Width", width);
    settings.sync();
}

} // namespace

TEST(WindowPlacement, StoredPlacementIsClampedToTheScreen)
{
    struct Case {
        const char* name;
        QSize screen;
        int left, top, height, width;
        QRect expected; // left, top, width, height
    };
    // Traced cases: at left 1900 there is no room for 400 pixels on a 1280 screen, so left goes to
    // 0. A 30×30 placement grows to 50×50 and then moves in to 1280 − 50 = 1230 and 1024 − 50 =
    // 974. Negative coordinates become 0. On a 600×480 screen the window takes the whole screen.
    const Case cases[] = {
        {"fits", {1280, 1024}, 100, 50, 300, 400, {100, 50, 400, 300}},
        {"past the right edge", {1280, 1024}, 1900, 50, 300, 400, {0, 50, 400, 300}},
        {"narrow near the edge", {1280, 1024}, 1250, 990, 30, 30, {1230, 974, 50, 50}},
        {"negative", {1280, 1024}, -20, -5, 300, 400, {0, 0, 400, 300}},
        {"small screen", {600, 480}, 100, 50, 300, 400, {0, 0, 600, 480}},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A new name for each case keeps each case's stored settings apart.
        const QString name = QString("FormPlaced%1").arg(index++);
        StorePlacement(name, c.left, c.top, c.height, c.width);
        ViewerContext context;
        TestView view(context, c.screen, name);
        view.show();
        QApplication::processEvents();
        EXPECT_EQ(QRect(view.pos(), view.size()), c.expected) << c.name;
    }
}

TEST(WindowPlacement, MissingValueKeepsDesignAndCloseStoresPlacement)
{
    {
        WindowSettings settings("FormPartial");
        settings.setValue("Left", 300);
        settings.setValue("Top", 200);
        // Width is left out, so the stored placement is ignored: the position is the one set with
        // move and the size is the design client size.
        settings.setValue("Height", 250); // no Width
    }
    ViewerContext context;
    TestView view(context, {1280, 1024}, "FormPartial");
    view.move(40, 30);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(view.pos(), QPoint(40, 30));
    EXPECT_EQ(view.size(),
              QSize(TFormZelView::kDesignClientWidth, TFormZelView::kDesignClientHeight));

    // Closing writes the placement back under the window's name.
    view.close();
    const WindowSettings settings("FormPartial");
    EXPECT_EQ(settings.ReadInteger("Left", -1), view.pos().x());
    EXPECT_EQ(settings.ReadInteger("Width", -1), view.width());
}

// At 1024×768 the reference size is the design 644×365. Doubling the width doubles Edit1's left,
// 10 to 20, and its width, 100 to 200, and leaves top, height and font. Doubling the height does
// the same for top, 20 to 40, and height, 24 to 48.
TEST(WindowScaling, TwiceTheWidthDoublesLeftAndWidthButNotTheFont)
{
    ViewerContext context;
    TestView view(context, {1024, 768});
    view.keep = true;
    const int designFont = TFormZelView::FontSize(view.Edit1->font());
    view.ShowSized();
    QApplication::processEvents();
    ASSERT_EQ(view.ReferenceSize(), QSize(644, 365));

    view.resize(2 * 644, 365);
    QApplication::processEvents();
    EXPECT_EQ(view.Edit1->geometry(), QRect(20, 20, 200, 24));
    EXPECT_EQ(TFormZelView::FontSize(view.Edit1->font()), designFont);
    EXPECT_EQ(view.Kept->geometry(), QRect(10, 60, 100, 24)) << "KeepBounds";

    view.resize(644, 2 * 365);
    QApplication::processEvents();
    EXPECT_EQ(view.Edit1->geometry(), QRect(10, 40, 100, 48));
}

TEST(WindowScaling, LargeScreenGrowsWindowControlsAndFont)
{
    ViewerContext context;
    TestView view(context, {1600, 1200});
    view.ShowSized();
    QApplication::processEvents();
    EXPECT_EQ(view.width(), 1006); // 644 * 1600 / 1024
    EXPECT_EQ(view.height(), 570); // 365 * 1200 / 768
    EXPECT_EQ(view.Edit1->width(), 156);
    EXPECT_EQ(TFormZelView::FontSize(view.font()), 13 * 570 / 365);

    // An 800×600 screen is smaller than the 1024×768 reference, and the window keeps its design
    // size instead of shrinking.
    ViewerContext small;
    TestView keeps(small, {800, 600});
    keeps.ShowSized();
    QApplication::processEvents();
    EXPECT_EQ(keeps.size(), QSize(644, 365));
    EXPECT_EQ(keeps.Edit1->geometry(), QRect(10, 20, 100, 24));
}

// Windows are told in creation order: First, Settings, Second, Third. First deletes Second while
// it handles the group, so Second is never called and is gone from the list afterwards, leaving
// three windows. Settings is not a TestView and adds nothing to calls.
TEST(WindowDispatch, CreationOrderAcceptsMessagesAndDestroyedWindows)
{
    ViewerContext context;
    TestView::calls.clear();
    auto* first = new TestView(context, {1024, 768}, "First");
    auto* settings = new TFormZelSettings(context);
    settings->setObjectName("Settings");
    auto* second = new TestView(context, {1024, 768}, "Second");
    auto* third = new TestView(context, {1024, 768}, "Third");
    // A window may go while others are told (a nested event loop).
    first->onGroup = [&] { delete second; };

    context.windows.GroupReceived();
    EXPECT_EQ(TestView::calls, QStringList({"First:group", "Third:group"}));
    TestView::calls.clear();
    context.windows.MessageReceived();
    EXPECT_EQ(TestView::calls, QStringList({"First:message", "Third:message"}));
    context.windows.ResetData();
    EXPECT_EQ(third->resets, 1);
    EXPECT_EQ(context.windows.Windows().size(), 3u);
    EXPECT_TRUE(settings->AcceptsMessages()) << "not connected";
}

namespace {

// Counts its records and its paints; a record makes it dirty.
class FrameView : public TFormZelView
{
public:
    FrameView(ViewerContext& context, const QString& name) : TFormZelView(context)
    {
        setObjectName(name);
    }
    int GroupReceived(int) override
    {
        ++records;
        MarkDirty();
        return 0;
    }
    int records = 0;
    std::vector<int> painted; // the record count at each paint

protected:
    void PaintFrame() override { painted.push_back(records); }
};

} // namespace

// Every window, shown or hidden, gets each record at once. The screen changes only in PaintFrame,
// once per frame, and only for shown windows marked dirty.
TEST(WindowFrames, EveryRecordIsSeenTheScreenChangesPerFrame)
{
    ViewerContext context;
    auto* shown = new FrameView(context, "Shown");
    auto* hidden = new FrameView(context, "Hidden");
    shown->show();
    EXPECT_FALSE(context.windows.FramePending());

    for (int i = 0; i < 5; ++i)
        context.windows.GroupReceived();
    EXPECT_EQ(shown->records, 5);
    EXPECT_EQ(hidden->records, 5) << "a hidden window keeps its state";
    EXPECT_TRUE(shown->painted.empty()) << "nothing painted between frames";
    EXPECT_TRUE(context.windows.FramePending());

    context.windows.PaintFrame();
    EXPECT_EQ(shown->painted, std::vector<int>({5})) << "one paint of the latest state";
    EXPECT_TRUE(hidden->painted.empty()) << "a hidden window paints nothing";
    EXPECT_FALSE(context.windows.FramePending());
    context.windows.PaintFrame();
    EXPECT_EQ(shown->painted.size(), 1u) << "nothing changed, nothing painted";

    // Shown again, a window paints what it kept at once, not a frame later.
    hidden->show();
    EXPECT_EQ(hidden->painted, std::vector<int>({5}));
    context.windows.PaintFrame();
    EXPECT_EQ(hidden->painted.size(), 1u);

    // The frame timer paints by itself.
    context.windows.GroupReceived();
    ASSERT_TRUE(context.windows.FramePending());
    EXPECT_TRUE(
        WaitUntil([&] { return shown->painted.size() == 2 && hidden->painted.size() == 2; }));
    EXPECT_EQ(shown->painted.back(), 6);

    // A period after the last frame, a new state is painted at the event
    // loop's next turn, not a period later: frames keep their cadence.
    (void)WaitUntil([] { return false; }, 2 * 1000 / WindowList::kFramesPerSecond);
    context.windows.GroupReceived();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown->painted.size(), 3u);
}

TEST(WindowRegistry, StartupOrderHoldersAndMenuPaths)
{
    ViewerContext context;
    WindowRegistry registry;
    int created = 0;
    const auto factory = [&](ViewerContext& c, QWidget*) -> TFormZelBase* {
        ++created;
        return new TestView(c, {1024, 768}, QString());
    };
    // Registered in another order than the catalogue's start-up list.
    registry.Add(kFormCommandReply, factory);
    registry.Add(kFormImuData, factory);
    registry.Add(kFormScsiLogging, factory);
    // StartupEntries follows the catalogue's start-up order, not the order of Add, and leaves out
    // windows created on first use.
    const auto startup = registry.StartupEntries();
    ASSERT_EQ(startup.size(), 2u) << "the IMU data window is created on first use";
    EXPECT_EQ(startup[0]->name, kFormScsiLogging);
    EXPECT_EQ(startup[1]->name, kFormCommandReply);
    EXPECT_EQ(registry.Find(kFormImuData)->window, FindCatalogueWindow(kFormImuData));

    // Peek does not create. The first Get calls the factory, runs ResetData(0) and registers the
    // window under its name; later Get calls return the same window.
    TWindowHolder holder(*registry.Find(kFormImuData), context);
    EXPECT_EQ(holder.Peek(), nullptr);
    TFormZelBase* window = holder.Get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(holder.Get(), window);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(window->objectName(), kFormImuData);
    EXPECT_EQ(static_cast<TestView*>(window)->resets, 1) << "ResetData(0) at creation";
    EXPECT_EQ(context.windows.Find(kFormImuData), window);
    holder.Release();
    EXPECT_EQ(context.windows.Find(kFormImuData), window) << "released, not destroyed";

    // A later factory of a name replaces the earlier one.
    int replaced = 0;
    registry.Add(kFormImuData, [&](ViewerContext& c, QWidget*) -> TFormZelBase* {
        ++replaced;
        return new TestView(c, {1024, 768}, QString());
    });
    // Adding a name again replaces its factory instead of adding an entry, so three entries remain
    // and the new factory is the one called.
    EXPECT_EQ(registry.Entries().size(), 3u);
    delete CreateRegisteredWindow(*registry.Find(kFormImuData), context);
    EXPECT_EQ(replaced, 1);

    // A single slash separates menu levels; a doubled slash stands for a literal slash in the item
    // text.
    EXPECT_EQ(SplitMenuPath("&Settings/&Input//Output Ports..."),
              QStringList({"&Settings", "&Input/Output Ports..."}));
    EXPECT_EQ(SplitMenuPath("&View/&Modem State/Base &1..."),
              QStringList({"&View", "&Modem State", "Base &1..."}));
}

TEST(WindowRegistryDeathTest, ANameOutsideTheCatalogueStopsTheProgram)
{
    WindowRegistry registry;
    const auto factory = [](ViewerContext& c, QWidget*) -> TFormZelBase* {
        return new TFormZelView(c);
    };
    // A misspelt name would otherwise leave its window without menu item.
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the Qt application has threads
    // Add stops the program for any name the catalogue does not list.
    EXPECT_DEATH(registry.Add("FormMesageLog", factory), "not in the catalogue");
}

TEST(DateFormat, YearsShowWithFourDigits)
{
    // A two-digit "yy" becomes "yyyy"; formats that already use four digits, or have no year, stay
    // as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"d/M/yy", "d/M/yyyy"},
        {"dd.MM.yyyy", "dd.MM.yyyy"},
        {"yy-MM-dd", "yyyy-MM-dd"},
        {"dd MMM", "dd MMM"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(FourDigitYearFormat(format), expected) << format;
}

// The dialog reads both options from the context when it is built. Ok writes the check boxes back
// and closes with kModalOk, even though nothing is connected.
TEST(OptionsDialog, ShowsAndStoresTheTwoOptionsWithoutConnection)
{
    ViewerContext context;
    context.options.alarmsEnabled = true;
    context.options.promptMessageLog = false;
    TFormOptions options(context);
    options.show();
    QApplication::processEvents();
    EXPECT_EQ(options.windowTitle(), "ZEL Controller Options");
    EXPECT_TRUE(options.CheckBoxAlarmEnabled->isChecked());
    EXPECT_FALSE(options.CheckBoxPromptMsgLog->isChecked());
    EXPECT_TRUE(options.buttonClose->isEnabled()) << "Ok works while only monitoring";
    EXPECT_FALSE(options.buttonApply->isVisible());
    EXPECT_EQ(options.buttonCancel->text(), "Cancel");

    options.CheckBoxAlarmEnabled->setChecked(false);
    options.CheckBoxPromptMsgLog->setChecked(true);
    options.buttonClose->click();
    EXPECT_EQ(options.result(), kModalOk);
    EXPECT_FALSE(options.isVisible());
    EXPECT_FALSE(context.options.alarmsEnabled);
    EXPECT_TRUE(context.options.promptMessageLog);
}
