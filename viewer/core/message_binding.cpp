/*
 * Binds a dialog's controls to fields of registered messages. The constructor resolves each table
 * row once: its widget by objectName, its message object from the buffer (registering a new one
 * when the buffer has none) and its field. Each distinct message number gets one entry in
 * `_filled`. Fill runs Show on the rows of received messages, and Show records in `Bound::shown`
 * what each control then holds. Edited compares a control against that record, Validate checks
 * only edited number rows, and Build writes only edited rows into a copy of the registered
 * message. Forget clears every record, so all controls count as edited again.
 */
#include "message_binding.h"

#include "catalogue.h"
#include "format_value.h"
#include "item_path.h"
#include "message_box.h"
#include "record_buffers.h"
#include "zel_assert.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QWidget>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>

// One table row once resolved. `shown` stays null until Show runs for the row, and Edited treats
// null as edited.
struct MessageBinding::Bound {
    const MessageRow* row = nullptr;
    QWidget* control = nullptr;
    CMessage_base* message = nullptr; // the registered object
    QVariant shown;                   // what Fill put in the control; null before
};

namespace {

// Returns the buffer's object for the number when it has one. Otherwise it builds one from the
// catalogue, marks it as not received, and registers it under that number. A number the catalogue
// does not declare stops the program, and the message names the control.
CMessage_base* Registered_message(CMessage_buffer& messages, unsigned short number,
                                  const char* control)
{
    if (CMessage_base* found = messages.Find_record(number))
        return found;
    const CatalogueEntry* entry = FindCatalogueEntry(false, number);
    if (!entry) {
        const std::string text =
            "message " + std::to_string(number) + " is not declared (control " + control + ")";
        ZelAssertFailed(text.c_str(), __FILE__, __LINE__);
    }
    std::unique_ptr<CIcd_base> made = entry->make(nullptr, 0);
    auto* message = dynamic_cast<CMessage_base*>(made.get());
    ZEL_ASSERT(message);
    made.release();
    message->Icd_header.Icd_id.Set(0xFFFF); // not received yet
    messages.Register(message, number);
    return message;
}

// Looks up the field by path and index below the message data. A missing field stops the program,
// and the message names the path, message and control.
CItem* Field_of(const CMessage_base& message, const MessageRow& row)
{
    CItem* field = FindItem(message.Message_data, row.path, row.index);
    if (!field) {
        const std::string text = "field \"" + std::string(row.path) + "\" of message " +
                                 std::to_string(row.message) + " for control " + row.control;
        ZelAssertFailed(text.c_str(), __FILE__, __LINE__);
    }
    return field;
}

// The locale's number: blanks around it, no group separators.
bool To_number(const QString& text, double* value)
{
    // Group separators are rejected, so in an English locale "1,234" fails instead of reading as
    // 1234. Infinity and NaN texts fail too, because of the finite check.
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    *value = locale.toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(*value);
}

// Fixed notation with 15 decimals, then trailing zeros and a bare point are dropped. For example,
// 0.01 gives "0.010000000000000", which becomes "0.01", and 20 gives "20.000000000000000", which
// becomes "20". The check for a point keeps the zeros of a whole number such as "100".
QString Number_text(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', 15);
    const QChar point = locale.decimalPoint().front();
    if (text.contains(point)) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    return text;
}

// A line edit gives its text. Any other widget takes part through a "Text" property.
QString Text_of(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return control->property("Text").toString();
}

void Set_text_of(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else
        control->setProperty("Text", text);
}

// A combo box gives its current index. Any other widget takes part through an "ItemIndex"
// property.
int Position_of(const QWidget* control)
{
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentIndex();
    return control->property("ItemIndex").toInt();
}

void Set_position_of(QWidget* control, int position)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentIndex(position);
    else
        control->setProperty("ItemIndex", position);
}

unsigned long long Raw(const CItem& field)
{
    return static_cast<unsigned long long>(field.GetInteger());
}

// The code a Choice row reads: its bits of the field.
long long Code_of(const MessageRow& row, const CItem& field)
{
    // With a mask, the masked bits are shifted down to the mask's lowest set bit. For example,
    // mask 0x30 on raw 0x25 keeps 0x20 and shifts it right by 4, giving code 2.
    if (!row.mask)
        return field.GetInteger();
    return static_cast<long long>((Raw(field) & row.mask) >> std::countr_zero(row.mask));
}

// Without a table, the code is the position when it lies in 0..0x7FFF. With a table, the first
// pair holding the code gives the position. An unmatched code gives -1, which selects nothing.
int Position_for(const MessageRow& row, long long code)
{
    if (row.codes.empty())
        return code >= 0 && code <= 0x7FFF ? static_cast<int>(code) : -1;
    for (const CodePosition& pair : row.codes)
        if (pair.code == code)
            return pair.position;
    return -1;
}

