/*
 * Shows raw IMU record 4 in three side-by-side boxes: delta velocity and delta angle components as
 * signed integers, and an IMU status box. The window class only passes its layout to
 * TFormStatusView. The status box uses Imu_frame_status_text for the frame status and the
 * kDataRates texts for the data rate.
 */
#include "form_imu_data.h"

#include "item.h"
#include "window_names.h"

namespace {

// These rates are kept in the order given, which is not sorted by rate.
constexpr const char* kDataRates[] = {"50 Hz",  "100 Hz", "200 Hz", "400 Hz",
                                      "125 Hz", "500 Hz", "250 Hz", "300 Hz"};

// clang-format off
constexpr StatusItem kDeltaVelocity[] = {
    {.caption = "X", .field = {.control = "DeltaVelocityX", .record = 4, .path = "Detla Velocity/X Component", .picture = "%d"}},
    {.caption = "Y", .field = {.control = "DeltaVelocityY", .record = 4, .path = "Detla Velocity/Y Component", .picture = "%d"}},
    {.caption = "Z", .field = {.control = "DeltaVelocityZ", .record = 4, .path = "Detla Velocity/Z Component", .picture = "%d"}},
};
// The paths keep the record's own spelling "Detla", as do the delta velocity rows.
constexpr StatusItem kDeltaAngle[] = {
    {.caption = "X", .field = {.control = "DeltaAngleX", .record = 4, .path = "Detla Angle/X Component", .picture = "%d"}},
    {.caption = "Y", .field = {.control = "DeltaAngleY", .record = 4, .path = "Detla Angle/Y Component", .picture = "%d"}},
    {.caption = "Z", .field = {.control = "DeltaAngleZ", .record = 4, .path = "Detla Angle/Z Component", .picture = "%d"}},
};
// The three status fields use three different formats: Custom, a "%u" picture and Texts.
constexpr StatusItem kStatus[] = {
    {.caption = "Data Status", .field = {.control = "DataStatus", .record = 4, .path = "Bad Raw IMU Frame Status", .format = FieldFormat::Custom, .text = &Imu_frame_status_text}},
    {.caption = "IMU Type", .field = {.control = "ImuType", .record = 4, .path = "IMU Type", .picture = "%u"}},
    {.caption = "Data Rate", .field = {.control = "DataRate", .record = 4, .path = "Data Rate", .format = FieldFormat::Texts, .texts = kDataRates}},
};
// The columns 0, 1 and 2 place the three boxes side by side.
constexpr StatusBox kBoxes[] = {
    {.name = "GroupBoxDeltaVelocity", .caption = "Delta Velocity", .items = kDeltaVelocity},
    {.name = "GroupBoxDeltaAngle", .caption = "Delta Angle", .items = kDeltaAngle, .column = 1},
    {.name = "GroupBoxStatus", .caption = "IMU", .items = kStatus, .column = 2},
};
// clang-format on

constexpr StatusLayout kLayout{.boxes = kBoxes};

} // namespace

// Bits are tested from the highest down, so the largest set flag wins: 6 gives "3 Bad Frames" and
// 3 gives "2 Bad Frames". A value with none of the low three bits, such as 8, gives "Unknown: 8".
// Availability is not checked, unlike in File_open_text.
QString Imu_frame_status_text(const CItem& status)
{
    const long long value = status.GetInteger();
    if (value == 0)
        return QStringLiteral("Good");
    if (value & 4)
        return QStringLiteral("3 Bad Frames");
    if (value & 2)
        return QStringLiteral("2 Bad Frames");
    if (value & 1)
        return QStringLiteral("1 Bad Frame");
    return QStringLiteral("Unknown: ") + QString::number(value);
}

// Only names the window and picks its layout; there is no further setup.
TFormImuData::TFormImuData(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormImuData, kLayout)
{
}
