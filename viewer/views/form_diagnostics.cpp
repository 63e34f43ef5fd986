/*
 * Defines eleven diagnostic windows as constant layouts for TFormStatusView and registers a
 * factory for each of them. Most fields read record 20000; the IMU temperature box reads record
 * 44. Receivers, bases, auxiliary receivers and data ports have field names that differ in one
 * word, so their tables are templates. PartName builds the real names from one pattern at compile
 * time, which gives one instantiation per part. IpAddressText formats four-byte address fields.
 * Every layout except the base layouts sets clears to false.
 */
#include "form_diagnostics.h"

#include "format_value.h"
#include "item.h"
#include "window_names.h"
#include "window_registry.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// Group 20000 repeats its fields per receiver, base and port under names
// that differ in one word ("No. Base 1 GPS Bad Parity"). A layout is
// written once with '#' for that word and made per part at compile time:
// kPart<"No. Base # GPS Bad Parity", "2">.
template <std::size_t N> struct Text {
    // N counts the terminating zero, and the constructor copies all N characters. Text is a
    // structural literal type, so a string literal can be passed straight in as a template
    // argument.
    char chars[N]{};
    constexpr Text(const char (&text)[N]) { std::copy_n(text, N, chars); }
};

// The buffer holds both inputs including both terminators, which leaves room for one '#' to be
// replaced and still keep a trailing zero.
template <Text Pattern, Text Part> struct PartName {
    static constexpr auto chars = [] {
        std::array<char, sizeof Pattern.chars + sizeof Part.chars> name{};
        std::size_t n = 0;
        // The loop copies every character of Pattern, its terminating zero included, and puts Part
        // in place of each '#'. For example, "No. Base # GPS Bad Parity" (26 bytes with the zero)
        // with "2" (2 bytes) fills a 28-byte array with "No. Base 2 GPS Bad Parity" and zeros.
        for (char c : Pattern.chars) {
            if (c != '#') {
                name[n++] = c;
                continue;
            }
            // Part is copied up to, but not including, its zero, so the rest of the pattern
            // follows straight after it.
            for (std::size_t i = 0; Part.chars[i]; ++i)
                name[n++] = Part.chars[i];
        }
        return name;
    }();
};

// The pointer refers to a static constexpr array. It stays valid for the whole program and can
// appear inside other constexpr tables, and every use of the same pattern and part shares one
// array.
template <Text Pattern, Text Part>
constexpr const char* kPart = PartName<Pattern, Part>::chars.data();

// This is the record number of every field below that is not in Group 44.
constexpr unsigned short kDiagnostic = 20000;

// The autoconfig status value is the index: 0 shows "Not Active" and 1 shows "Active".
constexpr const char* kActive[] = {"Not Active", "Active"};
// The DMI direction value indexes this list from 0 to 2. kDmi gives "Unknown" as the text for any
// other value.
constexpr const char* kDmiDirections[] = {"Forward", "Reverse", "Stationary"};

// clang-format off