// The code of a position, or -1 when the table has none.
long long Code_for(const MessageRow& row, int position)
{
    // A negative position (nothing selected) has no code. With a table, the first pair of that
    // position wins, so a position shared by several codes is sent as its first one.
    if (position < 0)
        return -1;
    if (row.codes.empty())
        return position;
    for (const CodePosition& pair : row.codes)
        if (pair.position == position)
            return pair.code;
    return -1;
}

} // namespace

MessageBinding::MessageBinding(QWidget& window, CMessage_buffer& messages,
                               std::span<const MessageRow> rows)
    : _messages(messages)
{
    for (const MessageRow& row : rows) {
        ZEL_ASSERT(row.control && row.path);
        Bound bound;
        bound.row = &row;
        bound.control = window.findChild<QWidget*>(QLatin1String(row.control));
        if (!bound.control) {
            const std::string text = std::string("no control \"") + row.control + "\"";
            ZelAssertFailed(text.c_str(), __FILE__, __LINE__);
        }
        bound.message = Registered_message(messages, row.message, row.control);
        const CItem* field = Field_of(*bound.message, row);
        // A text longer than its field is refused as it is typed.
        if (row.kind == BoundKind::Text)
            if (auto* edit = qobject_cast<QLineEdit*>(bound.control))
                edit->setMaxLength(field->Get_size());
        // Linear search, so `_filled` holds each message number once, in the order rows first name
        // it.
        bool known = false;
        for (const auto& [number, filled] : _filled)
            known = known || number == row.message;
        if (!known)
            _filled.emplace_back(row.message, false);
        _rows.push_back(std::move(bound));
    }
}

MessageBinding::~MessageBinding() = default;

CMessage_base* MessageBinding::Registered(unsigned short number) const
{
    // The first row bound to the number gives the object.
    for (const Bound& bound : _rows)
        if (bound.row->message == number)
            return bound.message;
    return nullptr;
}

bool MessageBinding::Received(unsigned short number) const
{
    return JustReceived(Registered(number));
}

std::vector<unsigned short> MessageBinding::Messages() const
{
    std::vector<unsigned short> numbers;
    for (const auto& [number, filled] : _filled)
        numbers.push_back(number);
    return numbers;
}

MessageBinding::Bound* MessageBinding::Find(const char* control)
{
    // Linear search by name; the first row with the name wins. An unknown name gives null.
    for (Bound& bound : _rows)
        if (std::strcmp(bound.row->control, control) == 0)
            return &bound;
    return nullptr;
}

const MessageBinding::Bound* MessageBinding::Find(const char* control) const
{
    // The const overload reuses the mutable search.
    return const_cast<MessageBinding*>(this)->Find(control);
}

QVariant MessageBinding::Current(const Bound& bound) const
{
    // Returns the control's value in the same form for both Show's record and later reads: text
    // for Number and Text, an int for Choice, a bool for Check. Comparisons therefore match like
    // with like.
    switch (bound.row->kind) {
    case BoundKind::Number:
    case BoundKind::Text:
        return Text_of(bound.control);
    case BoundKind::Choice:
        return Position_of(bound.control);
    case BoundKind::Check:
        if (auto* box = qobject_cast<const QAbstractButton*>(bound.control))
            return box->isChecked();
        return bound.control->property("Checked").toBool();
    }
    return {};
}

void MessageBinding::Show(Bound& bound)
{
    const MessageRow& row = *bound.row;
    const CItem& field = *Field_of(*bound.message, row);
    switch (row.kind) {
    case BoundKind::Number:
        Set_text_of(bound.control, QString::fromStdString(Format_value(field, row.picture)));
        break;
    case BoundKind::Text:
        Set_text_of(bound.control, QString::fromLatin1(field.GetString()));
        break;
    case BoundKind::Choice:
        Set_position_of(bound.control, Position_for(row, Code_of(row, field)));
        break;
    case BoundKind::Check: {
        // Ticked only when all of the mask's bits are set. For example, mask 0x6 on raw 0x2 leaves
        // the box unticked.
        const bool ticked = (Raw(field) & row.mask) == row.mask;
        if (auto* box = qobject_cast<QAbstractButton*>(bound.control))
            box->setChecked(ticked);
        else
            bound.control->setProperty("Checked", ticked);
        break;
    }
    }
    // Read back from the control rather than taken from the field, so the record is what the
    // widget really holds, for example -1 for a code the table lacks.
    bound.shown = Current(bound);
}

// Messages not yet received are skipped. When a control is given, only its rows are shown and the
// message is not marked filled, because its other controls still hold older values. The result is
// true for any received message, even when no row matched the control.
bool MessageBinding::Fill(const char* control)
{
    bool any = false;
    for (auto& [number, filled] : _filled) {
        if (!Received(number))
            continue;
        for (Bound& bound : _rows)
            if (bound.row->message == number &&
                (!control || std::strcmp(bound.row->control, control) == 0))
                Show(bound);
        if (!control)
            filled = true;
        any = true;
    }
    return any;
}

