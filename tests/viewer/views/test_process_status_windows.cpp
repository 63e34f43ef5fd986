// The status windows of ZEL's processes, fed groups built in the test
// through the real registry and dispatch (offscreen): the rules their tables
// give (enumerations, hexadecimal pictures, texts, IP addresses, lamps and
// their colours) and what they keep when another ZEL is selected.
#include "aux_gps_status.h"
#include "byte_stream.h"
#include "form_process_status.h"
#include "interface_status_groups.h"
#include "led_image.h"
#include "process_status_groups.h"
#include "record_buffers.h"
#include "test_support.h"
#include "view_windows.h"
#include "viewer_context.h"
#include "window_names.h"
#include "window_registry.h"

#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

class ProcessStatusTest : public ::testing::Test
{
protected:
    // The C locale fixes number formatting, so the expected texts use a decimal point.
    ProcessStatusTest()
    {
        QLocale::setDefault(QLocale::c());
        RegisterViewWindows(registry);
    }

    QWidget* Open(const char* name)
    {
        // A name missing from the registry fails the test and returns null, which each test's
        // ASSERT then stops on.
        const WindowEntry* entry = registry.Find(QLatin1String(name));
        EXPECT_NE(entry, nullptr) << name;
        if (!entry)
            return nullptr;
        QWidget* window = CreateRegisteredWindow(*entry, context);
        window->show();
        return window;
    }

    // The group's bytes as ZEL sends them, read and checked by the group
    // registry, announced to every window; then the next frame.
    void Dispatch(CGroup_base& group)
    {
        // The checksum is set before the bytes are streamed, so the registry's Check returns
        // kValidGroup and the ASSERT stops on any other result.
        group.Set_checksum();
        CByte_stream stream(group.Get_data_pointer(), group.Get_size());
        stream >> context.groups;
        ASSERT_EQ(context.groups.Check(), kValidGroup);
        // Windows are told of the group first; the frame that follows is when labels show it.
        context.windows.GroupReceived();
        context.windows.PaintFrame();
    }

    static QString Text(const QWidget* window, const char* label)
    {
        const auto* found = window->findChild<QLabel*>(QLatin1String(label));
        EXPECT_NE(found, nullptr) << label;
        return found ? found->text() : QString();
    }

    // A lamp as the operator sees it: "grey", "red" or "green".
    static std::string Lamp(const QWidget* window, const char* name)
    {
        const auto* lamp = window->findChild<CLed_image*>(QLatin1String(name));
        EXPECT_NE(lamp, nullptr) << name;
        // Returns "none" for a missing lamp or one without an image. Otherwise it reads the centre
        // pixel: red and green within 40 of each other count as grey, and else the larger wins.
        if (!lamp || lamp->ImageIndex() < 0)
            return "none";
        const QImage image = lamp->ImageList()->Image(lamp->ImageIndex());
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        if (std::abs(centre.red() - centre.green()) < 40)
            return "grey";
        return centre.red() > centre.green() ? "red" : "green";
    }

    WindowRegistry registry;
    ViewerContext context;
};

} // namespace

TEST_F(ProcessStatusTest, ImuStatusHexPicturesKeepTheirBlanksAndTextsEndAtNulOrField)
{
    QWidget* window = Open(kFormImuStatus);
    ASSERT_NE(window, nullptr);
    const struct {
        unsigned short address, word;
        const char* addressText;
        const char* wordText;
    } cases[] = {
        {0x3F8, 0x1A, " 3F8", "001A"},
        {0xA, 0, "   A", "0000"},
        {0xFFFE, 0xBEEF, "FFFE", "BEEF"},
        {0xFFFF, 0xFFFF, "N/A", "N/A"},
    };
    for (const auto& c : cases) {
        CGroup20011 imu;
        imu.IMU_IO_address.Set(c.address);
        imu.IMU_status_summary_word.Set(c.word);
        Dispatch(imu);
        EXPECT_EQ(Text(window, "IoAddress"), c.addressText) << c.address;
        EXPECT_EQ(Text(window, "StatusSummaryWord"), c.wordText) << c.word;
    }

    CGroup20011 imu;
    // Seventeen bytes with a NUL after "PCI-1": the text stops at the NUL and the bytes after it
    // are not shown. The call count 4000000000 prints unsigned.
    std::memcpy(imu.IMU_hardware_interface.Get_data_pointer(), "PCI-1\0stale bytes", 17);
    imu.No_processor_calls.Set(4000000000u);
    Dispatch(imu);
    EXPECT_EQ(Text(window, "HardwareInterface"), "PCI-1");
    EXPECT_EQ(Text(window, "ProcessorCalls"), "4000000000");
    // Eighteen characters without a NUL: the text ends with the field, not
    // in the address that follows it.
    std::memset(imu.IMU_hardware_interface.Get_data_pointer(), 'X', 18);
    // The address bytes are 0x41, so if the text ran past its field the label would gain extra
    // letters; it must stay exactly eighteen Xs.
    imu.IMU_IO_address.Set(0x4141);
    Dispatch(imu);
    EXPECT_EQ(Text(window, "HardwareInterface"), QString(18, QLatin1Char('X')));
}

