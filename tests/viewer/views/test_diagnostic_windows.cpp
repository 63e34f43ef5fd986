// The Diagnostics menu's windows fed Group 20000 and Group 44 records
// built in the test: each window reads its own part of the shared group,
// and the rules a plain number does not say (texts, addresses, lamps,
// task names, reset).
#include "diagnostic_group.h"
#include "form_diagnostics.h"
#include "led_image.h"
#include "status_groups.h"
#include "status_window_fixture.h"
#include "test_support.h"
#include "window_names.h"

#include <QTabBar>
#include <QTabWidget>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using DiagnosticWindowTest = StatusWindowFixture;

// The lamp's image now: red or green by its larger colour channel.
enum class Colour { Grey, Red, Green };

// Samples the centre pixel of the lamp's current image. A channel must beat the other by more than
// 40 to count as red or green. A disabled lamp, a lamp without an image list, or a greyish centre
// all read Grey. A lamp that cannot be found also fails the test through the EXPECT.
Colour LampColour(const QWidget* window, const char* name)
{
    const auto* lamp = window->findChild<CLed_image*>(QLatin1String(name));
    EXPECT_NE(lamp, nullptr) << name;
    if (!lamp || !lamp->isEnabled() || !lamp->ImageList())
        return Colour::Grey;
    const QImage image = lamp->ImageList()->Image(lamp->ImageIndex());
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    if (centre.red() > centre.green() + 40)
        return Colour::Red;
    if (centre.green() > centre.red() + 40)
        return Colour::Green;
    return Colour::Grey;
}

// Copies the bytes into the field's storage in the order given rather than through Set, so the
// test controls the byte layout. The caller must give no more bytes than the field holds.
void SetBytes(CItem& field, std::initializer_list<unsigned char> bytes)
{
    std::copy(bytes.begin(), bytes.end(), field.Get_data_pointer());
}

} // namespace

TEST_F(DiagnosticWindowTest, ReceiverWindowsReadTheirOwnReceiver)
{
    // Both receiver windows read the same group, each from its own primary or secondary fields.
    // The expected titles differ in wording, and the test pins each one.
    auto* primary = Create<TFormStatusView>(kFormPriGpsDiagnostic);
    auto* secondary = Create<TFormStatusView>(kFormSecGpsDiagnostic);
    ASSERT_TRUE(primary && secondary);
    primary->show();
    secondary->show();
    EXPECT_EQ(primary->windowTitle(), "Primary GNSS Diagnostics");
    EXPECT_EQ(secondary->windowTitle(), "Secondary GNSS Diagnostic");

    // Only the primary status changes between cases, so the secondary window must keep showing
    // "Active" after every dispatch. 7 is not a known code and shows "Unknown: 7", while 0xFFFF
    // shows "N/A".
    const struct {
        unsigned short status;
        const char* text;
    } cases[] = {{0, "Not Active"}, {1, "Active"}, {7, "Unknown: 7"}, {0xFFFF, "N/A"}};
    for (const auto& c : cases) {
        CGroup20000 diagnostic;
        diagnostic.Pri_GPS_autoconfig_status.Set(c.status);
        diagnostic.Sec_GPS_autoconfig_status.Set(1);
        diagnostic.No_pri_GPS_msgs_received.Set(101);
        diagnostic.No_sec_GPS_msgs_received.Set(202);
        diagnostic.No_pri_GPS_bytes_received.Set(65534);
        diagnostic.No_sec_GPS_bytes_received.Set(0xFFFF);
        Dispatch(diagnostic);
        EXPECT_EQ(Text(primary, "AutoconfigStatus"), c.text) << c.status;
        EXPECT_EQ(Text(secondary, "AutoconfigStatus"), "Active");
    }
    // These checks come after the loop, so they read the last record. 65534 still shows as a
    // number, while 0xFFFF in the secondary byte count shows "N/A".
    EXPECT_EQ(Text(primary, "MsgsReceived"), "101");
    EXPECT_EQ(Text(secondary, "MsgsReceived"), "202");
    EXPECT_EQ(Text(primary, "BytesReceived"), "65534");
    EXPECT_EQ(Text(secondary, "BytesReceived"), "N/A");
}

