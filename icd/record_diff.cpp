/*
 * Compares two sets of records field by field. A RecordSet keeps one owned copy per kind and
 * number, built from the catalogue and filled from raw record bytes. Leaves flattens a record into
 * leaves keyed by path and occurrence, and marks each field that named bit ranges cover.
 * CompareRecords matches leaves by that key, and CompareRecordSets walks both sorted record lists
 * side by side. CollectSettings scans a byte buffer with CRecord_scanner and keeps every valid
 * settings message, the last of each number winning.
 */
#include "record_diff.h"

#include "catalogue.h"
#include "format_value.h"
#include "item_path.h"
#include "record_buffers.h"
#include "record_scanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Searched linearly by IsNeverSentFromFile, so the order of the entries does not matter.
constexpr unsigned kNeverSent[] = {32, 50, 54, 55, 56, 90, 91, 92, 317, 20102, 20103, 65535};

// The bits a bit range claims in its field; 0 for any other item.
std::uint64_t RangeBits(const CItem& item)
{
    // Only these three bit-range instantiations are recognised. For example, a mask of 0x7 at
    // offset 4 gives 0x70.
    if (const auto* range = dynamic_cast<const TBit_range<unsigned char>*>(&item))
        return std::uint64_t{range->GetMask()} << range->GetOffset();
    if (const auto* range = dynamic_cast<const TBit_range<unsigned short>*>(&item))
        return std::uint64_t{range->GetMask()} << range->GetOffset();
    if (const auto* range = dynamic_cast<const TBit_range<unsigned long>*>(&item))
        return std::uint64_t{range->GetMask()} << range->GetOffset();
    return 0;
}

struct Leaf {
    std::string path;
    int occurrence = 0;
    const CItem* item = nullptr;
    std::uint64_t rangeBits = 0; // for a bit field: the bits its ranges claim
};

// Each leaf's occurrence counts earlier leaves with the same path, so two leaves named "a" get 0
// and 1. A second pass ORs the bits of each zero-size range into every sized leaf sharing its data
// pointer, which is its field. Both passes are quadratic in the leaf count.
std::vector<Leaf> Leaves(const CIcd_base& record)
{
    std::vector<Leaf> leaves;
    const CComposite_item* data = record.Data();
    if (!data)
        return leaves;
    std::map<std::string, int> seen;
    VisitLeaves(*data, [&](const std::string& path, const CItem& leaf) {
        // seen[path]++ yields the count before the increment, so the first leaf of a path gets
        // occurrence 0.
        leaves.push_back({path, seen[path]++, &leaf, 0});
    });
    // A range occupies no bytes and points at its field's bytes.
    for (const Leaf& range : leaves) {
        const std::uint64_t bits = range.item->Get_size() == 0 ? RangeBits(*range.item) : 0;
        if (!bits)
            continue;
        for (Leaf& field : leaves)
            if (field.item->Get_size() != 0 &&
                field.item->Get_data_pointer() == range.item->Get_data_pointer())
                field.rangeBits |= bits;
    }
    return leaves;
}

// Size and value kind must both match. Ranges (size 0) compare as integers and text compares up to
// the first zero byte. A field with ranges ignores the bits of both sides' masks: with rangeBits
// 0x70, values 0x15 and 0x35 differ only in 0x20, inside the mask, so they count as equal.
// Anything else compares raw bytes.
bool SameValue(const Leaf& a, const Leaf& b)
{
    const CItem& x = *a.item;
    const CItem& y = *b.item;
    if (x.Get_size() != y.Get_size() || x.ValueKind() != y.ValueKind())
        return false;
    if (x.Get_size() == 0)
        return x.GetInteger() == y.GetInteger();
    if (x.ValueKind() == EValue_kind::Text)
        return x.GetString() == y.GetString();
    if (a.rangeBits || b.rangeBits) {
        const auto changed = static_cast<std::uint64_t>(x.GetInteger() ^ y.GetInteger());
        return (changed & ~(a.rangeBits | b.rangeBits)) == 0;
    }
    return std::memcmp(x.Get_data_pointer(), y.Get_data_pointer(), x.Get_size()) == 0;
}

// Output keeps the first record's wire order, followed by leaves found only in the second. Equal
// leaves produce nothing. A leaf missing from one side keeps that side's value text empty.
void CompareRecords(const CIcd_base& first, const CIcd_base& second,
                    std::vector<RecordDifference>& out)
{
    const std::vector<Leaf> a = Leaves(first);
    const std::vector<Leaf> b = Leaves(second);
    // Keys are unique because occurrence separates repeated paths.
    std::map<std::pair<std::string, int>, size_t> inSecond;
    for (size_t i = 0; i < b.size(); ++i)
        inSecond[{b[i].path, b[i].occurrence}] = i;
    std::vector<bool> matched(b.size(), false);
    RecordDifference base;
    base.isGroup = first.IsGroup();
    base.number = first.GetNumber();
    base.record = first.Get_name();
    for (const Leaf& leaf : a) {
        const auto found = inSecond.find({leaf.path, leaf.occurrence});
        RecordDifference difference = base;
        difference.path = leaf.path;
        difference.first = DiffValueText(*leaf.item);
        if (found == inSecond.end()) {
            difference.inSecond = false;
        } else {
            matched[found->second] = true;
            const Leaf& other = b[found->second];
            if (SameValue(leaf, other))
                continue;
            difference.second = DiffValueText(*other.item);
        }
        out.push_back(std::move(difference));
    }
    for (size_t i = 0; i < b.size(); ++i) {
        if (matched[i])
            continue;
        RecordDifference difference = base;
        difference.path = b[i].path;
        difference.inFirst = false;
        difference.second = DiffValueText(*b[i].item);
        out.push_back(std::move(difference));
    }
}

