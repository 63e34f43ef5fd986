#include "field_binding.h"

#include "catalogue.h"
#include "format_value.h"
#include "item_path.h"
#include "record_buffers.h"
#include "zel_assert.h"
#include "zel_util.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <string>

// One bound group: the registry's view of it (to tell when it arrives) and a
// private copy over a buffer of the registry's capacity, so that a
// variable-length group fits whatever its counts say.
struct FieldBinding::Record {
    unsigned short number = 0;
    const CGroup_base* view = nullptr;
    std::unique_ptr<unsigned char[]> buffer;
    std::unique_ptr<CIcd_base> copy;
    unsigned length = 0; // bytes received, envelope included
    bool kept = false;   // a group arrived since the last Clear
    bool fresh = false;  // ... and since the last Paint
};

struct FieldBinding::Row {
    const FieldRow* spec = nullptr;
    QLabel* label = nullptr;
    Record* record = nullptr;
    const CItem* field = nullptr;
    const CItem* timeType = nullptr;
    // The field's place among its parents' children, to tell whether a
    // counted array still holds it.
    std::vector<std::pair<const CComposite_item*, int>> parents;
    QString shown;
};

namespace {

QString NotAvailable()
{
    return QString::fromLatin1(kNot_available_text);
}

const CItem* Resolve(const CIcd_base& record, const FieldRow& spec, const char* path)
{
    const CItem* field = nullptr;
    if (const CComposite_item* data = record.Data())
        field = FindItem(*data, path, spec.index);
    if (!field)
        field = FindItem(record, path, spec.index);
    if (!field) {
        const std::string text = "field \"" + std::string(path) + "\" of group " +
                                 std::to_string(spec.record) + " for control " + spec.control;
        ZelAssertFailed(text.c_str(), __FILE__, __LINE__);
    }
    return field;
}

std::vector<std::pair<const CComposite_item*, int>> ParentsOf(const CItem& field)
{
    std::vector<std::pair<const CComposite_item*, int>> parents;
    const CItem* item = &field;
    for (const CComposite_item* parent = item->Get_parent(); parent;
         item = parent, parent = parent->Get_parent()) {
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (parent->GetChild(i) == item) {
                parents.emplace_back(parent, i);
                break;
            }
    }
    return parents;
}

// Writes the defaults (the not-available values) of every field that does
// not lie wholly before `end`.
void DefaultFrom(CItem& item, const unsigned char* end)
{
    if (item.IsComposite()) {
        auto& composite = static_cast<CComposite_item&>(item);
        for (int i = 0; i < composite.BoundChildCount(); ++i)
            DefaultFrom(*composite.GetChild(i), end);
        return;
    }
    if (item.Get_data_pointer() + std::max<int>(item.Get_size(), 1) > end)
        item.Set_default();
}

} // namespace

FieldBinding::FieldBinding(QWidget& window, CGroup_buffer& groups, std::span<const FieldRow> rows,
                           std::span<const unsigned short> otherGroups)
{
    for (const FieldRow& spec : rows) {
        ZEL_ASSERT(spec.control && spec.path);
        Row row;
        row.spec = &spec;
        row.label = window.findChild<QLabel*>(QLatin1String(spec.control));
        if (!row.label) {
            const std::string text = std::string("no label \"") + spec.control + "\"";
            ZelAssertFailed(text.c_str(), __FILE__, __LINE__);
        }
        row.record = &Keep(groups, spec.record, spec.control);
        row.field = Resolve(*row.record->copy, spec, spec.path);
        if (spec.format == FieldFormat::Time)
            row.timeType = Resolve(*row.record->copy, spec, spec.timeType);
        if (spec.format == FieldFormat::Custom)
            ZEL_ASSERT(spec.text);
        row.parents = ParentsOf(*row.field);
        row.shown = row.label->text();
        _rows.push_back(std::move(row));
    }
    for (unsigned short number : otherGroups)
        Keep(groups, number, "(the window's own)");
}

FieldBinding::Record& FieldBinding::Keep(CGroup_buffer& groups, unsigned short number,
                                         const char* control)
{
    if (Record* record = Find(number))
        return *record;
    const CatalogueEntry* entry = FindCatalogueEntry(true, number);
    if (!entry) {
        const std::string text =
            "group " + std::to_string(number) + " is not declared (control " + control + ")";
        ZelAssertFailed(text.c_str(), __FILE__, __LINE__);
    }
    auto record = std::make_unique<Record>();
    record->number = number;
    // The window's group, as every window registers it: a view of the
    // registry's receive buffer, created now if no window has one yet.
    record->view = groups.Find_record(number);
    if (!record->view) {
        std::unique_ptr<CIcd_base> view = entry->make(groups.GetBuffer(), groups.Get_capacity());
        auto* group = dynamic_cast<CGroup_base*>(view.get());
        ZEL_ASSERT(group);
        view.release();
        groups.Register(group, number);
        record->view = group;
    }
    const unsigned short capacity = groups.Get_capacity();
    record->buffer = std::make_unique<unsigned char[]>(capacity);
    record->copy = entry->make(record->buffer.get(), capacity);
    _records.push_back(std::move(record));
    return *_records.back();
}