// Primary ("Pri") and secondary ("Sec") receivers.
template <Text R> constexpr StatusItem kGpsAutoconfig[] = {
    {.caption = "Status", .field = {.control = "AutoconfigStatus", .record = kDiagnostic, .path = kPart<"# GPS Autoconfig Status", R>, .format = FieldFormat::Texts, .texts = kActive}},
};
// R becomes the receiver word, so "Pri" turns the first path into "No. Pri GPS Msgs Received". The
// control names stay fixed because each receiver has a window of its own.
template <Text R> constexpr StatusItem kGpsMessages[] = {
    {.caption = "Messages Received", .field = {.control = "MsgsReceived", .record = kDiagnostic, .path = kPart<"No. # GPS Msgs Received", R>, .picture = "%u"}},
    {.caption = "Messages Rejected", .field = {.control = "MsgsRejected", .record = kDiagnostic, .path = kPart<"No. # GPS Msgs Rejected", R>, .picture = "%u"}},
    {.caption = "Observables Received", .field = {.control = "ObservablesReceived", .record = kDiagnostic, .path = kPart<"No. # GPS Observables Received", R>, .picture = "%u"}},
    {.caption = "Ephemeris Received", .field = {.control = "EphemerisReceived", .record = kDiagnostic, .path = kPart<"No. # GPS Ephemeris Received", R>, .picture = "%u"}},
    {.caption = "Bytes Received", .field = {.control = "BytesReceived", .record = kDiagnostic, .path = kPart<"No. # GPS Bytes Received", R>, .picture = "%u"}},
};
template <Text R> constexpr StatusBox kGpsBoxes[] = {
    {.name = "GroupBoxAutoconfig", .caption = "Auto-configuration", .items = kGpsAutoconfig<R>},
    {.name = "GroupBoxMessages", .caption = "Messages", .items = kGpsMessages<R>},
};
// Each receiver gets its own instantiation of these three templates. kGpsLayout<"Pri"> and
// kGpsLayout<"Sec"> are separate constants.
template <Text R> constexpr StatusLayout kGpsLayout{.boxes = kGpsBoxes<R>, .clears = false};

// Auxiliary receivers 1 and 2, side by side.
template <Text A> constexpr StatusItem kAux[] = {
    {.caption = "Messages Received", .field = {.control = kPart<"Aux#MsgsReceived", A>, .record = kDiagnostic, .path = kPart<"No. Aux # GPS Msgs Received", A>, .picture = "%u"}},
    {.caption = "Messages Rejected", .field = {.control = kPart<"Aux#MsgsRejected", A>, .record = kDiagnostic, .path = kPart<"No. Aux # GPS Msgs Rejected", A>, .picture = "%u"}},
};
// Both auxiliary receivers share one window, so their control names also carry the number, such as
// "Aux1MsgsReceived", to keep the two boxes' controls apart.
constexpr StatusBox kAuxBoxes[] = {
    {.name = "GroupBoxAux1", .caption = "Auxiliary 1", .items = kAux<"1">},
    {.name = "GroupBoxAux2", .caption = "Auxiliary 2", .items = kAux<"2">, .column = 1},
};
constexpr StatusLayout kAuxLayout{.boxes = kAuxBoxes, .clears = false};

