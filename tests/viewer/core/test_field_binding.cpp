// The field binding: labels bound to group fields by table, the groups read
// and checked by a real group registry as the display-port receiver does.
#include "field_binding.h"
#include "led_image.h"
#include "navigation_groups.h"
#include "navigator_status_groups.h"
#include "record_buffers.h"
#include "status_groups.h"
#include "test_support.h"
#include "zel_util.h"

#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

QString KmhText(const CItem& speed)
{
    return speed.IsNotAvailable() ? QStringLiteral("stopped")
                                  : QString::number(speed.GetReal() * 3.6, 'f', 1);
}

// Indexed by the field's value, so 2 gives "200 Hz". The nullptr at index 3 is a hole, shown like
// a value past the end: 3 gives "Unknown: 3" and 9 gives "Unknown: 9". The byte's not-available
// value 0xFF gives "N/A".
constexpr const char* kDataRates[] = {"50 Hz", "100 Hz", "200 Hz", nullptr, "400 Hz"};

// clang-format off
constexpr FieldRow kRows[] = {
    {.control = "Altitude", .record = 1, .path = "Position/Altitude Component"},
    {.control = "Latitude", .record = 1, .path = "Position/Latitude Component", .format = FieldFormat::Latitude, .decimals = 2},
    {.control = "Roll", .record = 1, .path = "Group Data/Attitude/Roll Component", .picture = "0.0"},
    {.control = "Speed", .record = 1, .path = "Speed", .format = FieldFormat::Scaled, .picture = "0.00", .scale = 3.6},
    {.control = "SpeedRule", .record = 1, .path = "Speed", .format = FieldFormat::Custom, .text = &KmhText},
    {.control = "Status", .record = 1, .path = "Solution Status", .picture = "0x%02X"},
    {.control = "DataRate", .record = 4, .path = "Data Rate", .format = FieldFormat::Texts, .texts = kDataRates},
    {.control = "DataRateShort", .record = 4, .path = "Data Rate", .format = FieldFormat::Texts, .texts = kDataRates, .unknown = "Unknown", .unknownValue = false},
    {.control = "EventTime", .record = 5, .path = "Time 1", .format = FieldFormat::Time},
    {.control = "EventSeconds", .record = 5, .path = "Time 1", .format = FieldFormat::Time, .microseconds = false},
    {.control = "EventCount", .record = 5, .path = "Event Pulse Number", .picture = "%u"},
    // Names a record repeats: the occurrence counts from 0 in wire order.
    {.control = "Imgr1", .record = 20006, .path = "No. of mgs from imgr"},
    {.control = "Imgr2", .record = 20006, .path = "No. of mgs from imgr", .index = 1},
    {.control = "KarData4", .record = 20029, .path = "Data", .index = 3},
};
// clang-format on

class FieldBindingTest : public ::testing::Test
{
protected:
    // Each label is named after its row and parented to the window before the binding is built.
    // The constructor looks controls up by name and stops the program when one is absent, as the
    // death test below shows.
    void SetUp() override
    {
        // The expected texts use a point as decimal separator, so the default locale is fixed to
        // keep locale-dependent formatting from giving a comma on other machines.
        QLocale::setDefault(QLocale::c());
        for (const FieldRow& row : kRows) {
            auto* label = new QLabel(&window);
            label->setObjectName(QLatin1String(row.control));
        }
        binding = std::make_unique<FieldBinding>(window, groups, kRows);
    }

    // Looks the label up by object name; only names created in SetUp are asked for.
    QString Text(const char* control) const
    {
        return window.findChild<QLabel*>(QLatin1String(control))->text();
    }

    // Bytes as they come on the display port: read into the registry's
    // receive buffer and checked, then offered to the binding.
    bool Receive(const std::vector<unsigned char>& bytes)
    {
        // The bytes go into the shared receive buffer and replace whatever group was there. The
        // check must pass before the binding is offered the group.
        CByte_stream stream(bytes.data(), bytes.size());
        stream >> groups;
        EXPECT_EQ(groups.Check(), kValidGroup);
        // A non-null result means the binding kept a copy of the group. A group number no row
        // names gives null, so this returns false for it.
        return binding->Receive() != nullptr;
    }
    template <class Group> bool Receive(Group& group)
    {
        // The checksum is set first so the copied bytes pass Check in the overload above; Get_size
        // covers the whole group image.
        group.Set_checksum();
        const unsigned char* data = group.Get_data_pointer();
        return Receive(std::vector<unsigned char>(data, data + group.Get_size()));
    }

