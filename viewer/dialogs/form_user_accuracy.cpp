/*
 * Builds the User Parameter Accuracy dialog: four labelled float edits whose object names match
 * the control names in kRows, so each row's Message 24 path and range can reach its edit once the
 * edits exist.
 */
#include "form_user_accuracy.h"

#include "dialog_parts.h"
#include "float_edit.h"
#include "window_catalogue.h"

namespace {

// clang-format off
constexpr MessageRow kRows[] = {
    {.control = "EditAttitude", .message = 24, .path = "User Attitude Accuracy", .picture = "0.000", .ranged = true, .min = 0.01, .max = 20},
    {.control = "EditHeading", .message = 24, .path = "User Heading Accuracy", .picture = "0.000", .ranged = true, .min = 0.01, .max = 20},
    {.control = "EditPosition", .message = 24, .path = "User Position Accuracy", .picture = "0.000", .ranged = true, .min = 0.01, .max = 1000},
    {.control = "EditVelocity", .message = 24, .path = "User Velocity Accuracy", .picture = "0.000", .ranged = true, .min = 0.05, .max = 20},
};
// clang-format on

} // namespace

TFormUserAccuracy::TFormUserAccuracy(ViewerContext& context, QWidget* owner)
    : TFormProtectSettings(context, owner)
{
    NameWindow(*this, kFormUserAccuracy);
    SetDesignClientSize(330, 210);
    const QString labels[] = {tr("Attitude (deg)"), tr("Heading (deg)"), tr("Position (m)"),
                              tr("Velocity (m/s)")};
    const char* names[] = {"EditAttitude", "EditHeading", "EditPosition", "EditVelocity"};
    const QString initial[] = {"0.050", "0.050", "2.000", "0.500"};
    TFloatEdit* edits[4] = {};
    // Rows sit 32 pixels apart, and each edit starts 2 pixels above its label: for i = 3 the label
    // is at y 116 and the edit at y 114.
    for (int i = 0; i < 4; ++i) {
        MakeLabel(this, labels[i], QRect(24, 20 + 32 * i, 150, 22));
        edits[i] = MakeFloatEdit(this, names[i], QRect(180, 18 + 32 * i, 110, 24), initial[i]);
    }
    EditAttitude = edits[0];
    EditHeading = edits[1];
    EditPosition = edits[2];
    EditVelocity = edits[3];
    // Runs only after the loop has created and named the edits, because the rows reach them by
    // those names.
    ApplyRowRanges(*this, kRows);
    Bind(kRows);
}