// Base stations 1 and 2.
template <Text B> constexpr StatusItem kBaseRtcm[] = {
    {.caption = "Type 1", .field = {.control = "Rtcm1", .record = kDiagnostic, .path = kPart<"No. Base # GPS Rtcm1 Received", B>, .picture = "%u"}},
    {.caption = "Type 3", .field = {.control = "Rtcm3", .record = kDiagnostic, .path = kPart<"No. Base # GPS Rtcm3 Received", B>, .picture = "%u"}},
    {.caption = "Type 9", .field = {.control = "Rtcm9", .record = kDiagnostic, .path = kPart<"No. Base # GPS Rtcm9 Received", B>, .picture = "%u"}},
    {.caption = "Type 18 L1", .field = {.control = "Rtcm18L1", .record = kDiagnostic, .path = kPart<"No. Base # GPS Rtcm18L1 Received", B>, .picture = "%u"}},
    {.caption = "Type 18 L2", .field = {.control = "Rtcm18L2", .record = kDiagnostic, .path = kPart<"No. Base # GPS Rtcm18L2 Received", B>, .picture = "%u"}},
    {.caption = "Type 19", .field = {.control = "Rtcm19", .record = kDiagnostic, .path = kPart<"No. Base # GPS Rtcm19 Received", B>, .picture = "%u"}},
    {.caption = "Type 20", .field = {.control = "Rtcm20", .record = kDiagnostic, .path = kPart<"No. Base # GPS Rtcm20 Received", B>, .picture = "%u"}},
    {.caption = "Type 21", .field = {.control = "Rtcm21", .record = kDiagnostic, .path = kPart<"No. Base # GPS Rtcm21 Received", B>, .picture = "%u"}},
    {.caption = "Type 23", .field = {.control = "Rtcm23", .record = kDiagnostic, .path = kPart<"No. Base # GPS Rtcm23 Received", B>, .picture = "%u"}},
    {.caption = "Type 24", .field = {.control = "Rtcm24", .record = kDiagnostic, .path = kPart<"No. Base # GPS Rtcm24 Received", B>, .picture = "%u"}},
    {.caption = "Type 59", .field = {.control = "Rtcm59", .record = kDiagnostic, .path = kPart<"No. Base # GPS Rtcm59 Received", B>, .picture = "%u"}},
};
// These are CMR, RTCA and other message counts per base, with paths filled the same way as
// kBaseRtcm.
template <Text B> constexpr StatusItem kBaseOther[] = {
    {.caption = "CMR Type 0", .field = {.control = "Cmr0", .record = kDiagnostic, .path = kPart<"No. Base # GPS Cmr0 Received", B>, .picture = "%u"}},
    {.caption = "CMR Type 1", .field = {.control = "Cmr1", .record = kDiagnostic, .path = kPart<"No. Base # GPS Cmr1 Received", B>, .picture = "%u"}},
    {.caption = "CMR Type 2", .field = {.control = "Cmr2", .record = kDiagnostic, .path = kPart<"No. Base # GPS Cmr2 Received", B>, .picture = "%u"}},
    {.caption = "CMR Type 94", .field = {.control = "Cmr94", .record = kDiagnostic, .path = kPart<"No. Base # GPS Cmr94 Received", B>, .picture = "%u"}},
    {.caption = "RTCA Type 1", .field = {.control = "Rtca1", .record = kDiagnostic, .path = kPart<"No. Base # GPS Rtca1 Received", B>, .picture = "%u"}},
    {.caption = "Other", .field = {.control = "OtherReceived", .record = kDiagnostic, .path = kPart<"No. Base # GPS Other Received", B>, .picture = "%u"}},
};
// The last two paths have no '#'. Both base windows therefore show the same delayed-RTCM and
// base-position counters.
template <Text B> constexpr StatusItem kBasePort[] = {
    {.caption = "Bytes Received", .field = {.control = "BytesReceived", .record = kDiagnostic, .path = kPart<"No. Base # GPS Bytes Received", B>, .picture = "%u"}},
    {.caption = "Bad Checksum", .field = {.control = "BadChecksum", .record = kDiagnostic, .path = kPart<"No. Base # GPS Bad Checksum", B>, .picture = "%u"}},
    {.caption = "Bad Data", .field = {.control = "BadData", .record = kDiagnostic, .path = kPart<"No. Base # GPS Bad Data", B>, .picture = "%u"}},
    {.caption = "Bad Parity", .field = {.control = "BadParity", .record = kDiagnostic, .path = kPart<"No. Base # GPS Bad Parity", B>, .picture = "%u"}},
    {.caption = "Delayed RTCM Messages", .field = {.control = "RtcmMsgsDelayed", .record = kDiagnostic, .path = "No. Rtcm Msgs Delayed", .picture = "%u"}},
    {.caption = "Base Position Messages", .field = {.control = "BasePositionMsgs", .record = kDiagnostic, .path = "No. Base Gps Position Msgs", .picture = "%u"}},
};
// The port box takes the first column, and the two message boxes stack in column 1. All three
// share a value width of 70.
template <Text B> constexpr StatusBox kBaseBoxes[] = {
    {.name = "GroupBoxPort", .caption = "Port", .items = kBasePort<B>, .valueWidth = 70},
    {.name = "GroupBoxRtcm", .caption = "RTCM Messages", .items = kBaseRtcm<B>, .pairs = 2, .column = 1, .valueWidth = 70},
    {.name = "GroupBoxOther", .caption = "Other Messages", .items = kBaseOther<B>, .pairs = 2, .column = 1, .valueWidth = 70},
};
// Unlike the other layouts here, this one leaves clears at its default.
template <Text B> constexpr StatusLayout kBaseLayout{.boxes = kBaseBoxes<B>};

