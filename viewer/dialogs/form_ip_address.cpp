/*
 * Shows and edits ZEL's address and network mask from Message 32. SettingsReceived writes each
 * group as three zero-padded digits into a masked edit and remembers the text shown. ApplySettings
 * checks both edits, copies the last received message, overwrites only the groups whose text the
 * operator changed, sets the byte count and sends it. When the received message is too short to
 * hold a mask, the mask edit is disabled and the message goes out carrying 255.255.0.0.
 * ResetData(0) clears _filled, and ApplySettings then refuses until fresh data is shown again.
 */
#include "form_ip_address.h"

#include "dialog_parts.h"
#include "item_path.h"
#include "message_box.h"
#include "messages_setup.h"
#include "record_buffers.h"
#include "window_catalogue.h"

#include <QLineEdit>

namespace {

// Item paths listed in display order, left to right. Index i here is group i of the edit's text.
const char* const kAddressFields[] = {"IP Address: Network Part1", "IP Address: Network Part2",
                                      "IP Address: Host Part1", "IP Address: Host Part2"};
const char* const kMaskFields[] = {"IP Addr: Network Mask Part1", "IP Addr: Network Mask Part2",
                                   "IP Addr: Host Mask Part1", "IP Addr: Host Mask Part2"};
// A message this short carries no mask.
constexpr unsigned kByteCountWithMask = 16;

// Concatenates the four groups with no dots, each padded to three digits. For example 192, 168, 1,
// 10 gives "192168001010", and the edit's input mask places the dots.
QString Groups_text(const CMessage32& message, const char* const (&fields)[4])
{
    QString text;
    for (const char* path : fields)
        text += QStringLiteral("%1").arg(FindItem(message.Message_data, path)->GetInteger(), 3, 10,
                                         QChar('0'));
    return text;
}

QLineEdit* Make_address_edit(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    // Four groups of up to three digits; blanks are allowed in a group.
    edit->setInputMask(QStringLiteral("000.000.000.000;_"));
    // 15 = four groups of three digits plus three dots.
    edit->setMaxLength(15);
    return edit;
}

} // namespace

TFormIpAddress::TFormIpAddress(ViewerContext& context, QWidget* owner)
    : TFormProtectSettings(context, owner)
{
    NameWindow(*this, kFormIpAddress);
    SetDesignClientSize(330, 150);
    MakeLabel(this, tr("IP Address"), QRect(24, 22, 120, 22));
    EditAddress = Make_address_edit(this, "EditAddress", QRect(150, 20, 150, 24));
    MakeLabel(this, tr("Network Mask"), QRect(24, 58, 120, 22));
    EditMask = Make_address_edit(this, "EditMask", QRect(150, 56, 150, 24));
    // Links _message to the Message 32 record in Messages(); SettingsReceived and ApplySettings
    // both read it.
    Get_or_register<CMessage32>(Messages(), _message);
}

bool TFormIpAddress::ParseGroups(const QString& text, int groups[4])
{
    // Exactly four dot-separated parts are required. For example "1.2.3" fails, and so does
    // "1.2.3.4.5".
    const QStringList parts = text.split('.');
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const QString digits = parts[i].trimmed();
        // Blanks around a group are trimmed first. A group that is empty, not a number, or outside
        // 0..255 fails, so "192.168.1." fails on its empty last group.
        groups[i] = digits.toInt(&ok);
        if (digits.isEmpty() || !ok || groups[i] < 0 || groups[i] > 255)
            return false;
    }
    return true;
}

bool TFormIpAddress::ValidAddress(const QString& text)
{
    int groups[4];
    return ParseGroups(text, groups) && groups[0] >= 1 && groups[3] <= 254;
}

void TFormIpAddress::SettingsReceived()
{
    // The edits are refilled only when JustReceived reports Message 32; otherwise they keep what
    // they show.
    if (!JustReceived(_message))
        return;
    EditAddress->setText(Groups_text(*_message, kAddressFields));
    const bool withMask = _message->Icd_header.Byte_count.Get() >= kByteCountWithMask;
    EditMask->setText(withMask ? Groups_text(*_message, kMaskFields)
                               : QStringLiteral("255255000000"));
    EditMask->setEnabled(withMask);
    // These texts are what ApplySettings compares against to see which edit the operator changed.
    _shownAddress = EditAddress->text();
    _shownMask = EditMask->text();
    _filled = true;
}

bool TFormIpAddress::ResetData(int argument)
{
    // Only argument 0 is handled. Clearing _filled keeps ApplySettings from sending until
    // SettingsReceived runs again.
    if (argument != 0)
        return false;
    _filled = false;
    return true;
}

bool TFormIpAddress::ApplySettings()
{
    // Warns, moves focus to the bad field and returns false, so "return refuse(...)" ends
    // ApplySettings.
    const auto refuse = [this](QLineEdit* field, const QString& text) {
        ShowMessageBox(
            {.owner = this, .caption = ApplicationTitle(), .text = text, .icon = BoxIcon::Warning});
        field->setFocus(Qt::OtherFocusReason);
        return false;
    };
    int address[4], mask[4];
    // ValidAddress only answers yes or no, so ParseGroups runs again to fill the address groups.
    if (!ValidAddress(EditAddress->text()) || !ParseGroups(EditAddress->text(), address))
        return refuse(EditAddress, tr("Invalid IP address.\nThe first group must be 1 to 255, "
                                      "the second and third 0 to 255, the last 0 to 254."));
    const bool withMask = EditMask->isEnabled();
    if (withMask && (!ValidAddress(EditMask->text()) || !ParseGroups(EditMask->text(), mask)))
        return refuse(EditMask, tr("Invalid network mask.\nThe first group must be 1 to 255, "
                                   "the second and third 0 to 255, the last 0 to 254."));
    if (!JustReceived(_message) || !_filled) {
        ShowMessageBox({.owner = this,
                        .caption = ApplicationTitle(QStringLiteral(" Warning")),
                        .text = QStringLiteral("ZEL has not reported these settings yet.\n"
                                               "Nothing was sent; try again when they show."),
                        .icon = BoxIcon::Warning});
        return false;
    }
    CMessage32 message;
    // Starts from ZEL's last message so fields this form does not show go back as received.
    Copy_record(message, *_message);
    // An edit left as shown is not re-parsed, so its groups go back exactly as ZEL sent them.
    if (EditAddress->text() != _shownAddress)
        for (int i = 0; i < 4; ++i)
            FindItem(message.Message_data, kAddressFields[i])->SetInteger(address[i]);
    if (withMask && EditMask->text() != _shownMask)
        for (int i = 0; i < 4; ++i)
            FindItem(message.Message_data, kMaskFields[i])->SetInteger(mask[i]);
    if (!withMask) {
        // ZEL sent no mask: the full message carries the one shown.
        const int shown[4] = {255, 255, 0, 0};
        for (int i = 0; i < 4; ++i)
            FindItem(message.Message_data, kMaskFields[i])->SetInteger(shown[i]);
    }
    // Byte_count is set from the full record size minus 8. A short received message therefore goes
    // out at full length, carrying the mask.
    message.Icd_header.Byte_count.Set(static_cast<unsigned short>(message.Get_size() - 8));
    Send(message);
    return true;
}
