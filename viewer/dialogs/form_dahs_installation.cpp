/*
 * Setup window for Message 21, with six float edits bound through kRows and given ranges from the
 * same table. ApplySettings first asks CanApply, then builds Message 21 from the binding. It
 * checks the antenna separation and the calibration threshold. For a bad value it asks the
 * operator: Ok replaces the value and sends, and Cancel sends nothing.
 */
#include "form_dahs_installation.h"

#include "dialog_parts.h"
#include "float_edit.h"
#include "item_path.h"
#include "message_box.h"
#include "window_catalogue.h"

#include <QGroupBox>

namespace {

// clang-format off
constexpr MessageRow kRows[] = {
    {.control = "twoAntennaSeparation", .message = 21, .path = "Two Antenna Separation", .picture = "0.000", .ranged = true, .min = 0, .max = 10000},
    {.control = "baselineVectorX", .message = 21, .path = "Baseline Vector/X Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "baselineVectorY", .message = 21, .path = "Baseline Vector/Y Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "baselineVectorZ", .message = 21, .path = "Baseline Vector/Z Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "headingCalibrationThreshold", .message = 21, .path = "Heading Calibration Threshold", .picture = "0.000", .ranged = true, .min = 0.1, .max = 90},
    {.control = "headingCorrection", .message = 21, .path = "Heading Correction", .picture = "0.000", .ranged = true, .min = -360, .max = 360},
};
// clang-format on

} // namespace

TFormDahsInstallation::TFormDahsInstallation(ViewerContext& context, QWidget* owner)
    : TFormProtectSettings(context, owner)
{
    NameWindow(*this, kFormDahsInstallation);
    SetDesignClientSize(420, 290);
    MakeLabel(this, tr("Two Antenna Separation (m)"), QRect(12, 14, 250, 22));
    // Each edit's name must match a control in kRows, or Bind and ApplyRowRanges will not reach
    // it.
    MakeFloatEdit(this, "twoAntennaSeparation", QRect(270, 12, 130, 24));
    auto* baseline = new QGroupBox(tr("Baseline Vector"), this);
    baseline->setGeometry(8, 44, 404, 116);
    const QString labels[] = {tr("X Component (m)"), tr("Y Component (m)"), tr("Z Component (m)")};
    const char* names[] = {"baselineVectorX", "baselineVectorY", "baselineVectorZ"};
    // The three baseline edits sit inside the group box, 30 apart, starting 22 below its top.
    for (int i = 0; i < 3; ++i) {
        MakeLabel(baseline, labels[i], QRect(10, 24 + 30 * i, 240, 22));
        MakeFloatEdit(baseline, names[i], QRect(262, 22 + 30 * i, 130, 24));
    }
    MakeLabel(this, tr("Heading Calibration Threshold (deg)"), QRect(12, 172, 250, 22));
    MakeFloatEdit(this, "headingCalibrationThreshold", QRect(270, 170, 130, 24),
                  QStringLiteral("3"));
    MakeLabel(this, tr("Heading Correction (deg)"), QRect(12, 204, 250, 22));
    MakeFloatEdit(this, "headingCorrection", QRect(270, 202, 130, 24));
    // Ranges are set from the same rows as the binding, before Bind runs.
    ApplyRowRanges(*this, kRows);
    Bind(kRows);
}

bool TFormDahsInstallation::ApplySettings()
{
    // Only Message 21 is checked before building.
    const unsigned short numbers[] = {21};
    if (!CanApply(numbers))
        return false;
    std::unique_ptr<CMessage_base> message = Binding()->Build(21);
    // When the binding cannot build the message, nothing is shown or sent.
    if (!message)
        return false;
    // A value ZEL cannot take is replaced only when the operator says Ok;
    // Cancel sends nothing.
    CItem* separation = FindItem(message->Message_data, "Two Antenna Separation");
    // A negative separation asks the operator; Ok replaces it with 0, and zero itself passes.
    if (separation->GetReal() < 0) {
        if (ShowMessageBox({.owner = this,
                            .caption = QStringLiteral("Antenna Separation Error"),
                            .text = QStringLiteral("Antenna Separation must be positive or 0!"),
                            .icon = BoxIcon::Warning,
                            .buttons = BoxButtons::OkCancel}) != kIdOk)
            return false;
        separation->SetReal(0);
    }
    CItem* threshold = FindItem(message->Message_data, "Heading Calibration Threshold");
    // In the field's single precision: 0.1 stored as a float reads back above 0.1.
    if (!(static_cast<float>(threshold->GetReal()) > 0.1f)) {
        if (ShowMessageBox(
                {.owner = this,
                 .caption = QStringLiteral("Calibration Threshold Error"),
                 .text = QStringLiteral("Calibration threshold must be greater than 0.1!"),
                 .icon = BoxIcon::Warning,
                 .buttons = BoxButtons::OkCancel}) != kIdOk)
            return false;
        // After Ok the threshold sent is 0.5.
        threshold->SetReal(0.5);
    }
    // The message goes with the operator's values, or with the replacements accepted above.
    Send(*message);
    return true;
}