FieldBinding::~FieldBinding() = default;

FieldBinding::Record* FieldBinding::Find(unsigned short number) const
{
    for (const auto& record : _records)
        if (record->number == number)
            return record.get();
    return nullptr;
}

const CGroup_base* FieldBinding::Receive()
{
    for (const auto& record : _records) {
        if (!JustReceived(record->view))
            continue;
        // The registry has checked the group, so its byte count lies within
        // the buffer; the bytes behind it are an earlier record's.
        const unsigned capacity = record->copy->Get_allocated_size();
        const unsigned length =
            std::min<unsigned>(record->view->Icd_header.Byte_count.Get() + 8u, capacity);
        std::memcpy(record->buffer.get(), record->view->Get_data_pointer(), length);
        record->copy->Apply_counts();
        // A group shorter than its declaration: what it did not carry (its
        // checksum and end mark included) reads as not available.
        if (length < record->copy->Get_size())
            DefaultFrom(*record->copy, record->buffer.get() + length - 4);
        record->length = length;
        record->kept = true;
        record->fresh = true;
        return static_cast<const CGroup_base*>(record->copy.get());
    }
    return nullptr;
}

QString FieldBinding::Format(const Row& row) const
{
    const CItem& field = *row.field;
    // A field of a counted array beyond its count, or past the bytes that
    // came (checksum and end mark excluded), was not received.
    for (const auto& [parent, index] : row.parents)
        if (index >= parent->BoundChildCount())
            return NotAvailable();
    const unsigned char* start = row.record->copy->Get_data_pointer();
    const unsigned char* received = start + row.record->length - 4;
    auto inside = [&](const CItem& item) {
        return item.Get_data_pointer() >= start &&
               item.Get_data_pointer() + std::max<int>(item.Get_size(), 1) <= received;
    };
    if (!inside(field) || (row.timeType && !inside(*row.timeType)))
        return NotAvailable();

    const FieldRow& spec = *row.spec;
    switch (spec.format) {
    case FieldFormat::Value:
        return QString::fromStdString(Format_value(field, spec.picture));
    case FieldFormat::Time: {
        const int type = static_cast<int>(row.timeType->GetInteger());
        return Time_text(field.GetReal(), type != 0, spec.microseconds) + Time_type_text(type);
    }
    case FieldFormat::Custom:
        return spec.text(field);
    default:
        break;
    }
    if (field.IsNotAvailable())
        return NotAvailable();
    switch (spec.format) {
    case FieldFormat::Scaled:
        return QString::fromStdString(
            FormatPicture(field.GetReal() * spec.scale, spec.picture ? spec.picture : "0.000"));
    case FieldFormat::Texts: {
        const long long value = field.GetInteger();
        if (value >= 0 && value < static_cast<long long>(spec.texts.size()) && spec.texts[value])
            return QString::fromUtf8(spec.texts[value]);
        QString text = QString::fromUtf8(spec.unknown);
        if (spec.unknownValue)
            text += QString::number(value);
        return text;
    }
    case FieldFormat::Latitude:
        return Latitude_text(field.GetReal(), spec.decimals);
    case FieldFormat::Longitude:
        return Longitude_text(field.GetReal(), spec.decimals);
    default:
        return QString();
    }
}

void FieldBinding::Paint()
{
    for (Row& row : _rows) {
        if (!row.record->fresh)
            continue;
        QString text = Format(row);
        if (text != row.shown) {
            row.label->setText(text);
            row.shown = std::move(text);
        }
    }
    for (const auto& record : _records)
        record->fresh = false;
}

void FieldBinding::Clear()
{
    for (Row& row : _rows) {
        if (!row.shown.isEmpty() || !row.label->text().isEmpty()) {
            row.label->clear();
            row.shown.clear();
        }
    }
    for (const auto& record : _records) {
        record->kept = false;
        record->fresh = false;
    }
}

const CGroup_base* FieldBinding::Latest(unsigned short number) const
{
    const Record* record = Find(number);
    if (!record || !record->kept)
        return nullptr;
    return static_cast<const CGroup_base*>(record->copy.get());
}
