/*
 * Field tables and layouts for five status windows: DAHS record 20017, discrete record 20010, IMU
 * record 20011, system record 20018 and input manager record 20016. Each constructor hands its
 * window name and layout to TFormStatusView, which builds the boxes and fills each control from
 * the named record field. Ip_address_text is a custom formatter that two input-manager items point
 * to. Every layout sets .clears to false, and only the input manager's layout sets a lamp
 * convention.
 */
#include "form_process_status.h"

#include "format_value.h"
#include "item.h"
#include "window_names.h"

namespace {

// A file-open status: 1 opened, anything else failed.
constexpr const char* kFileOpen[] = {"Error", "Ok"};
// Texts for the Direction of travel field, one per index, used through FieldFormat::Texts.
constexpr const char* kDirections[] = {"Forward", "Reverse", "Stationary"};

// clang-format off
constexpr StatusItem kDahsGeneral[] = {
    {.caption = "File Open", .field = {.control = "FileOpen", .record = 20017, .path = "Error of fopen", .format = FieldFormat::Texts, .texts = kFileOpen, .unknown = "Error", .unknownValue = false}},
    {.caption = "Runs", .field = {.control = "Runs", .record = 20017, .path = "No. of runs", .picture = "%u"}},
    {.caption = "Restarts", .field = {.control = "Restarts", .record = 20017, .path = "No. of restarts", .picture = "%u"}},
    {.caption = "Attitude Status", .field = {.control = "AttitudeStatus", .record = 20017, .path = "Attitude status", .picture = "%u"}},
    {.caption = "DPOS Status", .field = {.control = "DposStatus", .record = 20017, .path = "DPOS status", .picture = "%u"}},
    {.caption = "Target Mode", .field = {.control = "TargetMode", .record = 20017, .path = "Target Mode", .picture = "%u"}},
    {.caption = "Estimate Mode", .field = {.control = "EstimateMode", .record = 20017, .path = "Estimate Mode", .picture = "%u"}},
    {.caption = "Measurements Used", .field = {.control = "MeasurementsUsed", .record = 20017, .path = "No. of Measurements Used", .picture = "%u"}},
};
// The paths keep the record's own spelling, such as "mgs" and "gps", while the captions say GNSS.
// Every counter is unsigned.
constexpr StatusItem kDahsMessages[] = {
    {.caption = "From IIN", .field = {.control = "MsgsFromIin", .record = 20017, .path = "No. of mgs from IIN", .picture = "%u"}},
    {.caption = "From Pri GNSS", .field = {.control = "MsgsFromPriGps", .record = 20017, .path = "No. of mgs from pri gps", .picture = "%u"}},
    {.caption = "From Sec GNSS", .field = {.control = "MsgsFromSecGps", .record = 20017, .path = "No. of mgs from sec gps", .picture = "%u"}},
    {.caption = "Pri GNSS NavClk", .field = {.control = "PriGpsNavClk", .record = 20017, .path = "No. of Pri Gps NavClk", .picture = "%u"}},
    {.caption = "Pri GNSS Dephem", .field = {.control = "PriGpsDephem", .record = 20017, .path = "No. of Pri Gps Dephem", .picture = "%u"}},
    {.caption = "Sec GNSS NavClk", .field = {.control = "SecGpsNavClk", .record = 20017, .path = "No. of Sec Gps NavClk", .picture = "%u"}},
    {.caption = "From Input Manager", .field = {.control = "MsgsFromImgr", .record = 20017, .path = "No. of mgs from imgr", .picture = "%u"}},
    {.caption = "Input Manager Rejected", .field = {.control = "MsgsFromImgrRejected", .record = 20017, .path = "No. of mgs from imgr rejected", .picture = "%u"}},
};
// Proxy counters of the same record, all unsigned.
constexpr StatusItem kDahsProxies[] = {
    {.caption = "IIN Queued", .field = {.control = "IinProxiesQueued", .record = 20017, .path = "No. of iin proxies queued", .picture = "%u"}},
    {.caption = "Pri GNSS Queued", .field = {.control = "PriGpsProxiesQueued", .record = 20017, .path = "No. of pri gps proxies queued", .picture = "%u"}},
    {.caption = "Sec GNSS Queued", .field = {.control = "SecGpsProxiesQueued", .record = 20017, .path = "No. of sec gps proxies queued", .picture = "%u"}},
    {.caption = "From Scheduler", .field = {.control = "SchedulerProxies", .record = 20017, .path = "No. of Proxies From Scheduler", .picture = "%u"}},
    {.caption = "IIN Mode", .field = {.control = "IinModeProxies", .record = 20017, .path = "No. of Iin Mode Proxies", .picture = "%u"}},
};
// MPA Status is printed signed with "%d"; the three error numbers are unsigned.
constexpr StatusItem kDahsErrors[] = {
    {.caption = "MPA Status", .field = {.control = "MpaStatus", .record = 20017, .path = "MPA status", .picture = "%d"}},
    {.caption = "Error 1", .field = {.control = "Error1", .record = 20017, .path = "Error 1", .picture = "%u"}},
    {.caption = "Error 2", .field = {.control = "Error2", .record = 20017, .path = "Error 2", .picture = "%u"}},
    {.caption = "Error 3", .field = {.control = "Error3", .record = 20017, .path = "Error 3", .picture = "%u"}},
};
// #n turns the argument into a string literal, and adjacent literals join. ZEL_DAHS_DATA(7) gives
// caption "Data 7", control "Data7" and path "Data 7", each shown with six decimals.
#define ZEL_DAHS_DATA(n) {.caption = "Data " #n, .field = {.control = "Data" #n, .record = 20017, .path = "Data " #n, .picture = "0.000000"}}
// Sixteen data items. The macro is undefined right after, so its name does not reach later code.
constexpr StatusItem kDahsData[] = {
    ZEL_DAHS_DATA(1),  ZEL_DAHS_DATA(2),  ZEL_DAHS_DATA(3),  ZEL_DAHS_DATA(4),
    ZEL_DAHS_DATA(5),  ZEL_DAHS_DATA(6),  ZEL_DAHS_DATA(7),  ZEL_DAHS_DATA(8),
    ZEL_DAHS_DATA(9),  ZEL_DAHS_DATA(10), ZEL_DAHS_DATA(11), ZEL_DAHS_DATA(12),
    ZEL_DAHS_DATA(13), ZEL_DAHS_DATA(14), ZEL_DAHS_DATA(15), ZEL_DAHS_DATA(16),
};
#undef ZEL_DAHS_DATA
// All five boxes use 90 px values; the data box alone sets .column = 2, the messages and proxies
// boxes set 1.
constexpr StatusBox kDahsBoxes[] = {
    {.name = "GroupBoxGeneral", .caption = "General Status", .items = kDahsGeneral, .valueWidth = 90},
    {.name = "GroupBoxErrors", .caption = "Errors", .items = kDahsErrors, .valueWidth = 90},
    {.name = "GroupBoxMessages", .caption = "Messages Received", .items = kDahsMessages, .column = 1, .valueWidth = 90},
    {.name = "GroupBoxProxies", .caption = "Proxies", .items = kDahsProxies, .column = 1, .valueWidth = 90},
    {.name = "GroupBoxData", .caption = "Data", .items = kDahsData, .column = 2, .valueWidth = 90},
};

// The call status code is signed; the other proxy counts are unsigned.
constexpr StatusItem kDiscreteProxies[] = {
    {.caption = "Scheduler", .field = {.control = "SchedulerProxies", .record = 20010, .path = "No. of Scheduler Proxies", .picture = "%u"}},
    {.caption = "Time Recovery Message", .field = {.control = "TimeRecoveryProxies", .record = 20010, .path = "No. of Time Recovery Msg Proxies", .picture = "%u"}},
    {.caption = "Other", .field = {.control = "OtherProxies", .record = 20010, .path = "No. of Other Proxies", .picture = "%u"}},
    {.caption = "Exceptions", .field = {.control = "ProxyExceptions", .record = 20010, .path = "No. of Proxy Exceptions", .picture = "%u"}},
    {.caption = "Queued", .field = {.control = "ProxiesQueued", .record = 20010, .path = "No. of Proxies Queued", .picture = "%u"}},
    {.caption = "MPA Call Status", .field = {.control = "MpaCallStatus", .record = 20010, .path = "MPA Call Status Code", .picture = "%d"}},
};
// Unsigned hit counters.
constexpr StatusItem kDiscreteHits[] = {
    {.caption = "TOV", .field = {.control = "TovHits", .record = 20010, .path = "No. of TOV Hits", .picture = "%u"}},
    {.caption = "PPS", .field = {.control = "PpsHits", .record = 20010, .path = "No. of PPS Hits", .picture = "%u"}},
    {.caption = "Event 1", .field = {.control = "Event1Hits", .record = 20010, .path = "No. of Event-1 Hits", .picture = "%u"}},
    {.caption = "Event 2", .field = {.control = "Event2Hits", .record = 20010, .path = "No. of Event-2 Hits", .picture = "%u"}},
    {.caption = "Slope", .field = {.control = "SlopeHits", .record = 20010, .path = "No. of Slope Hits", .picture = "%u"}},
};
// Direction picks its text from kDirections and, unlike File Open, sets no .unknown text.
constexpr StatusItem kDiscreteDmi[] = {
    {.caption = "Direction", .field = {.control = "Direction", .record = 20010, .path = "Direction of travel", .format = FieldFormat::Texts, .texts = kDirections}},
    {.caption = "Up Counter Hits", .field = {.control = "UpCounterHits", .record = 20010, .path = "No. Up counter hits", .picture = "%u"}},
    {.caption = "Up/Down Counter Hits", .field = {.control = "UpDownCounterHits", .record = 20010, .path = "No. Up down counter hits", .picture = "%u"}},
    {.caption = "Up/Down Hits at Event 2", .field = {.control = "UpDownHitsAtEvent2", .record = 20010, .path = "No. Up down counter hits at event2", .picture = "%u"}},
};
// Times, rates and offsets, each with six decimals.
constexpr StatusItem kDiscreteTiming[] = {
    {.caption = "Drift Slope", .field = {.control = "DriftSlope", .record = 20010, .path = "Drift Slope", .picture = "0.000000"}},
    {.caption = "Clock Rate", .field = {.control = "ClockRate", .record = 20010, .path = "Clock Rate", .picture = "0.000000"}},
    {.caption = "Current Time Recovery (UTC s)", .field = {.control = "CurrentTimeRecovery", .record = 20010, .path = "Current Time Recovery in UTC sec", .picture = "0.000000"}},
    {.caption = "Previous Time Recovery (UTC s)", .field = {.control = "PreviousTimeRecovery", .record = 20010, .path = "Previous Time Recovery in UTC sec", .picture = "0.000000"}},
    {.caption = "Current Raw PPS Time", .field = {.control = "CurrentRawPps", .record = 20010, .path = "Current Raw Time of PPS Signal", .picture = "0.000000"}},
    {.caption = "Previous Raw PPS Time", .field = {.control = "PreviousRawPps", .record = 20010, .path = "Previous Raw Time of PPS Signal", .picture = "0.000000"}},
    {.caption = "UTC Offset", .field = {.control = "UtcOffset", .record = 20010, .path = "UTC Offset", .picture = "0.000000"}},
    {.caption = "GPS Offset", .field = {.control = "GpsOffset", .record = 20010, .path = "GPS Offset", .picture = "0.000000"}},
    {.caption = "User Offset", .field = {.control = "UserOffset", .record = 20010, .path = "User Offset", .picture = "0.000000"}},
};
// The user-time counterparts of the timing items, also with six decimals.
constexpr StatusItem kDiscreteUserTime[] = {
    {.caption = "User Drift Slope", .field = {.control = "UserDriftSlope", .record = 20010, .path = "User Drift Slope", .picture = "0.000000"}},
    {.caption = "User Clock Rate", .field = {.control = "UserClockRate", .record = 20010, .path = "User Clock Rate", .picture = "0.000000"}},
    {.caption = "User Current Time of Signal", .field = {.control = "UserCurrentTime", .record = 20010, .path = "User Current Time of Signal", .picture = "0.000000"}},
    {.caption = "User Previous Time of Signal", .field = {.control = "UserPreviousTime", .record = 20010, .path = "User Previous Time of Signal", .picture = "0.000000"}},
};
// Timing and User Time share column 1 with 130 px values; the other three boxes use 90 px.
constexpr StatusBox kDiscreteBoxes[] = {
    {.name = "GroupBoxProxies", .caption = "Proxies", .items = kDiscreteProxies, .valueWidth = 90},
    {.name = "GroupBoxHits", .caption = "Hits", .items = kDiscreteHits, .valueWidth = 90},
    {.name = "GroupBoxDmi", .caption = "DMI", .items = kDiscreteDmi, .valueWidth = 90},
    {.name = "GroupBoxTiming", .caption = "Timing and Offsets", .items = kDiscreteTiming, .column = 1, .valueWidth = 130},
    {.name = "GroupBoxUserTime", .caption = "User Time", .items = kDiscreteUserTime, .column = 1, .valueWidth = 130},
};

// The I/O address prints as hex padded with spaces to at least four places. The status word prints
// as hex with at least four digits, zero-padded. Hardware Interface has no picture.
constexpr StatusItem kImuInterface[] = {
    {.caption = "Hardware Interface", .field = {.control = "HardwareInterface", .record = 20011, .path = "IMU Hardware Interface"}},
    {.caption = "I/O Address", .field = {.control = "IoAddress", .record = 20011, .path = "IMU IO Address", .picture = "%4X"}},
    {.caption = "Status Summary Word", .field = {.control = "StatusSummaryWord", .record = 20011, .path = "IMU Status Summary Word", .picture = "%4.4X"}},
};
// Six unsigned counters, laid out two per row in their box.
constexpr StatusItem kImuCounters[] = {
    {.caption = "Processor Calls", .field = {.control = "ProcessorCalls", .record = 20011, .path = "No. Processor Calls", .picture = "%u"}},
    {.caption = "IMU Data Frames", .field = {.control = "DataFrames", .record = 20011, .path = "No. IMU Data Frames", .picture = "%u"}},
    {.caption = "Bad IMU Data Frames", .field = {.control = "BadDataFrames", .record = 20011, .path = "No. Bad IMU Data Frame", .picture = "%u"}},
    {.caption = "Time Outs", .field = {.control = "TimeOuts", .record = 20011, .path = "No. Time Outs", .picture = "%u"}},
    {.caption = "Proxy Exceptions", .field = {.control = "ProxyExceptions", .record = 20011, .path = "No. Proxy Exceptions", .picture = "%u"}},
    {.caption = "Proxies Queued", .field = {.control = "ProxiesQueued", .record = 20011, .path = "No. Proxies Queued", .picture = "%u"}},
};
// The interface box uses 150 px values; the counters box uses 80 px values in pairs.
constexpr StatusBox kImuBoxes[] = {
    {.name = "GroupBoxInterface", .caption = "IMU Interface", .items = kImuInterface, .valueWidth = 150},
    {.name = "GroupBoxCounters", .caption = "Counters", .items = kImuCounters, .pairs = 2, .valueWidth = 80},
};

// Same three captions and paths as the output processes' table, defined again here for record
// 20018.
constexpr StatusItem kSystemProcess[] = {
    {.caption = "Schedule Count", .field = {.control = "ScheduleCount", .record = 20018, .path = "Schedule Count", .picture = "%u"}},
    {.caption = "Proxy Count", .field = {.control = "ProxyCount", .record = 20018, .path = "Proxy Count", .picture = "%u"}},
    {.caption = "Proxy Exceptions", .field = {.control = "ProxyExceptions", .record = 20018, .path = "Proxy Exceptions", .picture = "%u"}},
};
// The task status is an unsigned number; Dead Task is a text field with no picture.
constexpr StatusItem kSystemTasks[] = {
    {.caption = "Task Status", .field = {.control = "TaskStatus", .record = 20018, .path = "ZEL Tasks Status", .picture = "%u"}},
    {.caption = "Dead Task", .field = {.control = "DeadTask", .record = 20018, .path = "Dead Task Name"}},
};
// Both boxes use 170 px values and no column.
constexpr StatusBox kSystemBoxes[] = {
    {.name = "GroupBoxProcess", .caption = "Scheduler", .items = kSystemProcess, .valueWidth = 170},
    {.name = "GroupBoxTasks", .caption = "Tasks", .items = kSystemTasks, .valueWidth = 170},
};

// The two address items use FieldFormat::Custom with Ip_address_text, so they show in dotted form;
// the port items are unsigned numbers.
constexpr StatusItem kImgrSocket[] = {
    {.caption = "PCS IP Address", .field = {.control = "PcsIpAddress", .record = 20016, .path = "PCS IP Address", .format = FieldFormat::Custom, .text = &Ip_address_text}},
    {.caption = "Controller IP Address", .field = {.control = "ControllerIpAddress", .record = 20016, .path = "Controller IP Address", .format = FieldFormat::Custom, .text = &Ip_address_text}},
    {.caption = "Control Port Number", .field = {.control = "ControlPortNumber", .record = 20016, .path = "Control Port Number", .picture = "%u"}},
    {.caption = "Last Control Port Error", .field = {.control = "LastControlPortError", .record = 20016, .path = "Last Control Port Error", .picture = "%u"}},
    {.caption = "Last Port Operation Failed", .field = {.control = "LastPortOperationFailed", .record = 20016, .path = "Last Port Operation Failed"}},
    {.caption = "Transaction # of Port Failure", .field = {.control = "PortFailureTransaction", .record = 20016, .path = "Transaction # for Last Port Failure", .picture = "%u"}},
};
// Lamps and values alternate, so with two per row each error lamp sits beside one value of the
// last rejected message. The lamps read bits 0 to 3 of Input Manager Error Codes.
constexpr StatusItem kImgrRejected[] = {
    {.caption = "Start Error", .field = {.control = "LedStartError", .record = 20016, .path = "Input Manager Error Codes", .format = FieldFormat::Lamp, .bit = 0}, .kind = StatusKind::Lamp},
    {.caption = "Message ID", .field = {.control = "RejectedMessageId", .record = 20016, .path = "ID of Last Rejected Message", .picture = "%u"}},
    {.caption = "End Error", .field = {.control = "LedEndError", .record = 20016, .path = "Input Manager Error Codes", .format = FieldFormat::Lamp, .bit = 1}, .kind = StatusKind::Lamp},
    {.caption = "Received Size", .field = {.control = "RejectedReceivedSize", .record = 20016, .path = "Received Size of Last Rejected Message", .picture = "%u"}},
    {.caption = "Byte Count Error", .field = {.control = "LedByteCountError", .record = 20016, .path = "Input Manager Error Codes", .format = FieldFormat::Lamp, .bit = 2}, .kind = StatusKind::Lamp},
    {.caption = "Expected Size", .field = {.control = "RejectedExpectedSize", .record = 20016, .path = "Expected Size of Last Rejected Message", .picture = "%u"}},
    {.caption = "Checksum Error", .field = {.control = "LedChecksumError", .record = 20016, .path = "Input Manager Error Codes", .format = FieldFormat::Lamp, .bit = 3}, .kind = StatusKind::Lamp},
    {.caption = "Transaction #", .field = {.control = "RejectedTransaction", .record = 20016, .path = "Transaction # of Last Rejected Message", .picture = "%u"}},
};
// Totals and identifiers of received and sent messages, all unsigned.
constexpr StatusItem kImgrStatistics[] = {
    {.caption = "Messages Received", .field = {.control = "MessagesReceived", .record = 20016, .path = "Total Messages Received", .picture = "%u"}},
    {.caption = "Messages Rejected", .field = {.control = "MessagesRejected", .record = 20016, .path = "Total Messages Rejected", .picture = "%u"}},
    {.caption = "Last Message ID", .field = {.control = "LastMessageId", .record = 20016, .path = "ID of Last Message Received", .picture = "%u"}},
    {.caption = "Messages Sent", .field = {.control = "MessagesSent", .record = 20016, .path = "Total Messages Sent", .picture = "%u"}},
    {.caption = "Message Sends Missed", .field = {.control = "MessageSendsMissed", .record = 20016, .path = "Total Message Sends Missed", .picture = "%u"}},
    {.caption = "NVM Read Failure (ID)", .field = {.control = "NvmReadFailureId", .record = 20016, .path = "Message ID of Last NVM Read Failure", .picture = "%u"}},
};
// Last Message Failed is a text field; the failure status is signed.
constexpr StatusItem kImgrMpa[] = {
    {.caption = "Request Failures", .field = {.control = "RequestFailures", .record = 20016, .path = "Number MPA Request Failures", .picture = "%u"}},
    {.caption = "Last Message Failed", .field = {.control = "LastMessageFailed", .record = 20016, .path = "CSC Name for Last Message Failed"}},
    {.caption = "Last MPA Failure Status", .field = {.control = "LastMpaFailureStatus", .record = 20016, .path = "Last MPA Failure Status", .picture = "%d"}},
};
// All three internal error numbers print signed.
constexpr StatusItem kImgrInternal[] = {
    {.caption = "Error Number", .field = {.control = "InternalError", .record = 20016, .path = "Internal Error Number", .picture = "%d"}},
    {.caption = "Auxiliary Number 1", .field = {.control = "InternalErrorAux1", .record = 20016, .path = "Internal Error Auxiliary Number 1", .picture = "%d"}},
    {.caption = "Auxiliary Number 2", .field = {.control = "InternalErrorAux2", .record = 20016, .path = "Internal Error Auxiliary Number 2", .picture = "%d"}},
};
// The rejected box uses 60 px values so a lamp and a value fit side by side in column 1.
constexpr StatusBox kImgrBoxes[] = {
    {.name = "GroupBoxSocket", .caption = "Control Socket", .items = kImgrSocket, .valueWidth = 120},
    {.name = "GroupBoxMpa", .caption = "MPA", .items = kImgrMpa, .valueWidth = 120},
    {.name = "GroupBoxInternal", .caption = "Internal Errors", .items = kImgrInternal, .valueWidth = 120},
    {.name = "GroupBoxRejected", .caption = "Last Rejected Message", .items = kImgrRejected, .pairs = 2, .column = 1, .valueWidth = 60},
    {.name = "GroupBoxStatistics", .caption = "Message Statistics", .items = kImgrStatistics, .column = 1, .valueWidth = 90},
};
// clang-format on

constexpr StatusLayout kDahsLayout{.boxes = kDahsBoxes, .clears = false};
constexpr StatusLayout kDiscreteLayout{.boxes = kDiscreteBoxes, .clears = false};
constexpr StatusLayout kImuLayout{.boxes = kImuBoxes, .clears = false};
constexpr StatusLayout kSystemLayout{.boxes = kSystemBoxes, .clears = false};
// A lit lamp of the input manager is an error.
constexpr StatusLayout kImgrLayout{
    .boxes = kImgrBoxes, .lamps = LedConvention::SetIsFault, .clears = false};

} // namespace

// Returns the not-available text unless the item is available and exactly four bytes long. The
// bytes print in stored order as unsigned decimals, so bytes a, b, c and d read "a.b.c.d".
QString Ip_address_text(const CItem& address)
{
    if (address.IsNotAvailable() || address.Get_size() != 4)
        return QString::fromLatin1(kNot_available_text);
    const unsigned char* bytes = address.Get_data_pointer();
    return QString::asprintf("%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Each constructor only passes its window name and layout to TFormStatusView.
TFormDahsStatus::TFormDahsStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormDahsStatus, kDahsLayout)
{
}

TFormDiscreteStatus::TFormDiscreteStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormDiscreteStatus, kDiscreteLayout)
{
}

TFormImuStatus::TFormImuStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormImuStatus, kImuLayout)
{
}

TFormSystemStatus::TFormSystemStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormSystemStatus, kSystemLayout)
{
}

// The input manager window differs from the others only in its layout's lamp convention.
TFormImgrStatus::TFormImgrStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormImgrStatus, kImgrLayout)
{
}