    // Members are destroyed in reverse order, so the binding goes first while the window with its
    // labels and the group buffer it refers to still exist.
    QWidget window;
    CGroup_buffer groups;
    std::unique_ptr<FieldBinding> binding;
};

} // namespace

TEST_F(FieldBindingTest, EachFormatAndNotAvailable)
{
    CGroup1 navigation;
    navigation.Position.Altitude.Set(70.1236);
    navigation.Position.Latitude.Set(-0.5);
    navigation.Attitude.Roll.Set(-0.26);
    navigation.Speed.Set(10.0f);
    navigation.Solution_status.Set(0x2A);
    CGroup4 imu;
    imu.Data_rate.Set(2);
    CGroup5 event;
    event.Time_1.Set(45296.5);
    event.Time_1_type.Set(2);
    // 4000000000 does not fit a signed 32-bit int, so the "%u" row shows the count is formatted
    // unsigned.
    event.Event_pulse_number.Set(4000000000ul);
    ASSERT_TRUE(Receive(navigation));
    ASSERT_TRUE(Receive(imu));
    ASSERT_TRUE(Receive(event));
    // Nothing reaches the labels until Paint; the three Receive calls only update what the binding
    // keeps.
    binding->Paint();

    const struct {
        const char* control;
        const char* text;
    } shown[] = {
        {"Altitude", "70.124"},
        {"Roll", "-0.3"},
        {"Speed", "36.00"},
        {"SpeedRule", "36.0"},
        {"Status", "0x2A"},
        {"DataRate", "200 Hz"},
        {"EventTime", "  12:34:56.500000 UTC"},
        {"EventSeconds", "  12:34:57 UTC"},
        {"EventCount", "4000000000"},
    };
    for (const auto& s : shown)
        EXPECT_EQ(Text(s.control), QString::fromLatin1(s.text)) << s.control;
    // The expected latitude text comes from the Latitude_text helper with the row's 2 decimals, so
    // the test does not spell the format out.
    EXPECT_EQ(Text("Latitude"), Latitude_text(-0.5, 2));

    // Not available, outside a list, a hole in a list, ZEL's own time.
    CGroup1 unknown;
    // A default-constructed group carries the not-available value in every field, so every
    // table-driven group 1 label turns to "N/A".
    ASSERT_TRUE(Receive(unknown));
    imu.Data_rate.Set(9);
    ASSERT_TRUE(Receive(imu));
    // 90000 s is 25 hours. With time type 0 the time is not wrapped at 24 h and carries the "ZEL"
    // suffix instead of "UTC".
    event.Time_1.Set(90000.0);
    event.Time_1_type.Set(0);
    ASSERT_TRUE(Receive(event));
    binding->Paint();
    for (const char* control : {"Altitude", "Latitude", "Roll", "Speed", "Status"})
        EXPECT_EQ(Text(control), "N/A") << control;
    EXPECT_EQ(Text("SpeedRule"), "stopped") << "the window's rule sees the value itself";
    EXPECT_EQ(Text("DataRate"), "Unknown: 9");
    // The short row sets unknownValue to false, so the raw value 9 is left out of its unknown
    // text.
    EXPECT_EQ(Text("DataRateShort"), "Unknown");
    EXPECT_EQ(Text("EventTime"), "  25:00:00.000000 ZEL");
    for (const auto& [rate, text] : {std::pair{3, "Unknown: 3"}, std::pair{0xFF, "N/A"}}) {
        imu.Data_rate.Set(static_cast<unsigned char>(rate));
        ASSERT_TRUE(Receive(imu));
        binding->Paint();
        EXPECT_EQ(Text("DataRate"), text) << rate;
    }
}