TEST_F(ProcessStatusTest, EnumeratedFieldsShowTheirTextsOrUnknown)
{
    QWidget* discretes = Open(kFormDiscreteStatus);
    QWidget* primary = Open(kFormPriGpsStatus);
    QWidget* dahs = Open(kFormDahsStatus);
    ASSERT_TRUE(discretes && primary && dahs);

    const struct {
        short value;
        const char* text;
    } directions[] = {
        {0, "Forward"},    {1, "Reverse"},      {2, "Stationary"},
        {3, "Unknown: 3"}, {-1, "Unknown: -1"}, {0x7FFF, "N/A"},
    };
    for (const auto& c : directions) {
        CGroup20010 group;
        group.Direction_of_travel.Set(c.value);
        Dispatch(group);
        EXPECT_EQ(Text(discretes, "Direction"), c.text) << c.value;
    }

    const struct {
        unsigned short value;
        const char* text;
    } autoconfig[] = {{0, "Not Active"}, {1, "Active"}, {7, "Unknown: 7"}, {0xFFFF, "N/A"}};
    for (const auto& c : autoconfig) {
        CGroup20012 group;
        group.Autoconfig_status.Set(c.value);
        Dispatch(group);
        EXPECT_EQ(Text(primary, "AutoconfigStatus"), c.text) << c.value;
    }

    // A file-open status is only good when it says so.
    const struct {
        unsigned long value;
        const char* text;
    } fileOpen[] = {{1, "Ok"}, {0, "Error"}, {5, "Error"}, {0xFFFFFFFF, "N/A"}};
    for (const auto& c : fileOpen) {
        CGroup20017 group;
        group.Error_of_fopen.Set(c.value);
        Dispatch(group);
        EXPECT_EQ(Text(dahs, "FileOpen"), c.text) << c.value;
    }
}

TEST_F(ProcessStatusTest, MeasurementsShowNaForNonFiniteValues)
{
    QWidget* dahs = Open(kFormDahsStatus);
    QWidget* output = Open(kFormRtStatus);
    ASSERT_TRUE(dahs && output);
    CGroup20017 group;
    group.Task.Data_1.Set(-1.25);
    group.Task.Data_2.Set(std::numeric_limits<double>::infinity());
    group.Task.Data_3.Set(std::numeric_limits<double>::quiet_NaN());
    group.Task.MPA_status.Set(-3);
    Dispatch(group);
    // Task data shows six decimals, infinity and NaN read "N/A", and the MPA status prints as a
    // signed integer.
    EXPECT_EQ(Text(dahs, "Data1"), "-1.250000");
    EXPECT_EQ(Text(dahs, "Data2"), "N/A");
    EXPECT_EQ(Text(dahs, "Data3"), "N/A");
    EXPECT_EQ(Text(dahs, "MpaStatus"), "-3");

    CGroup20019 rt;
    rt.Current_distance_traveled.Set(1234.56789);
    rt.Trigger_interval.Set(-std::numeric_limits<double>::infinity());
    Dispatch(rt);
    // The distance shows four decimals, 1234.56789 rounding to 1234.5679, and negative infinity
    // reads "N/A".
    EXPECT_EQ(Text(output, "CurrentDistance"), "1234.5679");
    EXPECT_EQ(Text(output, "TriggerInterval"), "N/A");
}

TEST_F(ProcessStatusTest, ReceiverWindowsReadTheirOwnGroup)
{
    // The primary and secondary windows share a layout; each shows only its
    // receiver's group, the secondary's differently named last-rejected text
    // included. Likewise the two auxiliary windows.
    QWidget* primary = Open(kFormPriGpsStatus);
    QWidget* secondary = Open(kFormSecGpsStatus);
    QWidget* aux1 = Open(kFormAuxGpsStatus);
    QWidget* aux2 = Open(kFormAux2GpsStatus);
    ASSERT_TRUE(primary && secondary && aux1 && aux2);

    CGroup20012 pri;
    pri.Num_msgs_received.Set(11);
    pri.Last_decode_msg_rejected.Set_text("BESTP");
    Dispatch(pri);
    CGroup20013 sec;
    sec.Num_msgs_received.Set(22);
    // Six bytes are copied with no NUL, and the window still shows exactly "RANGEA".
    std::memcpy(sec.Last_decode_msg_rejected.Get_data_pointer(), "RANGEA", 6); // no NUL
    Dispatch(sec);
    EXPECT_EQ(Text(primary, "MsgsReceived"), "11");
    EXPECT_EQ(Text(primary, "LastDecodeRejected"), "BESTP");
    EXPECT_EQ(Text(secondary, "MsgsReceived"), "22");
    EXPECT_EQ(Text(secondary, "LastDecodeRejected"), "RANGEA");

    CGroup20023 second;
    second.No_gpgga_messages_received.Set(5);
    second.Aux_gps_port.Set_text("COM4");
    Dispatch(second);
    // Group 20023 feeds only the second auxiliary window; the first one's label stays empty.
    EXPECT_EQ(Text(aux1, "GpggaMessages"), "");
    EXPECT_EQ(Text(aux2, "GpggaMessages"), "5");
    EXPECT_EQ(Text(aux2, "SerialPort"), "COM4");
}

