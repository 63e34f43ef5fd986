// Status windows built on the table-driven base, fed groups built in the
// test through the real registry and dispatch (offscreen): their texts,
// bad input, reset, hidden windows, and the rules a table cannot say.
#include "byte_stream.h"
#include "catalogue.h"
#include "form_dahs_solution.h"
#include "form_imu_data.h"
#include "form_statistics.h"
#include "item_path.h"
#include "kar_data.h"
#include "led_image.h"
#include "load_chart.h"
#include "navigation_groups.h"
#include "process_status_groups.h"
#include "record_buffers.h"
#include "sbas_settings.h"
#include "status_groups.h"
#include "status_window_fixture.h"
#include "test_support.h"
#include "view_windows.h"
#include "viewer_context.h"
#include "window_registry.h"

#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The nine control names TFormImuData binds for Group 4. The reset tests walk this list to check
// that every control is blank, so a control the window gains but this list lacks goes unchecked.
const char* const kImuLabels[] = {
    "DeltaVelocityX", "DeltaVelocityY", "DeltaVelocityZ", "DeltaAngleX", "DeltaAngleY",
    "DeltaAngleZ",    "DataStatus",     "ImuType",        "DataRate",
};

// Adds only a Group 4 filler to StatusWindowFixture. Create, Dispatch and Text, used throughout,
// come from that fixture: they build a window by name, hand it a group, and read a named control's
// text.
class StatusWindowTest : public StatusWindowFixture
{
protected:
    // Sets every Group 4 field the IMU window shows. Only the status byte and the rate code vary
    // between callers, so any test can expect the same fixed texts: velocity X "-12", Z
    // "2147483646", angle Y "-8" and type "17".
    static void Fill(CGroup4& imu, unsigned char status, unsigned char rate)
    {
        imu.Detla_velocity.X.Set(-12);
        imu.Detla_velocity.Y.Set(0);
        // 2147483646 is one below the signed 32-bit maximum, so the window must print the full
        // value without cutting it or flipping its sign.
        imu.Detla_velocity.Z.Set(2147483646);
        imu.Detla_angle.X.Set(7);
        imu.Detla_angle.Y.Set(-8);
        imu.Detla_angle.Z.Set(9);
        imu.Bad_raw_IMU_frame_status.Set(status);
        imu.IMU_type.Set(17);
        imu.Data_rate.Set(rate);
    }
};

} // namespace

// Drives the status and rate codes through the window's texts. It uses one window and a fresh
// group per row, so each row also shows that a new record overwrites the texts of the one before.
TEST_F(StatusWindowTest, ImuDataTexts)
{
    auto* window = Create<TFormImuData>(kFormImuData);
    ASSERT_NE(window, nullptr);
    window->show();
    EXPECT_EQ(window->windowTitle(), "IMU Data");
    // Per the table, status 1 reads "1 Bad Frame", 2 and 3 read "2 Bad Frames", 4 and 7 read "3
    // Bad Frames", and 0x40 falls outside as "Unknown: 64". Rate codes 0 to 7 give 50, 100, 200,
    // 400, 125, 500, 250 and 300 Hz in that order; 8 and 9 read "Unknown: n" and 0xFF reads "N/A".
    const struct {
        unsigned char status, rate;
        const char *StatusText, *rateText;
    } cases[] = {
        {0, 0, "Good", "50 Hz"},
        {1, 1, "1 Bad Frame", "100 Hz"},
        {2, 2, "2 Bad Frames", "200 Hz"},
        {3, 3, "2 Bad Frames", "400 Hz"},
        {4, 4, "3 Bad Frames", "125 Hz"},
        {7, 5, "3 Bad Frames", "500 Hz"},
        {0x40, 6, "Unknown: 64", "250 Hz"},
        {0, 7, "Good", "300 Hz"},
        {0, 8, "Good", "Unknown: 8"},
        {0, 9, "Good", "Unknown: 9"},
        {0, 0xFF, "Good", "N/A"},
    };
    for (const auto& c : cases) {
        CGroup4 imu;
        Fill(imu, c.status, c.rate);
        Dispatch(imu);
        EXPECT_EQ(Text(window, "DataStatus"), c.StatusText) << int(c.status);
        EXPECT_EQ(Text(window, "DataRate"), c.rateText) << int(c.rate);
    }
    // These fields are the same in every row, so after the loop they must show the last record's
    // values.
    EXPECT_EQ(Text(window, "DeltaVelocityX"), "-12");
    EXPECT_EQ(Text(window, "DeltaVelocityZ"), "2147483646");
    EXPECT_EQ(Text(window, "DeltaAngleY"), "-8");
    EXPECT_EQ(Text(window, "ImuType"), "17");
}

