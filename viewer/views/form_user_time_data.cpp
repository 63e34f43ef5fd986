/*
 * Describes two status windows entirely as data, with no code of their own. User Time Data reads
 * group 17's time synchronisation counters, user time validity and two times. Event Data reads the
 * time and pulse count of six events. Each constructor passes its window name and layout to
 * TFormStatusView, which builds the boxes, binds every field and repaints them. Neither layout
 * turns clearing off, so ResetData(0) empties both windows.
 */
#include "form_user_time_data.h"

#include "window_names.h"

namespace {

// The texts of User Time Status. Widest_text sizes that value to the longest of these and the
// field's unknown text, or to the box's 150 if that is wider.
constexpr const char* kValidity[] = {"Invalid", "Valid"};

// clang-format off
constexpr StatusItem kSync[] = {
    {.caption = "Time Sync Messages Received", .field = {.control = "TimeSyncReceived", .record = 17, .path = "Time Synch Msg Received", .picture = "%u"}},
    {.caption = "Time Sync Messages Rejected", .field = {.control = "TimeSyncRejected", .record = 17, .path = "Num Time Synch Msg Rejections", .picture = "%u"}},
    {.caption = "User Time Resynchronisations", .field = {.control = "UserTimeResyncs", .record = 17, .path = "Num User Time ReSynchs", .picture = "%u"}},
    {.caption = "User Time Status", .field = {.control = "UserTimeStatus", .record = 17, .path = "User Time Valid", .format = FieldFormat::Texts, .texts = kValidity}},
};
// Time 2 alone names "Time 2 Type" as its time type; Time 1 has none.
constexpr StatusItem kTimes[] = {
    {.caption = "Time 1", .field = {.control = "Time1", .record = 17, .path = "Time 1", .format = FieldFormat::Time}},
    {.caption = "Time 2", .field = {.control = "Time2", .record = 17, .path = "Time 2", .format = FieldFormat::Time, .timeType = "Time 2 Type"}},
};
// Both boxes keep the default column 0, so Times stacks under Time Synchronization and both take
// the width of the wider one.
constexpr StatusBox kBoxes[] = {
    {.name = "GroupBoxTimeSync", .caption = "Time Synchronization", .items = kSync, .valueWidth = 150},
    {.name = "GroupBoxTimes", .caption = "Times", .items = kTimes, .valueWidth = 150},
};

// Events 1 and 2 come in groups 5 and 6, events 3 to 6 in groups 30 to 33.
constexpr StatusItem kEvents[] = {
    {.caption = "Event 1", .field = {.control = "EventTime1", .record = 5, .path = "Time 1", .format = FieldFormat::Time}},
    {.caption = "Count", .field = {.control = "EventCount1", .record = 5, .path = "Event Pulse Number", .picture = "%u"}},
    {.caption = "Event 2", .field = {.control = "EventTime2", .record = 6, .path = "Time 1", .format = FieldFormat::Time}},
    {.caption = "Count", .field = {.control = "EventCount2", .record = 6, .path = "Event Pulse Number", .picture = "%u"}},
    {.caption = "Event 3", .field = {.control = "EventTime3", .record = 30, .path = "Time 1", .format = FieldFormat::Time}},
    {.caption = "Count", .field = {.control = "EventCount3", .record = 30, .path = "Event 3 Pulse Number", .picture = "%u"}},
    {.caption = "Event 4", .field = {.control = "EventTime4", .record = 31, .path = "Time 1", .format = FieldFormat::Time}},
    {.caption = "Count", .field = {.control = "EventCount4", .record = 31, .path = "Event 4 Pulse Number", .picture = "%u"}},
    {.caption = "Event 5", .field = {.control = "EventTime5", .record = 32, .path = "Time 1", .format = FieldFormat::Time}},
    {.caption = "Count", .field = {.control = "EventCount5", .record = 32, .path = "Event 5 Pulse Number", .picture = "%u"}},
    {.caption = "Event 6", .field = {.control = "EventTime6", .record = 33, .path = "Time 1", .format = FieldFormat::Time}},
    {.caption = "Count", .field = {.control = "EventCount6", .record = 33, .path = "Event 6 Pulse Number", .picture = "%u"}},
};
// With two pairs per line, each event's time and its count share one line: six lines for six
// events.
constexpr StatusBox kEventBoxes[] = {
    {.name = "GroupBoxEvents", .caption = "Events", .items = kEvents, .pairs = 2, .valueWidth = 150},
};
// clang-format on

constexpr StatusLayout kLayout{.boxes = kBoxes};
// TFormStatusView keeps only a reference to its layout, so layouts are namespace constants that
// live as long as the program.
constexpr StatusLayout kEventLayout{.boxes = kEventBoxes};

} // namespace

// Everything but the name and layout comes from the base: building, binding and painting.
TFormUserTimeData::TFormUserTimeData(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormUserTimeData, kLayout)
{
}

// Same pattern as above with the event layout, so this window shows no group 17 fields.
TFormEventData::TFormEventData(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormEventData, kEventLayout)
{
}