TEST_F(DiagnosticWindowTest, BaseWindowsReadTheirOwnBaseAndEmptyOnAnotherZel)
{
    // The base 1 and base 2 windows read separate per-base counters. The base position message
    // count is one field, shown by both windows.
    auto* base1 = Create<TFormStatusView>(kFormBaseGpsDiagnostic);
    auto* base2 = Create<TFormStatusView>(kFormBase2GpsDiagnostic);
    auto* other = Create<TFormStatusView>(kFormOtherDiagnostic);
    ASSERT_TRUE(base1 && base2 && other);
    base1->show();
    base2->show();
    other->show();

    CGroup20000 diagnostic;
    diagnostic.No_base_1_GPS_Rtcm18L2_received.Set(18);
    diagnostic.No_base_2_GPS_Rtcm18L2_received.Set(28);
    diagnostic.No_base_1_GPS_bad_parity.Set(3);
    diagnostic.No_base_2_GPS_bad_parity.Set(4);
    diagnostic.No_base_2_GPS_cmr94_received.Set(94);
    diagnostic.No_base_gps_position_msgs.Set(9);
    diagnostic.No_aux_msgs_delayed.Set(5);
    Dispatch(diagnostic);
    EXPECT_EQ(Text(base1, "Rtcm18L2"), "18");
    EXPECT_EQ(Text(base2, "Rtcm18L2"), "28");
    EXPECT_EQ(Text(base1, "BadParity"), "3");
    EXPECT_EQ(Text(base2, "BadParity"), "4");
    // Base 1's Cmr94 field was never set, and the window shows its constructed value as "0" rather
    // than "N/A".
    EXPECT_EQ(Text(base1, "Cmr94"), "0");
    EXPECT_EQ(Text(base2, "Cmr94"), "94");
    EXPECT_EQ(Text(base1, "BasePositionMsgs"), "9");
    EXPECT_EQ(Text(base2, "BasePositionMsgs"), "9");

    // Another ZEL: the base windows empty, the others keep what they show
    // until that ZEL's groups come.
    context.windows.ResetData();
    // The frame is painted after the reset, as Dispatch does after each group, so the labels show
    // what ResetData left.
    context.windows.PaintFrame();
    EXPECT_EQ(Text(base1, "Rtcm18L2"), "");
    EXPECT_EQ(Text(base2, "BasePositionMsgs"), "");
    // The other-diagnostics window keeps the 5 from the earlier record, so the reset emptied only
    // the base windows.
    EXPECT_EQ(Text(other, "AuxMsgsDelayed"), "5");
}

