/*
 * Builds four status windows from constant tables. Two base station windows cover groups 20021 and
 * 20030, and two modem windows cover groups 21 and 22. Each table is a variable template on the
 * group number, so every item's field names its own record while the captions, control names and
 * field paths stay shared. A layout is a list of boxes, and each item in a box pairs a caption
 * with a field found by path and shown through a picture, a scale or a text table. For example,
 * the Baseline Length uses Scaled with 0.001, so a stored 12345 shows as 12.345 under its km
 * caption.
 */
#include "form_base_gps_status.h"

#include "window_names.h"

namespace {

// Texts for values 0 to 2 of Posted Base Position Type; the item that uses them gives "Unknown" as
// its fallback text.
constexpr const char* kPositionTypes[] = {"No Ref. Position", "RTCM Type3", "RTCM Type24"};

// The two bases' groups share their fields: each table is made per group.
// clang-format off
template <unsigned short G> constexpr StatusItem kPorts[] = {
    {.caption = "Input Port", .field = {.control = "InputPort", .record = G, .path = "Input Hardware Port"}},
    {.caption = "Input Baud Rate", .field = {.control = "InputBaudRate", .record = G, .path = "Input Baud Rate", .picture = "%u"}},
    {.caption = "Output Port", .field = {.control = "OutputPort", .record = G, .path = "Output Hardware Port"}},
    {.caption = "Output Baud Rate", .field = {.control = "OutputBaudRate", .record = G, .path = "Output Baud Rate", .picture = "%u"}},
    {.caption = "Processor Calls", .field = {.control = "ProcessorCalls", .record = G, .path = "No. of Processor Calls", .picture = "%u"}},
    {.caption = "Bytes Received", .field = {.control = "BytesReceived", .record = G, .path = "No. of Bytes Received", .picture = "%u"}},
    {.caption = "Wait Time (s)", .field = {.control = "WaitTime", .record = G, .path = "Wait Time"}},
    {.caption = "Timeouts", .field = {.control = "Timeouts", .record = G, .path = "No. of Timeouts", .picture = "%u"}},
    {.caption = "Raw Groups Posted", .field = {.control = "RawGroupsPosted", .record = G, .path = "No. of Raw Groups Posted", .picture = "%u"}},
    {.caption = "Baseline Length (km)", .field = {.control = "BaselineLength", .record = G, .path = "Baseline Length", .format = FieldFormat::Scaled, .scale = 0.001}},
};
// Twelve counters of RTCM message types received, all shown as unsigned numbers.
template <unsigned short G> constexpr StatusItem kRtcm[] = {
    {.caption = "Type 1", .field = {.control = "RtcmType1", .record = G, .path = "No. Rtcm Type 01 Rec'd", .picture = "%u"}},
    {.caption = "Type 3", .field = {.control = "RtcmType3", .record = G, .path = "No. Rtcm Type 03 Rec'd", .picture = "%u"}},
    {.caption = "Type 9", .field = {.control = "RtcmType9", .record = G, .path = "No. Rtcm Type 09 Rec'd", .picture = "%u"}},
    {.caption = "Type 18 L1", .field = {.control = "RtcmType18L1", .record = G, .path = "No. Rtcm Type 18L1 Rec'd", .picture = "%u"}},
    {.caption = "Type 18 L2", .field = {.control = "RtcmType18L2", .record = G, .path = "No. Rtcm Type 18L2 Rec'd", .picture = "%u"}},
    {.caption = "Type 19", .field = {.control = "RtcmType19", .record = G, .path = "No. Rtcm Type 19 Rec'd", .picture = "%u"}},
    {.caption = "Type 20 L1", .field = {.control = "RtcmType20L1", .record = G, .path = "No. Rtcm Type 20L1 Rec'd", .picture = "%u"}},
    {.caption = "Type 20 L2", .field = {.control = "RtcmType20L2", .record = G, .path = "No. Rtcm Type 20L2 Rec'd", .picture = "%u"}},
    {.caption = "Type 21", .field = {.control = "RtcmType21", .record = G, .path = "No. Rtcm Type 21 Rec'd", .picture = "%u"}},
    {.caption = "Type 23", .field = {.control = "RtcmType23", .record = G, .path = "No. Rtcm Type 23 Rec'd", .picture = "%u"}},
    {.caption = "Type 24", .field = {.control = "RtcmType24", .record = G, .path = "No. Rtcm Type 24 Rec'd", .picture = "%u"}},
    {.caption = "Type 59", .field = {.control = "RtcmType59", .record = G, .path = "No. Rtcm Type 59 Rec'd", .picture = "%u"}},
};
// Counters for the other message types and for messages rejected for parity, data or checksum.
template <unsigned short G> constexpr StatusItem kCmr[] = {
    {.caption = "CMR Type 0", .field = {.control = "CmrType0", .record = G, .path = "No. of Cmr Type 0 Rec'd", .picture = "%u"}},
    {.caption = "CMR Type 1", .field = {.control = "CmrType1", .record = G, .path = "No. of Cmr Type 1 Rec'd", .picture = "%u"}},
    {.caption = "CMR Type 2", .field = {.control = "CmrType2", .record = G, .path = "No. of Cmr Type 2 Rec'd", .picture = "%u"}},
    {.caption = "CMR Type 94", .field = {.control = "CmrType94", .record = G, .path = "No. of Cmr Type 94 Rec'd", .picture = "%u"}},
    {.caption = "RTCA SCAT-1", .field = {.control = "RtcaScat1", .record = G, .path = "No. of Rtca Scat-1 Rec'd", .picture = "%u"}},
    {.caption = "Other", .field = {.control = "OtherReceived", .record = G, .path = "No. Other Rec'd", .picture = "%u"}},
    {.caption = "Bad Parity", .field = {.control = "BadParity", .record = G, .path = "No. Bad Parity", .picture = "%u"}},
    {.caption = "Bad Data", .field = {.control = "BadData", .record = G, .path = "No. Bad Data", .picture = "%u"}},
    {.caption = "Bad Checksum", .field = {.control = "BadChecksum", .record = G, .path = "No. Bad Checksum", .picture = "%u"}},
};
// The order matters: kStationOf keeps only the first three items for group 20030, so the phase and
// pseudorange types must stay last.
template <unsigned short G> constexpr StatusItem kStation[] = {
    {.caption = "Antenna ID", .field = {.control = "AntennaId", .record = G, .path = "Antenna ID", .picture = "%u"}},
    {.caption = "Antenna", .field = {.control = "AntennaDescriptor", .record = G, .path = "Antenna Descriptor"}, .wide = true},
    {.caption = "Used Message Type", .field = {.control = "UsedMessageType", .record = G, .path = "Posted Base Position Type", .format = FieldFormat::Texts, .texts = kPositionTypes, .unknown = "Unknown", .unknownValue = false}},
    {.caption = "Used Phase Type", .field = {.control = "UsedPhaseType", .record = G, .path = "Used Phase Type", .picture = "%u"}},
    {.caption = "Used Pseudorange Type", .field = {.control = "UsedPseudorangeType", .record = G, .path = "Used Pseudorange Type", .picture = "%u"}},
};
// Base 2 has no network RTK types.
template <unsigned short G> constexpr std::span<const StatusItem> kStationOf =
    G == 20021 ? std::span<const StatusItem>(kStation<G>) : std::span<const StatusItem>(kStation<G>).first(3);

// The port and station boxes leave pairs and column at their defaults with 130-wide values, while
// the two counter boxes set pairs 2, column 1 and narrower 70-wide values.
template <unsigned short G> constexpr StatusBox kBaseBoxes[] = {
    {.name = "GroupBoxPort", .caption = "Port", .items = kPorts<G>, .valueWidth = 130},
    {.name = "GroupBoxStation", .caption = "Base Station", .items = kStationOf<G>, .valueWidth = 130},
    {.name = "GroupBoxRtcm", .caption = "RTCM Messages", .items = kRtcm<G>, .pairs = 2, .column = 1, .valueWidth = 70},
    {.name = "GroupBoxCmr", .caption = "Other Messages and Errors", .items = kCmr<G>, .pairs = 2, .column = 1, .valueWidth = 70},
};
// Each instantiation is its own constant, so the two base windows never share items, and each
// names only its own group.
template <unsigned short G> constexpr StatusLayout kBaseLayout{.boxes = kBaseBoxes<G>};

// Connection status is wide and given two lines, and the modem response is wide, since both hold
// free text rather than counts.
template <unsigned short G> constexpr StatusItem kModem[] = {
    {.caption = "Connection Status", .field = {.control = "ConnectionStatus", .record = G, .path = "Connection Status"}, .wide = true, .lines = 2},
    {.caption = "Last Modem Response", .field = {.control = "ModemResponse", .record = G, .path = "Modem Response"}, .wide = true},
    {.caption = "Redials", .field = {.control = "Redials", .record = G, .path = "No. of Redial/Disconnect", .picture = "%u"}},
    {.caption = "Maximum Redials", .field = {.control = "MaxRedials", .record = G, .path = "Max No. of Redials/Disconnect", .picture = "%u"}},
    {.caption = "Disconnects", .field = {.control = "Disconnects", .record = G, .path = "No. of Disconnects", .picture = "%u"}},
    {.caption = "Data Gap Length", .field = {.control = "DataGapLength", .record = G, .path = "Data Gap Length", .picture = "%u"}},
    {.caption = "Maximum Data Gap", .field = {.control = "MaxDataGapLength", .record = G, .path = "Max Data Gap Length", .picture = "%u"}},
};
// A single box with one pair and a 320-wide value holds all seven modem items.
template <unsigned short G> constexpr StatusBox kModemBoxes[] = {
    {.name = "GroupBoxModem", .caption = "Modem", .items = kModem<G>, .pairs = 1, .valueWidth = 320},
};
template <unsigned short G> constexpr StatusLayout kModemLayout{.boxes = kModemBoxes<G>};
// clang-format on

} // namespace

// Group 20021 shows all five station items.
TFormBaseGpsStatus::TFormBaseGpsStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormBaseGpsStatus, kBaseLayout<20021>)
{
}

// Group 20030 shows the same port and message boxes but only three station items.
TFormBase2GpsStatus::TFormBase2GpsStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormBase2GpsStatus, kBaseLayout<20030>)
{
}

// Group 21 supplies the first modem's fields.
TFormModemState::TFormModemState(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormModemState, kModemLayout<21>)
{
}

// Group 22 supplies the second modem's fields through the same item table.
TFormModemState2::TFormModemState2(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormModemState2, kModemLayout<22>)
{
}