// Covers three things: controls are blank at creation, a group too short to reach the rate field,
// and how ResetData answers to its argument.
TEST_F(StatusWindowTest, ImuDataShortGroupAndReset)
{
    auto* window = Create<TFormImuData>(kFormImuData);
    window->show();
    for (const char* label : kImuLabels)
        EXPECT_EQ(Text(window, label), "") << "empty from creation: " << label;

    CGroup4 imu;
    Fill(imu, 0, 2);
    Dispatch(imu);
    ASSERT_EQ(Text(window, "DataRate"), "200 Hz");

    // A group whose byte count ends before "Data Rate" (26 data bytes, no pad).
    imu.Data_rate.Set(1);
    // The checksum is recomputed after the rate changes to 1. Only the first 26 data bytes are
    // then copied, so the image ends before "Data Rate".
    imu.Set_checksum();
    const unsigned char* data = imu.Group_data.Get_data_pointer();
    // GroupImage wraps those 26 bytes as group 4. The window must then show "N/A" for the rate,
    // neither keeping 200 Hz nor reading the 1 that sits past the end. ImuType and DataStatus,
    // which fall inside the 26 bytes, still show.
    Dispatch(GroupImage(4, std::vector<unsigned char>(data, data + 26)));
    EXPECT_EQ(Text(window, "DataRate"), "N/A") << "not the previous record's rate";
    EXPECT_EQ(Text(window, "ImuType"), "17");
    EXPECT_EQ(Text(window, "DataStatus"), "Good");

    // ResetData(1) answers false and leaves the texts as they are. ResetData(0) answers true and
    // blanks all nine controls.
    EXPECT_FALSE(window->ResetData(1));
    EXPECT_EQ(Text(window, "ImuType"), "17");
    EXPECT_TRUE(window->ResetData(0));
    for (const char* label : kImuLabels)
        EXPECT_EQ(Text(window, label), "") << label;
    // The frame painted after the reset must not bring back the values from before it. This shows
    // the reset drops the stored record as well as the texts.
    context.windows.PaintFrame();
    EXPECT_EQ(Text(window, "ImuType"), "") << "the old ZEL's values are not painted again";
}

// A hidden window keeps every record it is given but paints nothing. Dirty reports that a paint is
// owed, and show paints only the latest record.
TEST_F(StatusWindowTest, HiddenWindowKeepsItsStateAndShowsTheLatestWhenShown)
{
    auto* window = Create<TFormImuData>(kFormImuData);
    ASSERT_FALSE(window->isVisible());
    CGroup4 first;
    Fill(first, 0, 1);
    Dispatch(first);
    CGroup4 latest;
    Fill(latest, 1, 3);
    Dispatch(latest);
    // Two records arrive while the window is hidden. On show, only the second one (status 1, rate
    // 3) may appear: "400 Hz" and "1 Bad Frame".
    EXPECT_EQ(Text(window, "DataRate"), "") << "a hidden window paints nothing";
    EXPECT_TRUE(window->Dirty());

    window->show();
    EXPECT_EQ(Text(window, "DataRate"), "400 Hz");
    EXPECT_EQ(Text(window, "DataStatus"), "1 Bad Frame");

    // Hidden again, it still takes every record in.
    window->hide();
    // Dispatched after the second hide: rate code 0 must read "50 Hz" once the window is shown
    // again.
    CGroup4 after;
    Fill(after, 2, 0);
    Dispatch(after);
    window->show();
    EXPECT_EQ(Text(window, "DataRate"), "50 Hz");
}