// The index picks one occurrence of a repeated name, counting from 0 in wire order. Imgr2, with
// index 1, gets the second field, 22. KarData4, with index 3, gets the fourth "Data" field, 4, at
// the default three decimals. Data_3 holds a different value, so an index one off would show
// "3.000".
TEST_F(FieldBindingTest, NamesThatRepeatAreTakenByOccurrence)
{
    CGroup20006 navigator;
    navigator.No_of_mgs_from_imgr.Set(11);
    navigator.No_of_mgs_from_imgr_2.Set(22);
    CGroup20029 extrapolation;
    extrapolation.Data_3.Set(3);
    extrapolation.Data_4.Set(4);
    ASSERT_TRUE(Receive(navigator));
    ASSERT_TRUE(Receive(extrapolation));
    binding->Paint();
    EXPECT_EQ(Text("Imgr1"), "11");
    EXPECT_EQ(Text("Imgr2"), "22");
    EXPECT_EQ(Text("KarData4"), "4.000");
}

// Receive only stores the record and Paint writes it to the labels, so two records before one
// paint show just the second.
TEST_F(FieldBindingTest, ModelPerRecordViewPerPaint)
{
    CGroup1 navigation;
    navigation.Position.Altitude.Set(1.0);
    ASSERT_TRUE(Receive(navigation));
    EXPECT_EQ(Text("Altitude"), "") << "nothing on screen before the paint";
    navigation.Position.Altitude.Set(2.0);
    ASSERT_TRUE(Receive(navigation));
    binding->Paint();
    EXPECT_EQ(Text("Altitude"), "2.000") << "the latest record of the frame";

    // A group that is not bound is not kept; the labels stay as painted.
    CGroup2 rms;
    // Group 2 has no row here, so Receive reports it was not kept. The label is then overwritten
    // by hand to prove that Paint leaves labels alone when no bound record came since the previous
    // paint.
    EXPECT_FALSE(Receive(rms));
    window.findChild<QLabel*>("Altitude")->setText("mark");
    binding->Paint();
    EXPECT_EQ(Text("Altitude"), "mark") << "no record of the row came since the last paint";

    // The kept copy is the record as it came, whatever the shared receive
    // buffer holds by now.
    const CGroup1* latest = binding->Latest<CGroup1>();
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->Position.Altitude.Get(), 2.0);
    EXPECT_EQ(binding->Latest<CGroup4>(), nullptr) << "no group 4 yet";

    // Clear empties the labels and drops the kept copies, so the Paint after it has nothing to
    // write.
    binding->Clear();
    EXPECT_EQ(Text("Altitude"), "");
    EXPECT_EQ(binding->Latest<CGroup1>(), nullptr);
    binding->Paint();
    EXPECT_EQ(Text("Altitude"), "");
}

// A group shorter than its declaration shows what it carried, and "N/A"
// for the rest, never the bytes an earlier, longer record left in the
// shared receive buffer.
TEST_F(FieldBindingTest, ShortGroupShowsNotAvailableBeyondItsBytes)
{
    // A full group first fills the shared receive buffer with values that the shorter group below
    // must not show.
    CGroup1 full;
    full.Position.Altitude.Set(70.0);
    full.Attitude.Roll.Set(1.5);
    full.Speed.Set(20.0f);
    full.Solution_status.Set(7);
    ASSERT_TRUE(Receive(full));
    binding->Paint();
    ASSERT_EQ(Text("Roll"), "1.5");
    ASSERT_EQ(Text("Speed"), "72.00");

    // The same group cut after the velocity (data offsets 0-35): position
    // and velocity came, attitude, speed and status did not.
    CGroup1 newer;
    newer.Position.Latitude.Set(45.0);
    newer.Position.Altitude.Set(80.0);
    newer.Attitude.Roll.Set(2.5);
    newer.Set_checksum();
    const unsigned char* data = newer.Group_data.Get_data_pointer();
    // Used as the row's custom text rule. A speed that is not available gives "stopped"; any other
    // speed is metres per second times 3.6 at one decimal, so 10 m/s shows "36.0". The binding
    // hands the item to this function even when it is not available, so the rule decides that text
    // and the table's "N/A" does not apply.
    ASSERT_TRUE(Receive(GroupImage(1, std::vector<unsigned char>(data, data + 36))));
    binding->Paint();
    EXPECT_EQ(Text("Altitude"), "80.000");
    for (const char* control : {"Roll", "Speed", "SpeedRule", "Status"})
        EXPECT_EQ(Text(control), "N/A") << control;
    const CGroup1* latest = binding->Latest<CGroup1>();
    ASSERT_NE(latest, nullptr);
    // The kept copy marks the absent fields as not available too, so callers of Latest see what
    // the labels show.
    EXPECT_TRUE(latest->Speed.IsNotAvailable());
    EXPECT_TRUE(latest->Attitude.Roll.IsNotAvailable());

    // A field cut in the middle is not shown either.
    ASSERT_TRUE(Receive(GroupImage(1, std::vector<unsigned char>(data, data + 20))));
    binding->Paint();
    EXPECT_EQ(Text("Altitude"), "N/A");
    EXPECT_EQ(Text("Latitude"), Latitude_text(45.0, 2));
}