// The control port. Its error word's bits are the rejections of a command
// message that reached the port.
constexpr StatusItem kControlSocket[] = {
    {.caption = "IP Address", .field = {.control = "ControlPortIpAddress", .record = kDiagnostic, .path = "Control Port IP Address", .format = FieldFormat::Custom, .text = &IpAddressText}},
    {.caption = "Messages Received", .field = {.control = "MsgsReceived", .record = kDiagnostic, .path = "No. Control Port Msgs Received", .picture = "%u"}},
    {.caption = "Messages Rejected", .field = {.control = "MsgsRejected", .record = kDiagnostic, .path = "No. Control Port Msgs Rejected", .picture = "%u"}},
    {.caption = "Last Message ID", .field = {.control = "LastMsgId", .record = kDiagnostic, .path = "Control Port Last Msg ID", .picture = "%u"}},
};
constexpr StatusItem kControlNvm[] = {
    {.caption = "Read Failure Message ID", .field = {.control = "NvmReadFailureMsgId", .record = kDiagnostic, .path = "NVM Read Failure Msg ID", .picture = "%u"}},
};
// The first four items are lamps on bits 0 to 3 of one error word, which is also shown raw. For
// example, a word of 0x9 lights Message Start Error and Checksum Error, and the raw value prints
// as " 0x00000009".
constexpr StatusItem kControlErrors[] = {
    {.caption = "Message Start Error", .field = {.control = "StartError", .record = kDiagnostic, .path = "Control Port Error Code", .format = FieldFormat::Lamp, .bit = 0}, .kind = StatusKind::Lamp},
    {.caption = "Message End Error", .field = {.control = "EndError", .record = kDiagnostic, .path = "Control Port Error Code", .format = FieldFormat::Lamp, .bit = 1}, .kind = StatusKind::Lamp},
    {.caption = "Byte Count Error", .field = {.control = "ByteCountError", .record = kDiagnostic, .path = "Control Port Error Code", .format = FieldFormat::Lamp, .bit = 2}, .kind = StatusKind::Lamp},
    {.caption = "Checksum Error", .field = {.control = "ChecksumError", .record = kDiagnostic, .path = "Control Port Error Code", .format = FieldFormat::Lamp, .bit = 3}, .kind = StatusKind::Lamp},
    {.caption = "Error Code", .field = {.control = "ErrorCode", .record = kDiagnostic, .path = "Control Port Error Code", .picture = " 0x%8.8X"}},
    {.caption = "Error Transaction", .field = {.control = "ErrorTransNum", .record = kDiagnostic, .path = "Control Port Error Msg Trans Num", .picture = "%u"}},
};
// These fields describe the last message the control port rejected: its ID, its actual and
// expected sizes, and its transaction number.
constexpr StatusItem kControlRejected[] = {
    {.caption = "Message ID", .field = {.control = "RejectedMsgId", .record = kDiagnostic, .path = "Control Port Rejected Msg ID", .picture = "%u"}},
    {.caption = "Size", .field = {.control = "RejectedMsgSize", .record = kDiagnostic, .path = "Control Port Rejected Msg Size", .picture = "%u"}},
    {.caption = "Expected Size", .field = {.control = "RejectedMsgExpectedSize", .record = kDiagnostic, .path = "Control Port Rejected Msg Expected Size", .picture = "%u"}},
    {.caption = "Transaction", .field = {.control = "RejectedMsgTransNum", .record = kDiagnostic, .path = "Control Port Rejected Msg Trans Num", .picture = "%u"}},
};
// The socket and rejected-message boxes stack in the first column. The error and NVM boxes stack
// in column 1, with a value width of 110.
constexpr StatusBox kControlBoxes[] = {
    {.name = "GroupBoxSocket", .caption = "Control Socket", .items = kControlSocket},
    {.name = "GroupBoxRejected", .caption = "Last Rejected Message", .items = kControlRejected},
    {.name = "GroupBoxErrors", .caption = "Detected Errors", .items = kControlErrors, .column = 1, .valueWidth = 110},
    {.name = "GroupBoxNvm", .caption = "NVM", .items = kControlNvm, .column = 1, .valueWidth = 110},
};
// This is the only layout here that sets a lamp convention, SetIsFault. The temperature lamps in
// kImuLayout keep the default.
constexpr StatusLayout kControlLayout{.boxes = kControlBoxes, .lamps = LedConvention::SetIsFault, .clears = false};