// Checks Version_number_after on its own first, then the options and texts that the statistics
// window takes from Group 99.
TEST_F(StatusWindowTest, StatisticsKeepsTheVersionCodesInTheOptions)
{
    // The second row shows that digits past the ninth are dropped: 1234567890 reads 123456789. The
    // third shows that a tag followed by a space or a letter gives 0. An empty text gives 0 for
    // both tags.
    const struct {
        const char* text;
        unsigned char dac;
        std::uint32_t primary, secondary;
    } cases[] = {
        {"ZEL 5.2 DAC PGPS17 SGPS4", 1, 17, 4},
        {"ZEL 5.2 PGPS1234567890", 0, 123456789, 0}, // at most 9 digits
        {"ZEL 5.2 PGPS SGPSx", 0, 0, 0},             // letters without a number
        {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Version_number_after(c.text, "PGPS"), c.primary) << c.text;
        EXPECT_EQ(Version_number_after(c.text, "SGPS"), c.secondary) << c.text;
    }

    auto* window = Create<TFormStatistics>(kFormStatistics);
    ASSERT_NE(window, nullptr);
    // The window exists before any Group 99 arrives, and the primary receiver model starts at 255,
    // which marks it as unknown.
    EXPECT_EQ(context.options.primaryReceiverModel, 255u) << "unknown until Group 99 comes";
    CGroup99 version;
    // After the first NUL nothing counts.
    std::memcpy(version.System_version_and_options.Get_data_pointer(), "ZEL DAC PGPS12\0SGPS7", 20);
    version.Pri_gps_version.Set_text("OEM 7.1");
    version.Number_of_runs.Set(42);
    Dispatch(version);
    EXPECT_EQ(context.options.dacVersion, 1);
    EXPECT_EQ(context.options.primaryReceiverModel, 12u);
    EXPECT_EQ(context.options.secondaryReceiverModel, 0u);
    // Shown only after the dispatch, so its texts come from the stored record at the first paint.
    window->show();
    EXPECT_EQ(Text(window, "SystemVersion"), "ZEL DAC PGPS12");
    EXPECT_EQ(Text(window, "PriGpsVersion"), "OEM 7.1");
    EXPECT_EQ(Text(window, "NumberOfRuns"), "42");
}

// Group 20005's loads go both to texts and to Chart1, and a reset clears both.
TEST_F(StatusWindowTest, SystemStatisticsChartsTheLoad)
{
    auto* window = Create<TFormStatisticsStatus>(kFormStatisticsStatus);
    ASSERT_NE(window, nullptr);
    window->show();
    CGroup20005 load;
    load.Current_CPU_load.Set(37);
    load.Average_CPU_load.Set(20);
    load.Maximum_CPU_load.Set(99);
    // 0xFFFF marks the minimum load as not available. Its text reads "N/A" and its chart entry,
    // index 3, holds 0.
    load.Minimum_CPU_load.Set(0xFFFF); // not available
    Dispatch(load);
    EXPECT_EQ(Text(window, "CurrentCpuLoad"), "37");
    EXPECT_EQ(Text(window, "MinimumCpuLoad"), "N/A");
    // Chart entry 0 holds the current load and entry 2 the maximum, as plain doubles.
    EXPECT_EQ(window->Chart1->Load(0), 37.0);
    EXPECT_EQ(window->Chart1->Load(2), 99.0);
    EXPECT_EQ(window->Chart1->Load(3), 0.0);
    window->ResetData(0);
    EXPECT_EQ(window->Chart1->Load(0), 0.0);
    EXPECT_EQ(Text(window, "CurrentCpuLoad"), "");
}

