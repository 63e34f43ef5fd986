/*
 * Builds the "Navigator Configuration" dialog: a frame choice bound to Message 92 and the aiding
 * overrides bound to the single "Override Control" field of Message 93. Each Message 93 control
 * covers its own bits of that field through its mask: primary 0x03, auxiliary 0x0C, DAHS 0x10, DMI
 * 0x60 and aiding 0x80. The frame, primary, auxiliary and DAHS controls are created disabled; DMI
 * and aiding stay editable. The INavigatorConfiguration answer comes from the DMI choice.
 */
#include "form_frame_control.h"

#include "radio_group.h"
#include "window_catalogue.h"

#include <QCheckBox>

namespace {

// "Output Data Control": 1 the IMU frame, 2 the user frame.
constexpr CodePosition kFrames[] = {{1, 0}, {2, 1}};
// Two bits per source: the first item clears both, the second sets the
// lower bit, the third the upper one; with both set the lower one wins.
constexpr CodePosition kOverrides[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}};

// clang-format off
constexpr MessageRow kRows[] = {
    {.control = "RadioFrame", .message = 92, .path = "Output Data Control", .kind = BoundKind::Choice, .codes = kFrames},
    {.control = "RadioPrimary", .message = 93, .path = "Override Control", .kind = BoundKind::Choice, .codes = kOverrides, .mask = 0x03},
    {.control = "RadioAuxiliary", .message = 93, .path = "Override Control", .kind = BoundKind::Choice, .codes = kOverrides, .mask = 0x0C},
    {.control = "CheckDahs", .message = 93, .path = "Override Control", .kind = BoundKind::Check, .mask = 0x10},
    {.control = "RadioDmi", .message = 93, .path = "Override Control", .kind = BoundKind::Choice, .codes = kOverrides, .mask = 0x60},
    {.control = "CheckAiding", .message = 93, .path = "Override Control", .kind = BoundKind::Check, .mask = 0x80},
};
// clang-format on

TRadioGroup* Make_override(QWidget* parent, const QString& caption, const char* name,
                           const QRect& geometry)
{
    // The three items sit at positions 0, 1 and 2, the positions kOverrides gives to codes 0, 1
    // and 2. Each group starts on "Normal".
    auto* group = new TRadioGroup(
        caption,
        {QObject::tr("Normal"), QObject::tr("Use regardless of status"), QObject::tr("Do not use")},
        parent);
    group->setObjectName(QLatin1String(name));
    group->setGeometry(geometry);
    group->SetItemIndex(0);
    return group;
}

} // namespace

TFormFrameControl::TFormFrameControl(ViewerContext& context, QWidget* owner)
    : TFormZelSettings(context, owner)
{
    NameWindow(*this, kFormFrameControl);
    SetDesignClientSize(460, 330);
    RadioFrame = new TRadioGroup(tr("Frame Control"), {tr("IMU Frame"), tr("User Frame")}, this);
    RadioFrame->setObjectName(QStringLiteral("RadioFrame"));
    RadioFrame->setGeometry(12, 10, 210, 70);
    // Item 1 is "User Frame", which kFrames pairs with code 2. The group shows that value but
    // cannot be changed.
    RadioFrame->SetItemIndex(1);
    RadioFrame->setEnabled(false);
    RadioPrimary =
        Make_override(this, tr("Primary GNSS Measurement"), "RadioPrimary", QRect(12, 88, 210, 90));
    RadioPrimary->setEnabled(false);
    RadioAuxiliary = Make_override(this, tr("Auxiliary GNSS Position"), "RadioAuxiliary",
                                   QRect(236, 88, 210, 90));
    RadioAuxiliary->setEnabled(false);
    RadioDmi = Make_override(this, tr("DMI Measurement"), "RadioDmi", QRect(12, 186, 210, 90));
    CheckDahs = new QCheckBox(tr("Disable DAHS Solution"), this);
    CheckDahs->setObjectName(QStringLiteral("CheckDahs"));
    CheckDahs->setGeometry(236, 20, 210, 22);
    CheckDahs->setEnabled(false);
    CheckAiding = new QCheckBox(tr("Disable Aiding"), this);
    CheckAiding->setObjectName(QStringLiteral("CheckAiding"));
    CheckAiding->setGeometry(236, 196, 210, 22);
    Bind(kRows);
}

// Item 2 is "Do not use", the position kOverrides gives to code 2 within the DMI bits.
bool TFormFrameControl::DmiMeasurementNotUsed() const
{
    return RadioDmi->ItemIndex() == 2;
}