TEST_F(DiagnosticWindowTest, PortTabsAndAddressesAsTheirFourBytesInTheOrderTheyCame)
{
    // The ports window spreads its fields over five tabs, whose captions and order are fixed here.
    // Its tab widget must be at least as wide as the tab bar's preferred width, which keeps every
    // caption visible.
    auto* control = Create<TFormStatusView>(kControlPortDiagnostic);
    auto* ports = Create<TFormStatusView>(kFormDisplayDataNvmDiagnostic);
    ASSERT_TRUE(control && ports);
    control->show();
    ports->show();
    ASSERT_NE(ports->Tabs(), nullptr);
    const char* const tabs[] = {"Display Port", "Ethernet Real-Time 1", "Ethernet Real-Time 2",
                                "Ethernet Logging", "NVM"};
    ASSERT_EQ(ports->Tabs()->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ports->Tabs()->tabText(i), tabs[i]);
    EXPECT_GE(ports->Tabs()->width(), ports->Tabs()->tabBar()->sizeHint().width())
        << "every tab caption in sight, without scroll buttons";

    CGroup20000 diagnostic;
    SetBytes(diagnostic.Control_port_IP_address, {192, 168, 1, 20});
    SetBytes(diagnostic.Data_port_1_IP_address, {127, 0, 0, 1});
    SetBytes(diagnostic.Data_port_2_IP_address, {10, 255, 0, 254});
    // With all four bytes 0xFF, byte order cannot matter, so Set is used here.
    diagnostic.Data_port_3_IP_address.Set(0xFFFFFFFF); // not available
    diagnostic.No_data_port_2_writes.Set(2);
    diagnostic.No_data_port_3_writes.Set(3);
    Dispatch(diagnostic);
    EXPECT_EQ(Text(control, "ControlPortIpAddress"), "192.168.1.20");
    EXPECT_EQ(Text(ports, "DataPort1IpAddress"), "127.0.0.1");
    EXPECT_EQ(Text(ports, "DataPort2IpAddress"), "10.255.0.254");
    EXPECT_EQ(Text(ports, "DataPort3IpAddress"), "N/A");
    EXPECT_EQ(Text(ports, "DataPort2Writes"), "2");
    EXPECT_EQ(Text(ports, "DataPort3Writes"), "3");
}

TEST_F(DiagnosticWindowTest, LampsFollowTheirBitInTheirWindowsColours)
{
    auto* control = Create<TFormStatusView>(kControlPortDiagnostic);
    auto* imu = Create<TFormStatusView>(kFormImuDiagnostic);
    ASSERT_TRUE(control && imu);
    control->show();
    imu->show();
    // Before any record arrives, the lamp must read Grey.
    EXPECT_EQ(LampColour(control, "ByteCountError"), Colour::Grey) << "nothing received yet";

    CGroup20000 diagnostic;
    // The error code 0x4 sets only bit 2. The expected code text is a leading space followed by
    // eight hex digits.
    diagnostic.Control_port_error_code.Set(0x4);
    diagnostic.No_imu_bad_frames.Set(2);
    Dispatch(diagnostic);
    // A set error bit is a fault: red; a clear one green.
    EXPECT_EQ(LampColour(control, "ByteCountError"), Colour::Red);
    EXPECT_EQ(LampColour(control, "StartError"), Colour::Green);
    EXPECT_EQ(LampColour(control, "ChecksumError"), Colour::Green);
    EXPECT_EQ(Text(control, "ErrorCode"), " 0x00000004");
    // The IMU window's temperature lamps come from Group 44 only, so they stay grey after this
    // record while its bad-frame counter already shows.
    EXPECT_EQ(LampColour(imu, "TemperatureAvailable"), Colour::Grey) << "Group 44 not yet";
    EXPECT_EQ(Text(imu, "ImuBadFrames"), "2");

    CGroup44 temperature;
    // 0x0005 sets bits 0 and 2. With a set bit green in this window, two lamps turn green and two
    // red, the reverse of the control port's error lamps. The temperature shows with two decimals.
    temperature.IMU_OP_status.Set(0x0005);
    temperature.IMU_temperature.Set(-12);
    Dispatch(temperature);
    // The temperature status: a set bit is good, green.
    EXPECT_EQ(LampColour(imu, "TemperatureAvailable"), Colour::Green);
    EXPECT_EQ(LampColour(imu, "AboveMaxSpecification"), Colour::Red);
    EXPECT_EQ(LampColour(imu, "BelowMinSpecification"), Colour::Green);
    EXPECT_EQ(LampColour(imu, "OutOfCalibrationRange"), Colour::Red);
    EXPECT_EQ(Text(imu, "ImuOpStatus"), "0x0005");
    EXPECT_EQ(Text(imu, "ImuTemperature"), "-12.00");
    EXPECT_EQ(Text(imu, "ImuBadFrames"), "2") << "Group 44 leaves the counters alone";

    // 0x7FFF in the temperature field shows "N/A" rather than 32767.
    temperature.IMU_temperature.Set(0x7FFF);
    Dispatch(temperature);
    EXPECT_EQ(Text(imu, "ImuTemperature"), "N/A");
}