TEST(AmbiguityStatus, SlipThenSearchingThenFixed)
{
    // Bound to a zeroed 128-byte buffer. Slip bits 0 and 1 and error bits 1 and 2 give the four
    // rows: slip only, slip with error, error only, and neither. Row 1 shows that a slip outranks
    // an ambiguity error.
    CKar_data search;
    unsigned char buffer[128] = {};
    search.Bind(buffer);
    search.Cycle_slip_flags.Set(0b0011);
    search.Ambiguities_error_status.Set(0b0110);
    const char* const expected[] = {"Slip", "Slip", "Searching", "Fixed"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(Ambiguity_status_text(search, row), expected[row]) << row;
}

namespace {

// A window that answers ISbasSettings with a private service index the test can set. It carries
// the SBAS settings form's object name.
class SbasStandIn : public TFormZelView, public ISbasSettings
{
public:
    explicit SbasStandIn(ViewerContext& context) : TFormZelView(context)
    {
        setObjectName(kFormSbasSettings);
    }
    int PrivateServiceIndex() const override { return index; }
    int index = -1;
};

} // namespace

// The DGPS status window's HP/XP box shows when no SBAS settings window exists. With one present,
// the box hides for private service index 0 and shows for any other index, -1 included.
TEST_F(StatusWindowTest, DgpsStatusHidesTheHpXpBoxForTheFirstPrivateService)
{
    auto* window = Create<TFormZelView>(kFormOmniStarStatus);
    ASSERT_NE(window, nullptr);
    auto* box = window->findChild<QGroupBox*>("GroupBoxHpXp");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), "HP/XP Status");
    window->ShowView();
    EXPECT_TRUE(box->isVisible()) << "without the SBAS dialog";
    window->hide();

    SbasStandIn sbas(context);
    // The sequence returns to 0 after 3, so each ShowView must recheck the index instead of
    // keeping an earlier choice.
    for (const auto& [index, shown] : {std::pair{0, false}, {3, true}, {0, false}, {-1, true}}) {
        sbas.index = index;
        window->ShowView();
        EXPECT_EQ(box->isVisible(), shown) << index;
        window->hide();
    }
}

namespace {

// A window's layout: its boxes inside the window and above the Close
// button, apart from each other, and every control inside its box.
void ExpectTidyLayout(const TFormStatusView& window)
{
    const std::string name = window.objectName().toStdString();
    const QList<QGroupBox*> boxes = window.findChildren<QGroupBox*>();
    ASSERT_FALSE(boxes.isEmpty()) << name;
    const int closeTop = window.buttonClose->geometry().top();
    for (const QGroupBox* box : boxes) {
        const std::string boxName = name + " " + box->objectName().toStdString();
        const QWidget* page = box->parentWidget();
        // A box may sit on a tab page rather than directly on the window. Its position is mapped
        // from its parent to window coordinates before it is compared with the window's rect and
        // the Close button.
        const QRect onWindow(page->mapTo(&window, box->pos()), box->size());
        EXPECT_TRUE(window.rect().contains(onWindow)) << boxName;
        EXPECT_LT(onWindow.bottom(), closeTop) << boxName;
        for (const QGroupBox* other : boxes) {
            // Overlap is compared only between boxes with the same parent. Boxes on different tab
            // pages share coordinates but are never shown together.
            if (other != box && other->parentWidget() == page) {
                EXPECT_FALSE(box->geometry().intersects(other->geometry()))
                    << boxName << " and " << other->objectName().toStdString();
            }
        }
        // Only direct children that carry an object name are checked against the box's own rect;
        // unnamed children are skipped.
        for (const QWidget* control : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->objectName().isEmpty()) {
                EXPECT_TRUE(box->rect().contains(control->geometry()))
                    << boxName << ": " << control->objectName().toStdString();
            }
        }
    }
}

} // namespace