namespace {

// A string literal cannot be a template argument, so the text RowBit shows is a named constexpr
// array.
constexpr char kSlip[] = "Slip";
// The PRN column sets unknown to "", so a value outside this one-entry list shows as the bare
// number (1 gives "1"), and only 0 gives "none".
constexpr const char* kPrnTexts[] = {"none"};

// clang-format off
constexpr FieldRow kLampAndTextRows[] = {
    {.control = "LedAligned", .record = 10, .path = "General Status A", .format = FieldFormat::Lamp, .bit = 3},
    {.control = "LedLevel1", .record = 10, .path = "FDIR Level 1 Status", .format = FieldFormat::Lamp, .bit = 31},
    {.control = "PriVersion", .record = 99, .path = "Pri Gps Version"},
    {.control = "SecVersion", .record = 99, .path = "Sec Gps Version"},
    {.control = "Altitude", .record = 1, .path = "Position/Altitude Component"},
    {.control = "Wander", .record = 1, .path = "Wander Angle", .format = FieldFormat::Scaled, .scale = 2.0},
};
// Columns name no record: each takes the grid's record, and its field must be an array indexed by
// table row. RowBit puts "Slip" in row r when bit r of the flags is set, so flags 0b101 mark rows
// 0 and 2.
constexpr FieldRow kSvColumns[] = {
    {.control = "PRN", .path = "PRN to Measurement Assignment", .format = FieldFormat::Texts, .texts = kPrnTexts, .unknown = ""},
    {.control = "Slip", .path = "Cycle Slip Flags", .rowText = &RowBit<kSlip>},
};
// The row count comes from the count field of record 9, clamped to the columns' array length (12
// items in the test below).
constexpr GridRow kGrids[] = {
    {.control = "SvTable", .record = 9, .count = "Number of SV's In Solution", .columns = kSvColumns},
};
// clang-format on

// Lamps, a table and texts next to the labels of the first fixture.
class FieldBindingTablesTest : public FieldBindingTest
{
protected:
    // Lamp rows get a CLed_image and all others a QLabel, because the binding stops the program
    // when a lamp row names a control that is not a lamp. The table exists before the binding is
    // built, and the binding sets its columns and headers from kSvColumns.
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        for (const FieldRow& row : kLampAndTextRows) {
            QWidget* control = row.format == FieldFormat::Lamp
                                   ? static_cast<QWidget*>(new CLed_image(&window))
                                   : new QLabel(&window);
            control->setObjectName(QLatin1String(row.control));
        }
        table = new QTableWidget(&window);
        table->setObjectName("SvTable");
        binding = std::make_unique<FieldBinding>(window, groups, kLampAndTextRows, kGrids);
    }

    CLed_image* Lamp(const char* name) const
    {
        return window.findChild<CLed_image*>(QLatin1String(name));
    }
    // A row with no item is reported as "(none)", so it cannot be mistaken for an empty cell text.
    QStringList Column(int column) const
    {
        QStringList cells;
        for (int row = 0; row < table->rowCount(); ++row)
            cells << (table->item(row, column) ? table->item(row, column)->text() : "(none)");
        return cells;
    }