// The display port, the three data ports (real-time 1 and 2, logging) and NVM.
constexpr const char* kPortTabs[] = {"Display Port", "Ethernet Real-Time 1", "Ethernet Real-Time 2", "Ethernet Logging", "NVM"};
// The display port has writes and error counters only, with no IP address.
constexpr StatusItem kDisplayPort[] = {
    {.caption = "Writes", .field = {.control = "DisplayPortWrites", .record = kDiagnostic, .path = "No. Display Port Writes", .picture = "%u"}},
    {.caption = "Error", .field = {.control = "DisplayPortError", .record = kDiagnostic, .path = "Display Port Error", .picture = "%u"}},
};
// P is "1", "2" or "3". All three boxes live in one window, so the control names carry the number
// as well as the paths, for example "DataPort3Writes" for the logging port.
template <Text P> constexpr StatusItem kDataPort[] = {
    {.caption = "IP Address", .field = {.control = kPart<"DataPort#IpAddress", P>, .record = kDiagnostic, .path = kPart<"Data Port # IP Address", P>, .format = FieldFormat::Custom, .text = &IpAddressText}},
    {.caption = "Writes", .field = {.control = kPart<"DataPort#Writes", P>, .record = kDiagnostic, .path = kPart<"No. Data Port # Writes", P>, .picture = "%u"}},
    {.caption = "Error", .field = {.control = kPart<"DataPort#Error", P>, .record = kDiagnostic, .path = kPart<"Data Port # Error", P>, .picture = "%u"}},
};
constexpr StatusItem kNvm[] = {
    {.caption = "Write Failures", .field = {.control = "NvmWriteFailures", .record = kDiagnostic, .path = "No. NVM Write Failures", .picture = "%u"}},
    {.caption = "Write Failure Error", .field = {.control = "NvmWriteFailureError", .record = kDiagnostic, .path = "NVM Write Failure Error", .picture = "%u"}},
};
// Each .tab value indexes kPortTabs, so tab 3, "Ethernet Logging", shows data port 3. Tab 4 shows
// the NVM counters, which are separate from the NVM box of the control port window.
constexpr StatusBox kPortBoxes[] = {
    {.name = "GroupBoxDisplayPort", .caption = "Display Port Socket", .items = kDisplayPort, .tab = 0},
    {.name = "GroupBoxRealTime1", .caption = "Data Port Socket", .items = kDataPort<"1">, .tab = 1},
    {.name = "GroupBoxRealTime2", .caption = "Data Port Socket", .items = kDataPort<"2">, .tab = 2},
    {.name = "GroupBoxLogging", .caption = "Data Port Socket", .items = kDataPort<"3">, .tab = 3},
    {.name = "GroupBoxNvm", .caption = "NVM", .items = kNvm, .tab = 4},
};
constexpr StatusLayout kPortLayout{.boxes = kPortBoxes, .tabs = kPortTabs, .clears = false};