// Checks every registered window that turns out to be a TFormStatusView. Requiring checked above
// zero keeps the test from passing when the dynamic_cast matches nothing.
TEST_F(StatusWindowTest, LayoutsKeepBoxesApartAndControlsInside)
{
    int checked = 0;
    for (const WindowEntry& entry : registry.Entries())
        if (auto* window = dynamic_cast<TFormStatusView*>(CreateRegisteredWindow(entry, context))) {
            ExpectTidyLayout(*window);
            ++checked;
        }
    EXPECT_GT(checked, 0);
}

namespace {

// clang-format off
constexpr StatusItem kLampItems[] = {
    {.caption = "Aligned", .field = {.control = "LedAligned", .record = 10, .path = "General Status A", .format = FieldFormat::Lamp, .bit = 3}, .kind = StatusKind::Lamp},
    {.caption = "Mode", .field = {.control = "StatusA", .record = 10, .path = "General Status A", .picture = " 0x%8.8X"}},
};
constexpr StatusItem kImuItems[] = {
    {.caption = "Data Rate", .field = {.control = "DataRate", .record = 4, .path = "Data Rate"}},
};
// GroupBoxLamps sets no tab and lands on the first page, "Status". GroupBoxImu's tab 1 places it
// on the "IMU" page.
constexpr StatusBox kTabBoxes[] = {
    {.name = "GroupBoxLamps", .caption = "Lamps", .items = kLampItems, .pairs = 2},
    {.name = "GroupBoxImu", .caption = "IMU", .items = kImuItems, .tab = 1},
};
constexpr const char* kTabs[] = {"Status", "IMU"};
// clang-format on
constexpr StatusLayout kTabLayout{
    .boxes = kTabBoxes, .tabs = kTabs, .lamps = LedConvention::SetIsFault, .clears = false};

} // namespace

TEST_F(StatusWindowTest, TabsAndLampsOfALayout)
{
    // Built directly from the layout under the NVM diagnostic window's name, bypassing the
    // registry.
    TFormStatusView window(context, nullptr, kFormDisplayDataNvmDiagnostic, kTabLayout);
    window.ResetData(0);
    window.show();
    ExpectTidyLayout(window);
    ASSERT_NE(window.Tabs(), nullptr);
    ASSERT_EQ(window.Tabs()->count(), 2);
    EXPECT_EQ(window.Tabs()->tabText(1), "IMU");
    EXPECT_EQ(window.Box("GroupBoxImu")->parentWidget(), window.Tabs()->widget(1));
    auto* lamp = window.findChild<CLed_image*>("LedAligned");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(lamp->ImageList(), nullptr);
    // Image 2 is the grey lamp, held until data arrives.
    EXPECT_EQ(lamp->ImageIndex(), 2) << "grey before data";

    CGroup10 status;
    // Bit 3 of General Status A is the lamp's bit. Under SetIsFault, a set bit picks image 1, and
    // the picture " 0x%8.8X" shows the same word as " 0x00000008".
    status.General_status_A.Set(1u << 3);
    Dispatch(status);
    EXPECT_EQ(lamp->ImageIndex(), 1);
    // A set bit is a fault: image 1 red.
    const QImage image = lamp->ImageList()->Image(1);
    // The centre pixel of image 1 must be more red than green.
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_GT(centre.red(), centre.green());
    EXPECT_EQ(Text(&window, "StatusA"), " 0x00000008");

    // With clears false, ResetData(0) answers false and the Mode text stays.
    EXPECT_FALSE(window.ResetData(0)) << "this layout does not clear";
    EXPECT_EQ(Text(&window, "StatusA"), " 0x00000008");
}