TEST_F(DiagnosticWindowTest, TimeAndPulsesTexts)
{
    auto* window = Create<TFormStatusView>(kFormTimeAndPulsesDiagnostic);
    ASSERT_NE(window, nullptr);
    window->show();
    // Each case sends a fresh record. Directions 0 to 2 have names and other values read
    // "Unknown", except 0x7FFF, which reads "N/A". The time shows six decimals, so 12.3456784
    // gives "12.345678". Infinity and NaN show "N/A", while 1e6 stays in plain notation rather
    // than exponent form.
    const struct {
        short direction;
        double time;
        const char *directionText, *timeText;
    } cases[] = {
        {0, 12.3456784, "Forward", "12.345678"},
        {1, 0.0, "Reverse", "0.000000"},
        {2, -3.5, "Stationary", "-3.500000"},
        {3, std::numeric_limits<double>::infinity(), "Unknown", "N/A"},
        {-1, std::nan(""), "Unknown", "N/A"},
        {0x7FFF, 1e6, "N/A", "1000000.000000"},
    };
    for (const auto& c : cases) {
        CGroup20000 diagnostic;
        diagnostic.DMI_direction.Set(c.direction);
        diagnostic.Current_raw_PPS_time.Set(c.time);
        Dispatch(diagnostic);
        EXPECT_EQ(Text(window, "DmiDirection"), c.directionText) << c.direction;
        EXPECT_EQ(Text(window, "RawPpsTime"), c.timeText) << c.time;
    }
}

TEST_F(DiagnosticWindowTest, DeadTaskNameEndsAtItsNulOrItsField)
{
    auto* window = Create<TFormStatusView>(kFormOtherDiagnostic);
    ASSERT_NE(window, nullptr);
    window->show();
    CGroup20000 diagnostic;
    diagnostic.No_aux_msgs_delayed.Set(40000);
    // Nine bytes are copied: a name, its NUL, then more letters. The window stops at the NUL and
    // shows only "tNav".
    std::memcpy(diagnostic.Dead_task_name.Get_data_pointer(), "tNav\0tOld", 9);
    Dispatch(diagnostic);
    EXPECT_EQ(Text(window, "DeadTaskName"), "tNav");
    EXPECT_EQ(Text(window, "AuxMsgsDelayed"), "40000");

    // All 20 bytes used: the counter behind the name is not part of it.
    std::memcpy(diagnostic.Dead_task_name.Get_data_pointer(), "ABCDEFGHIJKLMNOPQRST", 20);
    // The field right after the name gets printable bytes. If the window read past the name's 20
    // bytes, they would show up in the text, which must be exactly the 20 letters.
    diagnostic.No_base_gps_position_msgs.Set(0x5858); // "XX"
    Dispatch(diagnostic);
    EXPECT_EQ(Text(window, "DeadTaskName"), "ABCDEFGHIJKLMNOPQRST");

    // A record whose byte count ends before the name: not the last one's name.
    diagnostic.Set_checksum();
    // The checksum is set first so the record's bytes are final. Only the bytes before the name
    // are then kept, and GroupImage wraps them as a group 20000 record that ends before the name.
    const unsigned char* data = diagnostic.Group_data.Get_data_pointer();
    const auto offset = diagnostic.Dead_task_name.Get_data_pointer() - data;
    Dispatch(GroupImage(20000, std::vector<unsigned char>(data, data + offset)));
    // The short record shows "N/A" for the name instead of the earlier 20 letters. A counter that
    // lies inside the short record still reads 40000.
    EXPECT_EQ(Text(window, "DeadTaskName"), "N/A");
    EXPECT_EQ(Text(window, "AuxMsgsDelayed"), "40000");
}