// Null when the catalogue has no entry for this kind and number.
std::unique_ptr<CIcd_base> MakeOwn(bool isGroup, unsigned short number)
{
    const CatalogueEntry* entry = FindCatalogueEntry(isGroup, number);
    return entry ? entry->make(nullptr, 0) : nullptr;
}

} // namespace

bool IsNeverSentFromFile(unsigned number)
{
    return std::find(std::begin(kNeverSent), std::end(kNeverSent), number) != std::end(kNeverSent);
}

bool IsSettingsMessage(unsigned short number)
{
    // Number 0 is excluded, as is any number not declared as a message in the catalogue.
    return number != 0 && !IsNeverSentFromFile(number) && FindCatalogueEntry(false, number);
}

bool RecordSet::Keep(bool isGroup, const unsigned char* bytes, unsigned size)
{
    // The number is read little-endian from bytes 4 and 5: bytes 0x14, 0x00 give 20. The caller
    // must supply at least 6 bytes.
    const unsigned short number = static_cast<unsigned short>(bytes[4] | bytes[5] << 8);
    std::unique_ptr<CIcd_base> record = MakeOwn(isGroup, number);
    if (!record)
        return false;
    // Bytes a short record does not reach read as zeros, as a decoder sees them.
    const unsigned allocated = record->Get_allocated_size();
    // A longer image is cut to the object's allocated size. A shorter one is zero-filled, so bytes
    // left from an earlier layout never show.
    const unsigned copied = std::min(size, allocated);
    unsigned char* data = record->Get_data_pointer();
    std::memcpy(data, bytes, copied);
    std::memset(data + copied, 0, allocated - copied);
    record->Apply_counts();
    // Kind 0 for groups and 1 for messages, so the map's order puts groups first, then sorts by
    // number. An existing entry is replaced.
    _records[{isGroup ? 0 : 1, number}] = std::move(record);
    return true;
}

bool RecordSet::Keep(const CIcd_base& record)
{
    // Copies only Get_size() bytes, the size of the record's current layout.
    return Keep(record.IsGroup(), record.Get_data_pointer(), record.Get_size());
}

const CIcd_base* RecordSet::Find(bool isGroup, unsigned short number) const
{
    const auto found = _records.find({isGroup ? 0 : 1, number});
    return found == _records.end() ? nullptr : found->second.get();
}

std::vector<const CIcd_base*> RecordSet::Records() const
{
    std::vector<const CIcd_base*> records;
    records.reserve(_records.size());
    for (const auto& [key, record] : _records)
        records.push_back(record.get());
    return records;
}

std::string DiffValueText(const CItem& leaf)
{
    // Text, integers and not-available reals go through Format_value unchanged.
    if (leaf.ValueKind() != EValue_kind::Real || leaf.IsNotAvailable())
        return Format_value(leaf, nullptr);
    const double value = leaf.GetReal();
    char digits[40];
    std::to_chars_result result;
    // A 4-byte field is formatted as a float, so 0.1f prints "0.1" rather than the longer text of
    // its double widening.
    if (leaf.Get_size() == sizeof(float))
        result = std::to_chars(digits, digits + sizeof digits, static_cast<float>(value));
    else
        result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

// Keys (0,5),(1,20) against (1,20),(1,30): (0,5) is first-only, (1,20) is compared field by field,
// and (1,30) is second-only. A record held by one side yields one difference with an empty path.
std::vector<RecordDifference> CompareRecordSets(const RecordSet& first, const RecordSet& second)
{
    std::vector<RecordDifference> out;
    const std::vector<const CIcd_base*> a = first.Records();
    const std::vector<const CIcd_base*> b = second.Records();
    // Both lists are sorted by kind and number: walk them side by side.
    auto key = [](const CIcd_base* r) { return std::pair(r->IsGroup() ? 0 : 1, r->GetNumber()); };
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const bool takeA = j == b.size() || (i < a.size() && key(a[i]) < key(b[j]));
        const bool takeB = i == a.size() || (j < b.size() && key(b[j]) < key(a[i]));
        // Neither side is smaller, so the keys are equal and the records are compared.
        if (!takeA && !takeB) {
            CompareRecords(*a[i++], *b[j++], out);
            continue;
        }
        const CIcd_base& only = takeA ? *a[i++] : *b[j++];
        RecordDifference difference;
        difference.isGroup = only.IsGroup();
        difference.number = only.GetNumber();
        difference.record = only.Get_name();
        difference.inFirst = takeA;
        difference.inSecond = !takeA;
        out.push_back(std::move(difference));
    }
    return out;
}

// The registries are local and nothing is registered in them: they only lend their receive
// buffers. With ends set, a record cut off by the end of the bytes fails its check and is not
// kept.
void CollectSettings(const unsigned char* bytes, size_t size, RecordSet& into)
{
    CGroup_buffer groups;
    CMessage_buffer messages;
    CRecord_scanner scan(&groups, &messages, bytes, size, CRecord_scanner::kKeep_mark_start, true);
    CRecord_scanner::Record found;
    while (scan.Next(found))
        if (found.kind == CFind_header::kMessage && found.check == kValidMessage &&
            IsSettingsMessage(found.id))
            into.Keep(false, messages.GetBuffer(), found.bytes);
}