// What each window's own texts make of a field: a group of the catalogue
// with one field set, through the window's table.
TEST_F(StatusWindowTest, EachWindowsTextsOfItsFields)
{
    // Each row names a window, a catalogue group, a field path, a value or text, the control, and
    // the expected text. The rows show that each window formats its own way. Base GPS status shows
    // a baseline of 12345.0 as "12.345", while IIN solution shows 1.25 as "1.250". A satellite
    // frequency of 1557845000 reads "1557.8450", and 4000000000 is shown whole.
    const struct {
        const char* window;
        unsigned short group;
        const char* path;
        double value;
        const char* text; // set instead of the value when given
        const char* control;
        const char* shown;
    } cases[] = {
        {kFormDahsSolution, 9, "Solution Status", 6, nullptr, "SolutionStatus",
         "Solution without Install data"},
        {kFormDahsSolution, 9, "Solution Status", 7, nullptr, "SolutionStatus", "Unknown: 7"},
        {kFormDahsSolutionStatus, 20036, "Solution Status", 3, nullptr, "SolutionStatus",
         "Fixed Integer Test Install"},
        {kFormIinSolution, 20, "Solution Status", 6, nullptr, "SolutionStatus",
         "Degraded Fixed Integer"},
        {kFormIinSolution, 20, "Baseline Length", 1.25, nullptr, "BaselineLength", "1.250"},
        {kFormUserTimeData, 17, "User Time Valid", 1, nullptr, "UserTimeStatus", "Valid"},
        {kFormUserTimeData, 17, "User Time Valid", 0, nullptr, "UserTimeStatus", "Invalid"},
        {kFormBaseGpsStatus, 20021, "Posted Base Position Type", 2, nullptr, "UsedMessageType",
         "RTCM Type24"},
        {kFormBaseGpsStatus, 20021, "Posted Base Position Type", 3, nullptr, "UsedMessageType",
         "Unknown"},
        {kFormBaseGpsStatus, 20021, "Baseline Length", 12345.0, nullptr, "BaselineLength",
         "12.345"},
        {kFormBase2GpsStatus, 20030, "Input Hardware Port", 0, "COM2", "InputPort", "COM2"},
        {kFormModemState2, 22, "Connection Status", 0, "CONNECT 9600", "ConnectionStatus",
         "CONNECT 9600"},
        {kFormGeoidModel, 20046, "Error. of fopen", 1, nullptr, "FileOpen", "Ok"},
        {kFormGeoidModel, 20046, "Error. of fopen", 0, nullptr, "FileOpen", "Error"},
        {kFormGeoidModel, 20046, "Data 16", -0.5, nullptr, "Data16", "-0.500000"},
        {kFormOmniStarStatus, 29, "OmniSTAR Status", 7, nullptr, "OmniStarStatus",
         "Fully Tracking Satellite"},
        {kFormOmniStarStatus, 29, "OmniSTAR Status", 8, nullptr, "OmniStarStatus",
         "Unknown Status"},
        {kFormOmniStarStatus, 29, "Satellite Frequency", 1557845000.0, nullptr,
         "SatelliteFrequency", "1557.8450"},
        {kFormOmniStarStatus, 29, "Active Flag", 1, nullptr, "ActiveFlag", "Active"},
        {kFormEventData, 32, "Event 5 Pulse Number", 4000000000.0, nullptr, "EventCount5",
         "4000000000"},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.window) + " " + c.control;
        // A window created for an earlier row is reused. Several rows then share one window, and
        // each dispatch must overwrite the control's last text.
        QWidget* window = context.windows.Find(QLatin1String(c.window));
        if (!window) {
            window = Create<TFormStatusView>(c.window);
            ASSERT_NE(window, nullptr) << what;
            window->show();
        }
        const CatalogueEntry* entry = FindCatalogueEntry(true, c.group);
        ASSERT_NE(entry, nullptr) << what;
        // The catalogue builds an empty record for the group. FindItem then looks up the field by
        // its path in the record's item tree.
        std::unique_ptr<CIcd_base> record = entry->make(nullptr, 0);
        auto* group = dynamic_cast<CGroup_base*>(record.get());
        CItem* field = FindItem(*record->Data(), c.path);
        ASSERT_TRUE(group && field) << what;
        // Text fields are set through a TScalar<char*> cast and numeric fields through SetReal.
        if (c.text)
            static_cast<TScalar<char*>*>(field)->Set_text(c.text);
        else
            field->SetReal(c.value);
        Dispatch(*group);
        EXPECT_EQ(Text(window, c.control), c.shown) << what;
    }
}
