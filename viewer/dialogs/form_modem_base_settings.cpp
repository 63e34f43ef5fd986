/*
 * Edits the modem dial-up settings of two bases, which use Messages 37 and 38 with the same six
 * rows, through one shared set of controls. SetBase rebinds those controls to the chosen base's
 * message and refills them. Connection status and modem response come from Groups 21 and 22
 * through a separate field binding. Both label pairs sit at the same place, and only the selected
 * base's pair is visible. ApplySettings refuses an empty phone number only in Auto mode with
 * Connect selected; otherwise it defers to the shared apply.
 */
#include "form_modem_base_settings.h"

#include "dialog_parts.h"
#include "field_binding.h"
#include "message_box.h"
#include "radio_group.h"
#include "spin_float_edit.h"
#include "window_catalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// clang-format off
#define ZEL_MODEM_ROWS(number)                                                                                 \
    {.control = "RadioMode", .message = number, .path = "Modem Control", .kind = BoundKind::Choice},            \
    {.control = "RadioAction", .message = number, .path = "Dial up Control", .kind = BoundKind::Choice},        \
    {.control = "EditPhone", .message = number, .path = "Phone Number", .kind = BoundKind::Text},               \
    {.control = "SpinRedial", .message = number, .path = "Number of Redialing", .picture = "%u", .ranged = true, .min = 1, .max = 100}, \
    {.control = "SpinTimeout", .message = number, .path = "Data Timeout Length", .picture = "%u", .ranged = true, .min = 1, .max = 600}, \
    {.control = "EditCommand", .message = number, .path = "AT Command Line", .kind = BoundKind::Text},

// Both bases share one row list, with redial limited to 1..100 and data timeout to 1..600.
constexpr MessageRow kBase1[] = {ZEL_MODEM_ROWS(37)};
constexpr MessageRow kBase2[] = {ZEL_MODEM_ROWS(38)};
#undef ZEL_MODEM_ROWS
// clang-format on

constexpr FieldRow kStatusRows[] = {
    {.control = "StatusBase1", .record = 21, .path = "Connection Status"},
    {.control = "ResponseBase1", .record = 21, .path = "Modem Response"},
    {.control = "StatusBase2", .record = 22, .path = "Connection Status"},
    {.control = "ResponseBase2", .record = 22, .path = "Modem Response"},
};

QLineEdit* Make_text_edit(QWidget* parent, const char* name, const QRect& geometry,
                          const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

TFormModemBaseSettings::TFormModemBaseSettings(ViewerContext& context, QWidget* owner)
    : TFormZelSettings(context, owner)
{
    NameWindow(*this, kFormModemBaseSettings);
    SetDesignClientSize(420, 330);
    // Item 0 is Auto here and Connect in RadioAction below; ApplySettings tests for exactly that
    // pair.
    RadioMode = new TRadioGroup(tr("Mode"), {tr("Auto"), tr("Manual"), tr("Command")}, this);
    RadioMode->setObjectName(QStringLiteral("RadioMode"));
    RadioMode->setGeometry(12, 10, 180, 90);
    RadioMode->SetItemIndex(0);
    RadioAction = new TRadioGroup(tr("Action"), {tr("Connect"), tr("Hang-up")}, this);
    RadioAction->setObjectName(QStringLiteral("RadioAction"));
    RadioAction->setGeometry(210, 10, 180, 70);
    RadioAction->SetItemIndex(0);
    MakeLabel(this, tr("Phone#"), QRect(12, 112, 170, 22));
    EditPhone = Make_text_edit(this, "EditPhone", QRect(190, 110, 200, 24), QStringLiteral("*99#"));
    MakeLabel(this, tr("Max Redial Attempts"), QRect(12, 144, 170, 22));
    SpinRedial = MakeSpinEdit(this, "SpinRedial", QRect(190, 142, 120, 24), 1, "10");
    MakeLabel(this, tr("Max Data Timeout (Sec)"), QRect(12, 176, 170, 22));
    SpinTimeout = MakeSpinEdit(this, "SpinTimeout", QRect(190, 174, 120, 24), 1, "120");
    MakeLabel(this, tr("Command String"), QRect(12, 208, 170, 22));
    EditCommand = Make_text_edit(this, "EditCommand", QRect(190, 206, 200, 24), QString());
    MakeLabel(this, tr("Connection Status"), QRect(12, 240, 170, 20));
    MakeLabel(this, tr("Modem Response"), QRect(12, 262, 170, 20));
    // Both bases' labels share one geometry. Their object names are the kStatusRows controls, and
    // ShowBaseLabels keeps just one pair visible.
    for (int i = 0; i < 2; ++i) {
        StatusBase[i] = MakeLabel(this, QString(), QRect(190, 240, 220, 20),
                                  i == 0 ? "StatusBase1" : "StatusBase2");
        ResponseBase[i] = MakeLabel(this, QString(), QRect(190, 262, 220, 20),
                                    i == 0 ? "ResponseBase1" : "ResponseBase2");
    }
    // Created after the labels, since the rows name them.
    _status = std::make_unique<FieldBinding>(*this, Groups(), kStatusRows);
    ShowBaseLabels();
    buttonClose->hide();
    ApplyRowRanges(*this, kBase1);
    Bind(kBase1);
    // Both bases' messages are registered from the start.
    MessageBinding other(*this, Messages(), kBase2);
}

TFormModemBaseSettings::~TFormModemBaseSettings() = default;

void TFormModemBaseSettings::SetBase(int base)
{
    // Selecting the current base, or any value other than 1 or 2, changes nothing.
    if (base == _base || (base != 1 && base != 2))
        return;
    _base = base;
    ShowBaseLabels();
    // Rebinds the same controls to the other message's rows, then Fill shows that base's values.
    // SetBase(2) from base 1, for example, shows base 2's labels and Message 38.
    Bind(base == 1 ? std::span<const MessageRow>(kBase1) : std::span<const MessageRow>(kBase2));
    Binding()->Fill();
}

bool TFormModemBaseSettings::ApplySettings()
{
    // Only Auto with Connect needs a phone number. Manual or Command mode, or Hang-up, passes with
    // it empty.
    if (EditPhone->text().isEmpty() && RadioMode->ItemIndex() == 0 &&
        RadioAction->ItemIndex() == 0) {
        ShowMessageBox({.owner = this,
                        .caption = QStringLiteral("Warning"),
                        .text = QStringLiteral("Phone Number Empty!"),
                        .icon = BoxIcon::Warning});
        return false;
    }
    return TFormZelSettings::ApplySettings();
}

void TFormModemBaseSettings::ShowBaseLabels()
{
    for (int i = 0; i < 2; ++i) {
        StatusBase[i]->setVisible(i + 1 == _base);
        ResponseBase[i]->setVisible(i + 1 == _base);
    }
}

int TFormModemBaseSettings::GroupReceived(int)
{
    // The form is marked dirty only when the status binding reports a change; the return value is
    // always 0.
    if (_status->Receive())
        MarkDirty();
    return 0;
}

void TFormModemBaseSettings::PaintFrame()
{
    // The base frame is painted first, then the status labels on top of it.
    TFormZelSettings::PaintFrame();
    _status->Paint();
}

bool TFormModemBaseSettings::ResetData(int argument)
{
    // The status texts are cleared only when the base reset accepts the argument.
    if (!TFormZelSettings::ResetData(argument))
        return false;
    _status->Clear();
    return true;
}
