/*
 * Builds the Event Out Trigger Control dialog and binds its distance, polarity, pulse-width and
 * channel controls to Message 66 fields through the `kRows` table.
 */
#include "form_distance_based.h"

#include "dialog_parts.h"
#include "float_edit.h"
#include "radio_group.h"
#include "spin_float_edit.h"
#include "window_catalogue.h"

#include <QPushButton>

namespace {

// Trigger type and time interval are not shown: they go back as ZEL sent them.
// clang-format off
constexpr MessageRow kRows[] = {
    {.control = "EditDistance", .message = 66, .path = "Distance Interval", .picture = "0.000", .ranged = true, .min = 1, .max = 200},
    {.control = "RadioPolarity", .message = 66, .path = "Pulse Polarity", .kind = BoundKind::Choice},
    {.control = "SpinPulseWidth", .message = 66, .path = "Pulse Width", .picture = "%u"},
    {.control = "EditChannel", .message = 66, .path = "Out Channel Id", .picture = "%d", .ranged = true, .min = 0, .max = 3},
};
// clang-format on

} // namespace

// Polarity and pulse width are bound through `kRows` but shown disabled, so the user can change
// only the distance and the channel.
TFormDistanceBased::TFormDistanceBased(ViewerContext& context, QWidget* owner)
    : TFormZelSettings(context, owner)
{
    NameWindow(*this, kFormDistanceBased);
    SetDesignClientSize(360, 230);
    MakeLabel(this, tr("Distance Interval (m)"), QRect(20, 20, 170, 22));
    EditDistance = MakeFloatEdit(this, "EditDistance", QRect(200, 18, 120, 24), "1.000");
    // Typed input is limited to six characters.
    EditDistance->setMaxLength(6);
    RadioPolarity =
        new TRadioGroup(tr("Pulse Polarity"), {tr("Rising Edge"), tr("Falling Edge")}, this);
    RadioPolarity->setObjectName(QStringLiteral("RadioPolarity"));
    RadioPolarity->setGeometry(20, 54, 160, 70);
    RadioPolarity->SetItemIndex(0);
    RadioPolarity->setEnabled(false);
    MakeLabel(this, tr("Pulse Width (msec)"), QRect(200, 60, 150, 22));
    SpinPulseWidth = MakeSpinEdit(this, "SpinPulseWidth", QRect(200, 86, 120, 24), 1, "5");
    SpinPulseWidth->setEnabled(false);
    MakeLabel(this, tr("Out Channel"), QRect(20, 140, 170, 22));
    EditChannel = MakeIntEdit(this, "EditChannel", QRect(200, 138, 120, 24), "2");
    // Close is hidden and Apply is relabelled, so Apply is the only way to send.
    buttonClose->hide();
    buttonApply->setText(tr("Reset/Start"));
    // Applies the `kRows` ranges, 1 to 200 for the distance and 0 to 3 for the channel, before the
    // rows are bound.
    ApplyRowRanges(*this, kRows);
    Bind(kRows);
}