    QTableWidget* table = nullptr;
};

} // namespace

TEST_F(FieldBindingTablesTest, LampsShowTheirBitAndGreyWithoutData)
{
    // The constructor has already given the table one column per entry of kSvColumns, headed by
    // the column names.
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Slip");

    CGroup10 status;
    status.General_status_A.Set(1u << 3);
    // 0x7FFFFFFF sets bits 0 to 30, so bit 31 alone is clear: that lamp is off but enabled.
    status.FDIR_level_1_status.Set(0x7FFFFFFFu);
    ASSERT_TRUE(Receive(status));
    binding->Paint();
    EXPECT_TRUE(Lamp("LedAligned")->State());
    EXPECT_TRUE(Lamp("LedAligned")->isEnabled());
    EXPECT_FALSE(Lamp("LedLevel1")->State()) << "bit 31 alone is clear";
    EXPECT_TRUE(Lamp("LedLevel1")->isEnabled());

    // Inverting clears bit 3 only, so the aligned lamp goes off while its word still carries data.
    status.General_status_A.Set(~(1u << 3));
    status.FDIR_level_1_status.Set(1u << 31);
    ASSERT_TRUE(Receive(status));
    binding->Paint();
    EXPECT_FALSE(Lamp("LedAligned")->State());
    EXPECT_TRUE(Lamp("LedLevel1")->State());

    // A group too short for the level 1 word: that lamp is grey (disabled).
    status.Set_checksum();
    const unsigned char* data = status.Group_data.Get_data_pointer();
    // 8 data bytes still hold General Status A but not the level 1 word.
    ASSERT_TRUE(Receive(GroupImage(10, std::vector<unsigned char>(data, data + 8))));
    binding->Paint();
    EXPECT_TRUE(Lamp("LedAligned")->isEnabled());
    EXPECT_FALSE(Lamp("LedLevel1")->isEnabled());

    // Clear turns every lamp off and disables it, which looks the same as a lamp without data.
    binding->Clear();
    EXPECT_FALSE(Lamp("LedAligned")->isEnabled());
    EXPECT_FALSE(Lamp("LedAligned")->State());
}

TEST_F(FieldBindingTablesTest, TableRowsGoUpToTheCountClampedToTheArray)
{
    CGroup9 dahs;
    for (int i = 0; i < 12; ++i)
        dahs.PRN_to_measurement_assignment.Get_item(i).Set(static_cast<unsigned char>(i + 1));
    dahs.PRN_to_measurement_assignment.Get_item(1).Set(0);
    dahs.Cycle_slip_flags.Set(0b101);
    const struct {
        int count;
        int rows;
    } cases[] = {{3, 3}, {12, 12}, {13, 12}, {200, 12}, {0, 0}, {0xFF, 0} /* not available */};
    for (const auto& c : cases) {
        dahs.Number_of_SVs_in_solution.Set(static_cast<unsigned char>(c.count));
        ASSERT_TRUE(Receive(dahs));
        binding->Paint();
        EXPECT_EQ(table->rowCount(), c.rows) << c.count;
    }
    dahs.Number_of_SVs_in_solution.Set(3);
    ASSERT_TRUE(Receive(dahs));
    binding->Paint();
    EXPECT_EQ(Column(0), QStringList({"1", "none", "3"}));
    EXPECT_EQ(Column(1), QStringList({"Slip", "", "Slip"}));

    // Cut after the fourth assignment (no pad): the fifth and sixth and the
    // flags are missing.
    dahs.Number_of_SVs_in_solution.Set(6);
    dahs.Set_checksum();
    const unsigned char* data = dahs.Group_data.Get_data_pointer();
    // 14 data bytes still hold the count, 6, and the first four assignments. The table keeps six
    // rows and shows "N/A" where the bytes stop.
    ASSERT_TRUE(Receive(GroupImage(9, std::vector<unsigned char>(data, data + 14))));
    binding->Paint();
    EXPECT_EQ(Column(0), QStringList({"1", "none", "3", "4", "N/A", "N/A"}));
    EXPECT_EQ(Column(1), QStringList(6, "N/A"));

    binding->Clear();
    EXPECT_EQ(table->rowCount(), 0);
}