// The NMEA and binary outputs each report the COM port in use and its write failures. The binary
// output's paths use the name "Rt_output".
constexpr StatusItem kNmea[] = {
    {.caption = "COM Port In Use", .field = {.control = "NmeaComPort", .record = kDiagnostic, .path = "Nmea Com Port In Use", .picture = "%u"}},
    {.caption = "COM Write Failures", .field = {.control = "NmeaWriteFailures", .record = kDiagnostic, .path = "No. Nmea Com Write Failures", .picture = "%u"}},
};
constexpr StatusItem kBinary[] = {
    {.caption = "COM Port In Use", .field = {.control = "BinaryComPort", .record = kDiagnostic, .path = "Rt_output Com Port In Use", .picture = "%u"}},
    {.caption = "COM Write Failures", .field = {.control = "BinaryWriteFailures", .record = kDiagnostic, .path = "No. Rt_output Com Write Failures", .picture = "%u"}},
};
// These are the gimbal message counters, shown in a third box below NMEA and Binary in one column.
constexpr StatusItem kGimbal[] = {
    {.caption = "Messages Received", .field = {.control = "GimbalMsgsReceived", .record = kDiagnostic, .path = "No. Gimbal Msgs Received", .picture = "%u"}},
    {.caption = "Messages Rejected", .field = {.control = "GimbalMsgsRejected", .record = kDiagnostic, .path = "No. Gimbal Msgs Rejected", .picture = "%u"}},
};
constexpr StatusBox kOutputBoxes[] = {
    {.name = "GroupBoxNmea", .caption = "NMEA", .items = kNmea},
    {.name = "GroupBoxBinary", .caption = "Binary", .items = kBinary},
    {.name = "GroupBoxGimbal", .caption = "Gimbal", .items = kGimbal},
};
constexpr StatusLayout kOutputLayout{.boxes = kOutputBoxes, .clears = false};

// Each item counts the hits on one input: time of validity, PPS and the two event inputs.
constexpr StatusItem kHits[] = {
    {.caption = "TOV", .field = {.control = "TovHits", .record = kDiagnostic, .path = "No. TOV Hits", .picture = "%u"}},
    {.caption = "PPS", .field = {.control = "PpsHits", .record = kDiagnostic, .path = "No. PPS Hits", .picture = "%u"}},
    {.caption = "Event 1", .field = {.control = "Event1Hits", .record = kDiagnostic, .path = "No. Event 1 Hits", .picture = "%u"}},
    {.caption = "Event 2", .field = {.control = "Event2Hits", .record = kDiagnostic, .path = "No. Event 2 Hits", .picture = "%u"}},
};
// These pictures are digit patterns rather than printf forms, and they show six decimals.
constexpr StatusItem kTiming[] = {
    {.caption = "Time Recovery", .field = {.control = "TimeRecovery", .record = kDiagnostic, .path = "Current Time Recovery", .picture = "0.000000"}},
    {.caption = "Raw PPS Time", .field = {.control = "RawPpsTime", .record = kDiagnostic, .path = "Current Raw PPS Time", .picture = "0.000000"}},
    {.caption = "User Time Recovery", .field = {.control = "UserTimeRecovery", .record = kDiagnostic, .path = "Current User Time Recovery", .picture = "0.000000"}},
};
// Direction values outside 0 to 2 show "Unknown" instead of an index. The two counters are plain
// unsigned numbers.
constexpr StatusItem kDmi[] = {
    {.caption = "Direction", .field = {.control = "DmiDirection", .record = kDiagnostic, .path = "DMI Direction", .format = FieldFormat::Texts, .texts = kDmiDirections, .unknown = "Unknown", .unknownValue = false}},
    {.caption = "Up Count", .field = {.control = "DmiUpCount", .record = kDiagnostic, .path = "DMI Up Count", .picture = "%u"}},
    {.caption = "Up/Down Count", .field = {.control = "DmiUpDownCount", .record = kDiagnostic, .path = "DMI Up/Down Count", .picture = "%u"}},
};
// The hits and DMI boxes stack in the first column, and the timing values take column 1 with a
// width of 150.
constexpr StatusBox kTimeBoxes[] = {
    {.name = "GroupBoxHits", .caption = "Hits", .items = kHits},
    {.name = "GroupBoxDmi", .caption = "DMI", .items = kDmi},
    {.name = "GroupBoxTiming", .caption = "Timing", .items = kTiming, .column = 1, .valueWidth = 150},
};
constexpr StatusLayout kTimeLayout{.boxes = kTimeBoxes, .clears = false};

