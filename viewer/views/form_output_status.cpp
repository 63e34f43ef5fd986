/*
 * Declares the field tables for three status windows and hands each window's layout to
 * TFormStatusView, which builds and fills the boxes. Each StatusItem names a caption, a control, a
 * record number and the field's path in that record, with a printf-style or digit picture or a
 * lamp bit. Each StatusBox groups items under a caption, with an optional column, items per row
 * and value width. Records 20014 and 20019 share their process and COM port items, so those two
 * tables are templates on the record number, while the lamps and last boxes differ per record.
 */
#include "form_output_status.h"

#include "window_names.h"

namespace {

// The NMEA and real-time output groups share their first fields: each table
// is made per group.
// clang-format off
template <unsigned short G> constexpr StatusItem kOutputProcess[] = {
    {.caption = "Schedule Count", .field = {.control = "ScheduleCount", .record = G, .path = "Schedule Count", .picture = "%u"}},
    {.caption = "Proxy Count", .field = {.control = "ProxyCount", .record = G, .path = "Proxy Count", .picture = "%u"}},
    {.caption = "Proxy Exceptions", .field = {.control = "ProxyExceptions", .record = G, .path = "Proxy Exceptions", .picture = "%u"}},
};
// The captions and paths are the same for both output records; the template argument only sets
// .record. COM Port has no picture, unlike the failure count.
template <unsigned short G> constexpr StatusItem kComPort[] = {
    {.caption = "COM Port", .field = {.control = "ComPort", .record = G, .path = "Com Port"}},
    {.caption = "COM Write Failures", .field = {.control = "ComWriteFailures", .record = G, .path = "COM Write Failures", .picture = "%u"}},
};

// Four lamps read bits 0 to 3 of the single field Nmea Valid Messages.
constexpr StatusItem kNmeaValid[] = {
    {.caption = "IIN Data", .field = {.control = "LedIinData", .record = 20014, .path = "Nmea Valid Messages", .format = FieldFormat::Lamp, .bit = 0}, .kind = StatusKind::Lamp},
    {.caption = "IIN Prefilter", .field = {.control = "LedIinPrefilter", .record = 20014, .path = "Nmea Valid Messages", .format = FieldFormat::Lamp, .bit = 1}, .kind = StatusKind::Lamp},
    {.caption = "Pri GNSS", .field = {.control = "LedPriGnss", .record = 20014, .path = "Nmea Valid Messages", .format = FieldFormat::Lamp, .bit = 2}, .kind = StatusKind::Lamp},
    {.caption = "FDIR", .field = {.control = "LedFdir", .record = 20014, .path = "Nmea Valid Messages", .format = FieldFormat::Lamp, .bit = 3}, .kind = StatusKind::Lamp},
};
// These are the NMEA record's own path names. The output manager's MPA table further down uses
// different paths and a different order, so the two are not shared.
constexpr StatusItem kNmeaMpa[] = {
    {.caption = "Failed Group/Message", .field = {.control = "FailedGroup", .record = 20014, .path = "Name of Group Failed"}},
    {.caption = "Request Failures", .field = {.control = "RequestFailures", .record = 20014, .path = "Num MPA Request Failures", .picture = "%u"}},
    {.caption = "Last MPA Failure Status", .field = {.control = "LastMpaFailureStatus", .record = 20014, .path = "Last MPA Failure Status", .picture = "%d"}},
};
// The lamps sit two per row with 20 px values. The process box is the only one here without a
// column or width of its own.
constexpr StatusBox kNmeaBoxes[] = {
    {.name = "GroupBoxValid", .caption = "Valid Messages", .items = kNmeaValid, .pairs = 2, .valueWidth = 20},
    {.name = "GroupBoxProcess", .caption = "Process", .items = kOutputProcess<20014>},
    {.name = "GroupBoxComPort", .caption = "COM Port", .items = kComPort<20014>, .column = 1, .valueWidth = 130},
    {.name = "GroupBoxMpa", .caption = "MPA Failure", .items = kNmeaMpa, .column = 1, .valueWidth = 130},
};

// Real-time output has two valid-message lamps, bits 0 and 1 of Valid Message Flags.
constexpr StatusItem kRtValid[] = {
    {.caption = "IIN Data", .field = {.control = "LedIinData", .record = 20019, .path = "Valid Message Flags", .format = FieldFormat::Lamp, .bit = 0}, .kind = StatusKind::Lamp},
    {.caption = "Offset Message", .field = {.control = "LedOffsetMessage", .record = 20019, .path = "Valid Message Flags", .format = FieldFormat::Lamp, .bit = 1}, .kind = StatusKind::Lamp},
};
// Distances use the picture "0.0000", four decimals, while the event count uses "%u".
constexpr StatusItem kRtTrigger[] = {
    {.caption = "Current Distance (m)", .field = {.control = "CurrentDistance", .record = 20019, .path = "Current Distance Traveled", .picture = "0.0000"}},
    {.caption = "Start Distance (m)", .field = {.control = "StartDistance", .record = 20019, .path = "Start Distance Traveled", .picture = "0.0000"}},
    {.caption = "Trigger Interval (m)", .field = {.control = "TriggerInterval", .record = 20019, .path = "Trigger Interval", .picture = "0.0000"}},
    {.caption = "Event Out Count", .field = {.control = "EventOutCount", .record = 20019, .path = "Event Out Count", .picture = "%u"}},
};
// The box order matches the NMEA window, with the trigger box in place of MPA Failure. Control
// names repeat across these windows, each within its own layout.
constexpr StatusBox kRtBoxes[] = {
    {.name = "GroupBoxValid", .caption = "Valid Messages", .items = kRtValid, .pairs = 2, .valueWidth = 20},
    {.name = "GroupBoxProcess", .caption = "Process", .items = kOutputProcess<20019>},
    {.name = "GroupBoxComPort", .caption = "COM Port", .items = kComPort<20019>, .column = 1, .valueWidth = 130},
    {.name = "GroupBoxTrigger", .caption = "Event Out Trigger", .items = kRtTrigger, .column = 1, .valueWidth = 130},
};

// Same captions as kNmeaMpa, but with the output manager's "# of" paths and Request Failures
// first.
constexpr StatusItem kOmgrMpa[] = {
    {.caption = "Request Failures", .field = {.control = "RequestFailures", .record = 20015, .path = "# of MPA Request Failures", .picture = "%u"}},
    {.caption = "Failed Group/Message", .field = {.control = "FailedGroup", .record = 20015, .path = "Name of Group/Message Failed"}},
    {.caption = "Last MPA Failure Status", .field = {.control = "LastMpaFailureStatus", .record = 20015, .path = "Last MPA Failure Status", .picture = "%d"}},
};
// Posts and bytes side by side, a task per line.
constexpr StatusItem kOmgrOutput[] = {
    {.caption = "Display Posts", .field = {.control = "DisplayPosts", .record = 20015, .path = "# of Display Task Posts", .picture = "%u"}},
    {.caption = "Bytes", .field = {.control = "DisplayBytes", .record = 20015, .path = "# of Display Task Bytes", .picture = "%u"}},
    {.caption = "Data Port 1 Posts", .field = {.control = "DataPort1Posts", .record = 20015, .path = "# of Data Port1 Task Posts", .picture = "%u"}},
    {.caption = "Bytes", .field = {.control = "DataPort1Bytes", .record = 20015, .path = "# of Data Port1 Task Bytes", .picture = "%u"}},
    {.caption = "Data Port 2 Posts", .field = {.control = "DataPort2Posts", .record = 20015, .path = "# of Data Port2 Task Posts", .picture = "%u"}},
    {.caption = "Bytes", .field = {.control = "DataPort2Bytes", .record = 20015, .path = "# of Data Port2 Task Bytes", .picture = "%u"}},
    {.caption = "Data Port 3 Posts", .field = {.control = "DataPort3Posts", .record = 20015, .path = "# of Data Port3 Task Posts", .picture = "%u"}},
    {.caption = "Bytes", .field = {.control = "DataPort3Bytes", .record = 20015, .path = "# of Data Port3 Task Bytes", .picture = "%u"}},
    {.caption = "Logging Posts", .field = {.control = "LoggingPosts", .record = 20015, .path = "# of Logging Task Posts", .picture = "%u"}},
    {.caption = "Bytes", .field = {.control = "LoggingBytes", .record = 20015, .path = "# of Logging Task Bytes", .picture = "%u"}},
    {.caption = "NVM Posts", .field = {.control = "NvmPosts", .record = 20015, .path = "# of NVM Task Posts", .picture = "%u"}},
    {.caption = "Bytes", .field = {.control = "NvmBytes", .record = 20015, .path = "# of NVM Task Bytes", .picture = "%u"}},
};
// Each Accepted count is followed by its Rejected count, and .pairs = 2 puts the two on one row.
constexpr StatusItem kOmgrInput[] = {
    {.caption = "Groups Accepted", .field = {.control = "GroupsAccepted", .record = 20015, .path = "# of Groups Accepted", .picture = "%u"}},
    {.caption = "Rejected", .field = {.control = "GroupsRejected", .record = 20015, .path = "# of Groups Rejected", .picture = "%u"}},
    {.caption = "Enable Group Accepted", .field = {.control = "EnableGroupAccepted", .record = 20015, .path = "# of Enable Group Accepted", .picture = "%u"}},
    {.caption = "Rejected", .field = {.control = "EnableGroupRejected", .record = 20015, .path = "# of Enable Group Rejected", .picture = "%u"}},
    {.caption = "Messages Accepted", .field = {.control = "MessagesAccepted", .record = 20015, .path = "# of Messages Accepted", .picture = "%u"}},
    {.caption = "Rejected", .field = {.control = "MessagesRejected", .record = 20015, .path = "# of Messages Rejected", .picture = "%u"}},
    {.caption = "Enable Message Accepted", .field = {.control = "EnableMessageAccepted", .record = 20015, .path = "# of Enable Message Accepted", .picture = "%u"}},
    {.caption = "Rejected", .field = {.control = "EnableMessageRejected", .record = 20015, .path = "# of Enable Message Rejected", .picture = "%u"}},
};
// None of these three boxes sets .column; the output and input boxes are laid out two items per
// row.
constexpr StatusBox kOmgrBoxes[] = {
    {.name = "GroupBoxMpa", .caption = "MPA", .items = kOmgrMpa, .valueWidth = 130},
    {.name = "GroupBoxOutput", .caption = "Output", .items = kOmgrOutput, .pairs = 2, .valueWidth = 80},
    {.name = "GroupBoxInput", .caption = "Input", .items = kOmgrInput, .pairs = 2, .valueWidth = 80},
};
// clang-format on

constexpr StatusLayout kNmeaLayout{.boxes = kNmeaBoxes, .clears = false};
// Every layout here sets .clears to false and keeps the default lamp convention.
constexpr StatusLayout kRtLayout{.boxes = kRtBoxes, .clears = false};
constexpr StatusLayout kOmgrLayout{.boxes = kOmgrBoxes, .clears = false};

} // namespace

// Each constructor only passes its window name and layout; the base class builds and updates
// everything else.
TFormNmeaStatus::TFormNmeaStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormNmeaStatus, kNmeaLayout)
{
}

TFormRtStatus::TFormRtStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormRtStatus, kRtLayout)
{
}

TFormOmgrStatus::TFormOmgrStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormOmgrStatus, kOmgrLayout)
{
}