TEST_F(FieldBindingTablesTest, TextsEndAtTheirFirstNulOrTheirFieldAndNonFiniteIsNotAvailable)
{
    CGroup99 version;
    // The copy includes the NUL and the text after it; the label must stop at the NUL.
    std::memcpy(version.Pri_gps_version.Get_data_pointer(), "OEM7\0hidden", 11);
    // No NUL in the 80 characters: the text stops at the field's end, not
    // in the next field.
    std::memset(version.Sec_gps_version.Get_data_pointer(), 'S', 80);
    version.Total_hours.Set(1.0f);
    ASSERT_TRUE(Receive(version));
    CGroup1 navigation;
    navigation.Position.Altitude.Set(std::numeric_limits<double>::infinity());
    // max times the row's scale of 2.0 overflows to infinity, which is shown as "N/A" like an
    // infinite value.
    navigation.Wander_angle.Set(std::numeric_limits<double>::max());
    ASSERT_TRUE(Receive(navigation));
    binding->Paint();
    EXPECT_EQ(Text("PriVersion"), "OEM7");
    EXPECT_EQ(Text("SecVersion"), QString(80, 'S'));
    EXPECT_EQ(Text("Altitude"), "N/A") << "never \"inf\"";
    EXPECT_EQ(Text("Wander"), "N/A") << "a product that overflows";

    // Negative infinity and a NaN take the same path to "N/A".
    for (double value :
         {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::signaling_NaN()}) {
        navigation.Position.Altitude.Set(value);
        ASSERT_TRUE(Receive(navigation));
        binding->Paint();
        EXPECT_EQ(Text("Altitude"), "N/A") << value;
    }
}

// The threadsafe style runs each death statement in a fresh process. Each table breaks one rule
// the constructor checks: a wrong field path, a control no label carries, an undeclared group, an
// absent table, a column on a field that is not an array, and a lamp row on a label.
TEST(FieldBindingDeathTest, UnresolvableRowsStopTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static constexpr FieldRow kMisspeltField[] = {
        {.control = "Altitude", .record = 1, .path = "Position/Altitude"}};
    static constexpr FieldRow kMisspeltControl[] = {
        {.control = "Altitud", .record = 1, .path = "Position/Altitude Component"}};
    static constexpr FieldRow kUndeclaredGroup[] = {
        {.control = "Altitude", .record = 77, .path = "Position/Altitude Component"}};
    QWidget window;
    auto* label = new QLabel(&window);
    label->setObjectName("Altitude");
    CGroup_buffer groups;
    EXPECT_DEATH(FieldBinding(window, groups, kMisspeltField), "Position/Altitude\" of group 1");
    EXPECT_DEATH(FieldBinding(window, groups, kMisspeltControl), "no label \"Altitud\"");
    EXPECT_DEATH(FieldBinding(window, groups, kUndeclaredGroup), "group 77 is not declared");

    static constexpr FieldRow kNotAnArray[] = {{.control = "PRN", .path = "A priori P DOP"}};
    static constexpr GridRow kTable[] = {
        {.control = "SvTable", .record = 9, .columns = kNotAnArray}};
    EXPECT_DEATH(FieldBinding(window, groups, {}, kTable), "no table \"SvTable\"");
    // The table is created only now, so the same grid first dies on the absent table and then,
    // with the table present, on its column.
    auto* table = new QTableWidget(&window);
    table->setObjectName("SvTable");
    EXPECT_DEATH(FieldBinding(window, groups, {}, kTable), "is not an array");
    static constexpr FieldRow kLampOnLabel[] = {
        {.control = "Altitude", .record = 1, .path = "Speed", .format = FieldFormat::Lamp}};
    EXPECT_DEATH(FieldBinding(window, groups, kLampOnLabel), "no lamp \"Altitude\"");
}
