/*
 * Builds the four GNSS processor status windows from compile-time tables of StatusItem, StatusBox
 * and StatusLayout. Each table is a template on the record group number G, so one set of
 * definitions gives a separate table for each group, with every item's record set to that G. Each
 * item binds a caption to a control name, the field path within the group's record, and either a
 * printf picture or a text table. The primary and secondary windows instantiate kGpsLayout at
 * 20012 and 20013, and the two auxiliary windows instantiate kAuxLayout at 20022 and 20023.
 */
#include "form_gps_status.h"

#include "window_names.h"

namespace {

// Texts for the Autoconfig Status field under FieldFormat::Texts, indexed by the field's value: 0
// gives "Not Active" and 1 gives "Active".
constexpr const char* kAutoconfig[] = {"Not Active", "Active"};

// The two receivers' groups share their fields, but for the name of the last
// decode message rejected: each table is made per group.
template <unsigned short G>
constexpr const char* kLastRejected =
    G == 20012 ? "last Decode Msg Rejected" : "Last Decode Msg Rejected";

// clang-format off
template <unsigned short G> constexpr StatusItem kAutoconfiguration[] = {
    {.caption = "Auto-configuration", .field = {.control = "AutoconfigStatus", .record = G, .path = "Autoconfig Status", .format = FieldFormat::Texts, .texts = kAutoconfig}},
    {.caption = "Baud Rate", .field = {.control = "AutoconfigBaudRate", .record = G, .path = "Autoconfig Baud Rate", .picture = "%u"}},
    {.caption = "Serial Port", .field = {.control = "SerialPort", .record = G, .path = "Gps Serial Port"}},
};
// Execution counters of the receiver process, each shown as an unsigned decimal through the "%u"
// picture.
template <unsigned short G> constexpr StatusItem kExecution[] = {
    {.caption = "Processor Calls", .field = {.control = "ProcessorCalls", .record = G, .path = "# of Processor Calls", .picture = "%u"}},
    {.caption = "Scheduler Proxy Exceptions", .field = {.control = "ProxyExceptions", .record = G, .path = "# of Scheduler Proxy Exceptions", .picture = "%u"}},
    {.caption = "Bytes Received", .field = {.control = "BytesReceived", .record = G, .path = "# of Bytes Received", .picture = "%u"}},
    {.caption = "Receiver CPU Load", .field = {.control = "ReceiverCpuLoad", .record = G, .path = "Gps Receiver Cpu Load", .picture = "%u"}},
};
// Sixteen per-type counters. The box that holds them is the only one that sets .pairs, to 2, while
// every other box keeps the default.
template <unsigned short G> constexpr StatusItem kReceived[] = {
    {.caption = "Messages", .field = {.control = "MsgsReceived", .record = G, .path = "# Msgs Received", .picture = "%u"}},
    {.caption = "Position", .field = {.control = "PosMsgs", .record = G, .path = "# Pos Msgs Received", .picture = "%u"}},
    {.caption = "Velocity", .field = {.control = "VelMsgs", .record = G, .path = "# Vel Msgs Received", .picture = "%u"}},
    {.caption = "Time Recovery", .field = {.control = "TimeRecoveryMsgs", .record = G, .path = "# Time Recovery Msgs Received", .picture = "%u"}},
    {.caption = "Clock", .field = {.control = "ClockMsgs", .record = G, .path = "# Clock Msgs Received", .picture = "%u"}},
    {.caption = "Rob", .field = {.control = "RobMsgs", .record = G, .path = "# Rob Msgs Received", .picture = "%u"}},
    {.caption = "DOP", .field = {.control = "DopMsgs", .record = G, .path = "# Dop Msgs Received", .picture = "%u"}},
    {.caption = "Ephemeris", .field = {.control = "EphemerisMsgs", .record = G, .path = "# Ephemeris Msgs Received", .picture = "%u"}},
    {.caption = "Ionospheric", .field = {.control = "IonosphericMsgs", .record = G, .path = "# Ionospheric Msgs Received", .picture = "%u"}},
    {.caption = "Satellite", .field = {.control = "SatMsgs", .record = G, .path = "# Sat Msgs Received", .picture = "%u"}},
    {.caption = "Version", .field = {.control = "VersionMsgs", .record = G, .path = "# Version Msgs Received", .picture = "%u"}},
    {.caption = "GPZDA", .field = {.control = "GpzdaMsgs", .record = G, .path = "# Gpzda Msgs Received", .picture = "%u"}},
    {.caption = "GPGSA", .field = {.control = "GpgsaMsgs", .record = G, .path = "# Gpgsa Msgs Received", .picture = "%u"}},
    {.caption = "GGAB", .field = {.control = "GgabMsgs", .record = G, .path = "# Ggab Msgs Received", .picture = "%u"}},
    {.caption = "Setup", .field = {.control = "SetupMsgs", .record = G, .path = "# of Setup Msgs Received", .picture = "%u"}},
    {.caption = "Reset", .field = {.control = "ResetMsgs", .record = G, .path = "# of Reset Msgs Received", .picture = "%u"}},
};
// The first five items are counters. The last has no picture and reads its path from
// kLastRejected<G>, so group 20012 looks up "last Decode Msg Rejected" and group 20013 looks up
// "Last Decode Msg Rejected".
template <unsigned short G> constexpr StatusItem kRejected[] = {
    {.caption = "Messages Rejected", .field = {.control = "MsgsRejected", .record = G, .path = "# Msgs Rejected", .picture = "%u"}},
    {.caption = "Checksum/Errors", .field = {.control = "ChecksumErrors", .record = G, .path = "# of Checksum/Errors", .picture = "%u"}},
    {.caption = "ASCII Parse Rejected", .field = {.control = "AsciiParseRejected", .record = G, .path = "# Ascii Parse Msgs Rejected", .picture = "%u"}},
    {.caption = "Binary Parse Rejected", .field = {.control = "BinaryParseRejected", .record = G, .path = "# Binary Parse Msgs Rejected", .picture = "%u"}},
    {.caption = "Decode Rejected", .field = {.control = "DecodeRejected", .record = G, .path = "# Decode Msgs Rejected", .picture = "%u"}},
    {.caption = "Last Decode Rejected", .field = {.control = "LastDecodeRejected", .record = G, .path = kLastRejected<G>}},
};
// Outgoing traffic counters. Only the primary and secondary layout has this box; the auxiliary
// layout has no sent messages.
template <unsigned short G> constexpr StatusItem kSent[] = {
    {.caption = "Config Messages", .field = {.control = "ConfigMsgsSent", .record = G, .path = "# of Config Msgs Sent", .picture = "%u"}},
    {.caption = "Baud Rate Detect Messages", .field = {.control = "BaudRateDetectMsgsSent", .record = G, .path = "# of Baud Rate Detect Msgs Sent", .picture = "%u"}},
};
// Boxes are listed in array order. The first three leave .column at its default and use 130-wide
// values. Received and Rejected set .column = 1 and use a narrower value width of 80 to fit their
// longer lists.
template <unsigned short G> constexpr StatusBox kGpsBoxes[] = {
    {.name = "GroupBoxAutoconfig", .caption = "Auto-configuration", .items = kAutoconfiguration<G>, .valueWidth = 130},
    {.name = "GroupBoxExecution", .caption = "Execution", .items = kExecution<G>, .valueWidth = 130},
    {.name = "GroupBoxSent", .caption = "Messages Sent", .items = kSent<G>, .valueWidth = 130},
    {.name = "GroupBoxReceived", .caption = "Messages Received", .items = kReceived<G>, .pairs = 2, .column = 1, .valueWidth = 80},
    {.name = "GroupBoxRejected", .caption = "Messages Rejected", .items = kRejected<G>, .column = 1, .valueWidth = 80},
};
// Both layouts in this file set .clears to false.
template <unsigned short G> constexpr StatusLayout kGpsLayout{.boxes = kGpsBoxes<G>, .clears = false};

// Auxiliary groups name their fields with a "No." prefix where the primary groups use "#". Control
// names such as SerialPort repeat those of the primary layout, which is fine because each window
// is built from a single layout.
template <unsigned short G> constexpr StatusItem kAuxPort[] = {
    {.caption = "Serial Port", .field = {.control = "SerialPort", .record = G, .path = "Aux Gps Port"}},
    {.caption = "Baud Rate", .field = {.control = "BaudRate", .record = G, .path = "Aux Gps Baud Rate", .picture = "%u"}},
    {.caption = "Characters Received", .field = {.control = "CharactersReceived", .record = G, .path = "No. of Characters Received", .picture = "%u"}},
};
// Only two execution counters, with no bytes or CPU load as in kExecution.
template <unsigned short G> constexpr StatusItem kAuxExecution[] = {
    {.caption = "Processor Calls", .field = {.control = "ProcessorCalls", .record = G, .path = "No. of Processor Calls", .picture = "%u"}},
    {.caption = "Scheduler Proxy Exceptions", .field = {.control = "ProxyExceptions", .record = G, .path = "No. of Scheduler Proxy Exceptions", .picture = "%u"}},
};
// Counts by NMEA sentence, plus an Other bucket for anything not listed.
template <unsigned short G> constexpr StatusItem kAuxReceived[] = {
    {.caption = "Messages", .field = {.control = "MessagesReceived", .record = G, .path = "No. Messages Received", .picture = "%u"}},
    {.caption = "GPGGA", .field = {.control = "GpggaMessages", .record = G, .path = "No. Gpgga Messages Received", .picture = "%u"}},
    {.caption = "GPGSA", .field = {.control = "GpgsaMessages", .record = G, .path = "No. Gpgsa Messages Received", .picture = "%u"}},
    {.caption = "GPGST", .field = {.control = "GpgstMessages", .record = G, .path = "No. Gpgst Messages Received", .picture = "%u"}},
    {.caption = "GPGSV", .field = {.control = "GpgsvMessages", .record = G, .path = "No. Gpgsv Messages Received", .picture = "%u"}},
    {.caption = "GPZDA", .field = {.control = "GpzdaMessages", .record = G, .path = "No. Gpzda Messages Received", .picture = "%u"}},
    {.caption = "Other", .field = {.control = "OtherMessages", .record = G, .path = "No. Other Messages Received", .picture = "%u"}},
};
// Unlike kRejected, there is no binary parse count. The last-decode path is a fixed string rather
// than depending on G, so groups 20022 and 20023 both look up "last Decode Message Rejected".
template <unsigned short G> constexpr StatusItem kAuxRejected[] = {
    {.caption = "Messages Rejected", .field = {.control = "MessagesRejected", .record = G, .path = "No. Messages Rejected", .picture = "%u"}},
    {.caption = "Checksum Errors", .field = {.control = "ChecksumErrors", .record = G, .path = "No. of Checksum Errors", .picture = "%u"}},
    {.caption = "ASCII Parse Rejected", .field = {.control = "AsciiParseRejected", .record = G, .path = "No. Ascii Parse Messages Rejected", .picture = "%u"}},
    {.caption = "Decode Rejected", .field = {.control = "DecodeRejected", .record = G, .path = "No. Decode Messages Rejected", .picture = "%u"}},
    {.caption = "Last Decode Rejected", .field = {.control = "LastDecodeRejected", .record = G, .path = "last Decode Message Rejected"}},
};
// Port and Execution sit in the default column and Received and Rejected in column 1. Received
// leaves .pairs unset here, unlike the primary layout.
template <unsigned short G> constexpr StatusBox kAuxBoxes[] = {
    {.name = "GroupBoxPort", .caption = "Port", .items = kAuxPort<G>, .valueWidth = 130},
    {.name = "GroupBoxExecution", .caption = "Execution", .items = kAuxExecution<G>, .valueWidth = 130},
    {.name = "GroupBoxReceived", .caption = "Messages Received", .items = kAuxReceived<G>, .column = 1, .valueWidth = 80},
    {.name = "GroupBoxRejected", .caption = "Messages Rejected", .items = kAuxRejected<G>, .column = 1, .valueWidth = 80},
};
// Same settings as kGpsLayout, applied to the auxiliary boxes.
template <unsigned short G> constexpr StatusLayout kAuxLayout{.boxes = kAuxBoxes<G>, .clears = false};
// clang-format on

} // namespace

// Primary window: its window name plus the layout instantiated for group 20012.
TFormPriGpsStatus::TFormPriGpsStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormPriGpsStatus, kGpsLayout<20012>)
{
}

// Secondary window: the same layout as the primary, instantiated for group 20013. The only
// difference in its fields is the capital L in the last-rejected path.
TFormSecGpsStatus::TFormSecGpsStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormSecGpsStatus, kGpsLayout<20013>)
{
}

// Auxiliary 1 window: the auxiliary layout for group 20022.
TFormAuxGpsStatus::TFormAuxGpsStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormAuxGpsStatus, kAuxLayout<20022>)
{
}

// Auxiliary 2 window: the auxiliary layout for group 20023, with fields identical to auxiliary 1
// apart from the record number.
TFormAux2GpsStatus::TFormAux2GpsStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormAux2GpsStatus, kAuxLayout<20023>)
{
}