TEST_F(ProcessStatusTest, LampsFollowTheirBitsInTheWindowsConvention)
{
    QWidget* nmea = Open(kFormNmeaStatus);
    QWidget* rt = Open(kFormRtStatus);
    QWidget* input = Open(kFormImgrStatus);
    ASSERT_TRUE(nmea && rt && input);
    EXPECT_EQ(Lamp(nmea, "LedIinData"), "grey") << "nothing known before the group comes";

    // Valid-message lamps: a set bit is good (green).
    CGroup20014 valid;
    // 0b1010 sets bits 1 and 3. The lamps map bits 0 to 3 as IinData, IinPrefilter, PriGnss and
    // Fdir, so the second and fourth turn green.
    valid.Nmea_valid_messages.Set(0b1010);
    Dispatch(valid);
    EXPECT_EQ(Lamp(nmea, "LedIinData"), "red");
    EXPECT_EQ(Lamp(nmea, "LedIinPrefilter"), "green");
    EXPECT_EQ(Lamp(nmea, "LedPriGnss"), "red");
    EXPECT_EQ(Lamp(nmea, "LedFdir"), "green");

    CGroup20019 flags;
    flags.Valid_message_flags.Set(0b01);
    // Bit 0 lights IinData green, and bit 1 is clear, so OffsetMessage is red.
    Dispatch(flags);
    EXPECT_EQ(Lamp(rt, "LedIinData"), "green");
    EXPECT_EQ(Lamp(rt, "LedOffsetMessage"), "red");

    // Rejected-message lamps: a set bit is a fault (red).
    CGroup20016 errors;
    // 0b1100 sets bits 2 and 3, turning ByteCount and Checksum red. Start and End (bits 0 and 1)
    // stay green.
    errors.Input_manager_error_codes.Set(0b1100);
    Dispatch(errors);
    EXPECT_EQ(Lamp(input, "LedStartError"), "green");
    EXPECT_EQ(Lamp(input, "LedEndError"), "green");
    EXPECT_EQ(Lamp(input, "LedByteCountError"), "red");
    EXPECT_EQ(Lamp(input, "LedChecksumError"), "red");
}

TEST_F(ProcessStatusTest, InputManagerShowsIpAddressesByteByByte)
{
    QWidget* window = Open(kFormImgrStatus);
    ASSERT_NE(window, nullptr);
    const struct {
        unsigned char bytes[4];
        const char* text;
    } cases[] = {
        {{127, 0, 0, 1}, "127.0.0.1"},
        {{192, 168, 10, 200}, "192.168.10.200"},
        {{0, 0, 0, 0}, "0.0.0.0"},
        {{255, 255, 255, 255}, "N/A"},
    };
    for (const auto& c : cases) {
        CGroup20016 group;
        std::memcpy(group.PCS_IP_address.Get_data_pointer(), c.bytes, 4);
        std::memcpy(group.Controller_IP_address.Get_data_pointer(), c.bytes, 4);
        Dispatch(group);
        EXPECT_EQ(Text(window, "PcsIpAddress"), c.text);
        EXPECT_EQ(Text(window, "ControllerIpAddress"), c.text);
    }
}

TEST_F(ProcessStatusTest, WindowsKeepTheirValuesWhenAnotherZelIsSelected)
{
    // None of these windows empties itself: the last values stay until the
    // next ZEL's groups come.
    QWidget* system = Open(kFormSystemStatus);
    QWidget* output = Open(kFormOmgrStatus);
    ASSERT_TRUE(system && output);
    CGroup20018 status;
    status.Schedule_count.Set(99);
    status.Dead_task_name.Set_text("tNavTask");
    Dispatch(status);
    CGroup20015 manager;
    manager.Name_of_group_message_failed.Set_text("Group 20031");
    Dispatch(manager);
    // All windows get ResetData and a new frame. Both windows must still show the values of the
    // groups sent before.
    context.windows.ResetData();
    context.windows.PaintFrame();
    EXPECT_EQ(Text(system, "ScheduleCount"), "99");
    EXPECT_EQ(Text(system, "DeadTask"), "tNavTask");
    EXPECT_EQ(Text(output, "FailedGroup"), "Group 20031");
}