bool MessageBinding::Filled(unsigned short number) const
{
    for (const auto& [n, filled] : _filled)
        if (n == number)
            return filled;
    return false;
}

void MessageBinding::Forget()
{
    for (auto& [number, filled] : _filled)
        filled = false;
    for (Bound& bound : _rows)
        bound.shown = QVariant();
}

// An unknown control name counts as not edited.
bool MessageBinding::Edited(const char* control) const
{
    const Bound* bound = Find(control);
    return bound && (bound->shown.isNull() || Current(*bound) != bound->shown);
}

QString MessageBinding::RangeText(double min, double max)
{
    return QStringLiteral("Value must be in the range ") + Number_text(min) +
           QStringLiteral(" to ") + Number_text(max) + QStringLiteral(".");
}

bool MessageBinding::Validate() const
{
    for (const Bound& bound : _rows) {
        const MessageRow& row = *bound.row;
        // Rows that are not numbers, disabled controls and untouched values are not checked.
        if (row.kind != BoundKind::Number || !bound.control->isEnabled() || !Edited(row.control))
            continue;
        double value = 0;
        QString title, text;
        if (!To_number(Text_of(bound.control), &value)) {
            title = QStringLiteral("Invalid Entry");
            text = QStringLiteral("'%1' is not a valid number.").arg(Text_of(bound.control));
        } else if (row.ranged && (value < row.min || value > row.max)) {
            title = QStringLiteral("Value out of Range");
            text = RangeText(row.min, row.max);
        } else {
            continue;
        }
        // A field on a tab behind others: bring its tab forward first.
        for (QWidget* w = bound.control; w && w->parentWidget(); w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
                if (const int page = tabs->indexOf(w); page >= 0)
                    tabs->setCurrentIndex(page);
        bound.control->setFocus(Qt::OtherFocusReason);
        ShowMessageBox({.owner = bound.control->window(),
                        .caption = title,
                        .text = text,
                        .icon = BoxIcon::Error});
        return false;
    }
    return true;
}

void MessageBinding::Write(const Bound& bound, CItem& field) const
{
    const MessageRow& row = *bound.row;
    switch (row.kind) {
    case BoundKind::Number: {
        double value = 0;
        // Text that does not convert leaves the field as received.
        if (!To_number(Text_of(bound.control), &value))
            return;
        const EValue_kind kind = field.ValueKind();
        if (kind == EValue_kind::Real)
            field.SetReal(value);
        else
            field.SetInteger(std::llround(value));
        return;
    }
    case BoundKind::Text:
        if (field.ValueKind() == EValue_kind::Text)
            static_cast<TScalar<char*>&>(field).Set_text(
                Text_of(bound.control).toLatin1().constData());
        return;
    case BoundKind::Choice: {
        const long long code = Code_for(row, Position_of(bound.control));
        if (code < 0)
            return; // nothing selected: ZEL's own code stays
        if (!row.mask) {
            field.SetInteger(code);
            return;
        }
        const int shift = std::countr_zero(row.mask);
        // Only the masked bits change. For example, mask 0x30 on raw 0x25 with code 3 gives 0x05 |
        // 0x30 = 0x35.
        const unsigned long long raw =
            (Raw(field) & ~static_cast<unsigned long long>(row.mask)) |
            ((static_cast<unsigned long long>(code) << shift) & row.mask);
        field.SetInteger(static_cast<long long>(raw));
        return;
    }
    case BoundKind::Check: {
        const bool ticked = Current(bound).toBool();
        const unsigned long long raw =
            ticked ? Raw(field) | row.mask
                   : Raw(field) & ~static_cast<unsigned long long>(row.mask);
        field.SetInteger(static_cast<long long>(raw));
        return;
    }
    }
}

std::unique_ptr<CMessage_base> MessageBinding::Build(unsigned short number,
                                                     const char* control) const
{
    // A number no row binds gives null.
    CMessage_base* registered = Registered(number);
    if (!registered)
        return nullptr;
    std::unique_ptr<CIcd_base> made = FindCatalogueEntry(false, number)->make(nullptr, 0);
    std::unique_ptr<CMessage_base> message(static_cast<CMessage_base*>(made.release()));
    Copy_record(*message, *registered);
    // The copy carries the message's own number as its id, whatever id the registered object
    // holds.
    message->Icd_header.Icd_id.Set(number);
    message->Apply_counts();
    // Only edited rows (and only the named control's rows, when one is given) are written, so
    // every other field goes back exactly as copied.
    for (const Bound& bound : _rows) {
        if (bound.row->message != number ||
            (control && std::strcmp(bound.row->control, control) != 0) ||
            !Edited(bound.row->control))
            continue;
        Write(bound, *Field_of(*message, *bound.row));
    }
    return message;
}