// Group 44's operating status: its low bits say how the temperature stands.
constexpr StatusItem kTemperature[] = {
    {.caption = "Temperature Data Available", .field = {.control = "TemperatureAvailable", .record = 44, .path = "IMU OP Status", .format = FieldFormat::Lamp, .bit = 0}, .kind = StatusKind::Lamp},
    {.caption = "Operating Above Max Specification", .field = {.control = "AboveMaxSpecification", .record = 44, .path = "IMU OP Status", .format = FieldFormat::Lamp, .bit = 1}, .kind = StatusKind::Lamp},
    {.caption = "Operating Below Min Specification", .field = {.control = "BelowMinSpecification", .record = 44, .path = "IMU OP Status", .format = FieldFormat::Lamp, .bit = 2}, .kind = StatusKind::Lamp},
    {.caption = "Operating Out of Calibration Range", .field = {.control = "OutOfCalibrationRange", .record = 44, .path = "IMU OP Status", .format = FieldFormat::Lamp, .bit = 3}, .kind = StatusKind::Lamp},
    {.caption = "Raw Data Word", .field = {.control = "ImuOpStatus", .record = 44, .path = "IMU OP Status", .picture = "0x%04X"}},
    {.caption = "Temperature", .field = {.control = "ImuTemperature", .record = 44, .path = "IMU Temperature", .format = FieldFormat::Scaled, .picture = "0.00"}},
};
// These IMU processing counters come from record 20000, while the temperature box beside them
// reads record 44, so this window draws on two records.
constexpr StatusItem kImuCounters[] = {
    {.caption = "Processor Calls", .field = {.control = "ImuProcessCalls", .record = kDiagnostic, .path = "No. Imu Process Calls", .picture = "%u"}},
    {.caption = "Data Frames", .field = {.control = "ImuDataFrames", .record = kDiagnostic, .path = "No. Imu Data Frames", .picture = "%u"}},
    {.caption = "Bad Frames", .field = {.control = "ImuBadFrames", .record = kDiagnostic, .path = "No. Imu Bad Frames", .picture = "%u"}},
};
// The temperature lamps and raw word sit in the first column and the counters in column 1. The
// lamps use the default convention because kImuLayout sets none.
constexpr StatusBox kImuBoxes[] = {
    {.name = "GroupBoxTemperature", .caption = "Temperature Status", .items = kTemperature},
    {.name = "GroupBoxImu", .caption = "IMU Processing", .items = kImuCounters, .column = 1},
};
constexpr StatusLayout kImuLayout{.boxes = kImuBoxes, .clears = false};

// The delayed-message count uses "%d", unlike the unsigned counters elsewhere. The task name has
// no picture and so uses the default text format.
constexpr StatusItem kOther[] = {
    {.caption = "Number of Delayed Auxilliary Messages", .field = {.control = "AuxMsgsDelayed", .record = kDiagnostic, .path = "No. Aux Msgs Delayed", .picture = "%d"}},
    {.caption = "Dead Task Name:", .field = {.control = "DeadTaskName", .record = kDiagnostic, .path = "Dead Task Name"}},
};
// Values with room for all 20 characters of a task name.
constexpr StatusBox kOtherBoxes[] = {
    {.name = "GroupBoxOther", .caption = "Other", .items = kOther, .valueWidth = 190},
};
constexpr StatusLayout kOtherLayout{.boxes = kOtherBoxes, .clears = false};

// clang-format on

template <class Form> WindowFactory Factory()
{
    // The lambda captures nothing, so it converts to WindowFactory. It creates a new Form of the
    // given template type and returns it as a TFormZelBase pointer to the caller.
    return [](ViewerContext& context, QWidget* owner) -> TFormZelBase* {
        return new Form(context, owner);
    };
}

} // namespace

QString IpAddressText(const CItem& address)
{
    if (address.IsNotAvailable() || address.Get_size() != 4)
        return QString::fromLatin1(kNot_available_text);
    // The bytes are unsigned, so values above 127 print as 128 to 255 and not as negative numbers.
    const unsigned char* bytes = address.Get_data_pointer();
    return QString::asprintf("%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Passing "Pri" selects the receiver layout whose paths read "No. Pri GPS …". The secondary window
// below passes "Sec" in the same way.
TFormPriGpsDiagnostic::TFormPriGpsDiagnostic(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormPriGpsDiagnostic, kGpsLayout<"Pri">)
{
}

TFormSecGpsDiagnostic::TFormSecGpsDiagnostic(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormSecGpsDiagnostic, kGpsLayout<"Sec">)
{
}

TFormAuxGpsDiagnostic::TFormAuxGpsDiagnostic(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormAuxGpsDiagnostic, kAuxLayout)
{
}

// Base 1 and base 2 use the same templates with "1" and "2". Only the '#' paths differ, and the
// shared counters appear in both windows.
TFormBaseGpsDiagnostic::TFormBaseGpsDiagnostic(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormBaseGpsDiagnostic, kBaseLayout<"1">)
{
}

TFormBase2GpsDiagnostic::TFormBase2GpsDiagnostic(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormBase2GpsDiagnostic, kBaseLayout<"2">)
{
}

// Each constructor from here on pairs a window name with one fixed layout and adds no behavior of
// its own.
TControlPortDiagnostic::TControlPortDiagnostic(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kControlPortDiagnostic, kControlLayout)
{
}

TFormDisplayDataNvmDiagnostic::TFormDisplayDataNvmDiagnostic(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormDisplayDataNvmDiagnostic, kPortLayout)
{
}

TFormNmeaRtGimbalDiagnostic::TFormNmeaRtGimbalDiagnostic(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormNmeaRtGimbalDiagnostic, kOutputLayout)
{
}

TFormTimeAndPulsesDiagnostic::TFormTimeAndPulsesDiagnostic(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormTimeAndPulsesDiagnostic, kTimeLayout)
{
}

TFormImuDiagnostic::TFormImuDiagnostic(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormImuDiagnostic, kImuLayout)
{
}

TFormOtherDiagnostic::TFormOtherDiagnostic(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormOtherDiagnostic, kOtherLayout)
{
}

// Each window name is paired with a factory for its own form type. Every one of the eleven windows
// defined above is added once.
void RegisterDiagnosticWindows(WindowRegistry& registry)
{
    registry.Add(kFormPriGpsDiagnostic, Factory<TFormPriGpsDiagnostic>());
    registry.Add(kFormSecGpsDiagnostic, Factory<TFormSecGpsDiagnostic>());
    registry.Add(kFormAuxGpsDiagnostic, Factory<TFormAuxGpsDiagnostic>());
    registry.Add(kFormBaseGpsDiagnostic, Factory<TFormBaseGpsDiagnostic>());
    registry.Add(kFormBase2GpsDiagnostic, Factory<TFormBase2GpsDiagnostic>());
    registry.Add(kControlPortDiagnostic, Factory<TControlPortDiagnostic>());
    registry.Add(kFormDisplayDataNvmDiagnostic, Factory<TFormDisplayDataNvmDiagnostic>());
    registry.Add(kFormNmeaRtGimbalDiagnostic, Factory<TFormNmeaRtGimbalDiagnostic>());
    registry.Add(kFormTimeAndPulsesDiagnostic, Factory<TFormTimeAndPulsesDiagnostic>());
    registry.Add(kFormImuDiagnostic, Factory<TFormImuDiagnostic>());
    registry.Add(kFormOtherDiagnostic, Factory<TFormOtherDiagnostic>());
}
