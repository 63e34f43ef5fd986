#include "record_decoder.h"

#include "composite_bit_fieldS.h"
#include "composite_byte_arrayS.h"
#include "scalarS.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <string>

namespace zeldump {

char* PutJsonString(char* out, const char* text, size_t length)
{
    static const char digits[] = "0123456789abcdef";
    *out++ = '"';
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            *out++ = '\\';
            *out++ = static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7E) {
            std::memcpy(out, "\\u00", 4);
            out[4] = digits[c >> 4];
            out[5] = digits[c & 15];
            out += 6;
        } else {
            *out++ = static_cast<char>(c);
        }
    }
    *out++ = '"';
    return out;
}

namespace {

// A record meets few sets of counts; past this many plans the oldest go.
constexpr size_t kMaxPlans = 64;

// The JSON prefixes are copied in blocks of this many characters.
constexpr unsigned kPrefixBlock = 48;

template <class T> bool IsScalar(const CItem& item)
{
    return dynamic_cast<const TScalar<T>*>(&item) != nullptr;
}

// A bit range's first bit, and its field's width in bytes plus 256 times
// its bit count (PlanLeaf::size); nothing when the item is no bit range.
template <class T> bool BitRange(const CItem& item, unsigned char& shift, unsigned short& size)
{
    const auto* range = dynamic_cast<const TBit_range<T>*>(&item);
    if (!range)
        return false;
    shift = static_cast<unsigned char>(range->GetOffset());
    const auto bits = static_cast<unsigned>(std::popcount(static_cast<unsigned>(range->GetMask())));
    size = static_cast<unsigned short>(sizeof(typename TWire<T>::W) + 256 * bits);
    return true;
}

bool AnyBitRange(const CItem& item, unsigned char& shift, unsigned short& size)
{
    return BitRange<unsigned char>(item, shift, size) ||
           BitRange<unsigned short>(item, shift, size) ||
           BitRange<unsigned long>(item, shift, size);
}

ELeaf_reader ReaderOf(const CItem& item)
{
    if (IsScalar<unsigned char>(item))
        return ELeaf_reader::U8;
    if (IsScalar<unsigned short>(item))
        return ELeaf_reader::U16;
    if (IsScalar<unsigned long>(item))
        return ELeaf_reader::U32;
    if (IsScalar<short>(item))
        return ELeaf_reader::I16;
    if (IsScalar<long>(item))
        return ELeaf_reader::I32;
    if (IsScalar<float>(item))
        return ELeaf_reader::F32;
    if (IsScalar<double>(item))
        return ELeaf_reader::F64;
    if (IsScalar<char*>(item))
        return ELeaf_reader::Text;
    if (dynamic_cast<const CComposite_byte_array*>(&item))
        return ELeaf_reader::Bytes;
    unsigned char shift = 0;
    unsigned short size = 0;
    if (AnyBitRange(item, shift, size))
        return ELeaf_reader::Bits;
    return ELeaf_reader::Item;
}

// The longest JSON text of a leaf's value.
unsigned MaxJsonValue(const CItem& item)
{
    switch (item.ValueKind()) {
    case EValue_kind::Unsigned:
    case EValue_kind::Signed:
        return 20;
    case EValue_kind::Real:
        return 40; // the room PutShortest needs
    case EValue_kind::Text:
        return 2 + 6u * item.Get_size();
    case EValue_kind::Bytes:
        return 2; // a byte run's length changes with its record
    case EValue_kind::None:
        break;
    }
    return 4;
}

// The bytes a leaf's reader reads from its offset.
unsigned ReadWidth(const PlanLeaf& leaf, const CItem& item)
{
    switch (leaf.reader) {
    case ELeaf_reader::Bits:
        return leaf.size & 0xFFu;
    case ELeaf_reader::Item:
    case ELeaf_reader::Prefix:
        return 0; // read through the item, never from a copy; or nothing
    default:
        return item.Get_size();
    }
}

} // namespace

DecodedRecord::DecodedRecord(std::unique_ptr<CIcd_base> record, bool isGroup, unsigned short number,
                             bool ownBuffer, unsigned maxSize)
    : _record(std::move(record)), _ownBuffer(ownBuffer), _maxSize(maxSize),
      _validStatus(isGroup ? kValidGroup : kValidMessage)
{
    _jsonText = isGroup ? ",\"kind\":\"group\",\"id\":" : ",\"kind\":\"message\",\"id\":";
    _jsonText += std::to_string(number) + ",\"bytes\":";
    _headLength = static_cast<unsigned>(_jsonText.size());
    _jsonText += ",\"status\":" + std::to_string(_validStatus) + ",\"fields\"";
    _tailLength = static_cast<unsigned>(_jsonText.size()) - _headLength;
    // The header and footer are the envelope's frame, not content; the data
    // composite's own name is left out of the paths below it.
    const CIcd_base& root = *_record;
    for (int i = 0; i < root.ChildCount(); ++i) {
        const CItem* child = root.GetChild(i);
        if (child == &root.Header() || child == &root.Footer())
            continue;
        if (child == root.Data()) {
            for (int j = 0; j < root.Data()->ChildCount(); ++j)
                Flatten(*root.Data()->GetChild(j), {});
        } else {
            Flatten(*child, {});
        }
    }
    _jsonText.append(48, '\0');
}

void DecodedRecord::Flatten(const CItem& item, const std::string& prefix)
{
    const std::string path =
        prefix.empty() ? std::string(item.Get_name()) : prefix + '/' + item.Get_name();
    const size_t index = _nodes.size();
    LayoutNode added;
    added.item = &item;
    added.path = path;
    _nodes.push_back(std::move(added));
    if (item.IsComposite()) {
        const auto& composite = static_cast<const CComposite_item&>(item);
        if (composite.IsCounted())
            _arrays.push_back(&composite);
        for (int i = 0; i < composite.ChildCount(); ++i)
            Flatten(*composite.GetChild(i), path);
    } else {
        LayoutNode& node = _nodes[index];
        node.column = _columns++;
        node.kind = item.ValueKind();
        node.maxJson = MaxJsonValue(item);
        node.reader = ReaderOf(item);
        if (node.reader == ELeaf_reader::Bytes)
            _byteRuns.push_back(&item);
        // ],["path", closing the leaf before (the first leaf's two first
        // characters are overwritten)
        std::string jsonPrefix(5 + 6 * path.size(), '\0');
        std::memcpy(jsonPrefix.data(), "],[", 3);
        char* end = PutJsonString(jsonPrefix.data() + 3, path.data(), path.size());
        *end++ = ',';
        jsonPrefix.resize(static_cast<size_t>(end - jsonPrefix.data()));
        node.jsonAt = static_cast<unsigned>(_jsonText.size());
        node.jsonLength = static_cast<unsigned>(jsonPrefix.size());
        _jsonText += jsonPrefix;
    }
    _nodes[index].end = static_cast<int>(_nodes.size());
}

void DecodedRecord::CurrentCounts(std::vector<unsigned>& counts) const
{
    counts.clear();
    for (const CComposite_item* array : _arrays)
        counts.push_back(static_cast<unsigned>(array->BoundChildCount()));
    for (const CItem* run : _byteRuns)
        counts.push_back(run->Get_size());
}

const RecordPlan& DecodedRecord::OtherPlan(RetiredPlans* retired) const
{
    CurrentCounts(_counts);
    for (size_t i = 0; i < _plans.size(); ++i) {
        if (_plans[i]->counts == _counts) {
            if (i != 0)
                std::swap(_plans[0], _plans[i]);
            return *_plans[0];
        }
    }
    if (_plans.size() >= kMaxPlans) {
        if (retired)
            retired->push_back(std::move(_plans.back()));
        _plans.pop_back();
    }
    auto plan = std::make_unique<RecordPlan>();
    plan->counts = _counts;
    MakePlan(*plan);
    _plans.insert(_plans.begin(), std::move(plan));
    return *_plans[0];
}

void DecodedRecord::MakePlan(RecordPlan& plan) const
{
    const char* text = _jsonText.data();
    plan.head = text;
    plan.headLength = _headLength;
    plan.tail = text + _headLength;
    plan.tailLength = _tailLength;
    plan.validStatus = _validStatus;
    const unsigned char* base = _record->Get_data_pointer();
    forEachLeaf([&](const LayoutNode& node) {
        PlanLeaf leaf;
        leaf.json = text + node.jsonAt;
        leaf.jsonLength = node.jsonLength;
        leaf.node = &node;
        while (leaf.jsonLength > kPrefixBlock) {
            PlanLeaf part = leaf;
            part.reader = ELeaf_reader::Prefix;
            part.jsonLength = kPrefixBlock;
            plan.leaves.push_back(part);
            leaf.json += kPrefixBlock;
            leaf.jsonLength -= kPrefixBlock;
        }
        leaf.offset = static_cast<unsigned>(node.item->Get_data_pointer() - base);
        leaf.reader = node.reader;
        leaf.size = node.item->Get_size();
        if (leaf.reader == ELeaf_reader::Bits)
            AnyBitRange(*node.item, leaf.shift, leaf.size);
        plan.extent = std::max(plan.extent, leaf.offset + ReadWidth(leaf, *node.item));
        plan.readsItems |= leaf.reader == ELeaf_reader::Item;
        plan.leaves.push_back(leaf);
        const size_t value =
            node.reader == ELeaf_reader::Bytes ? 2u + 2u * leaf.size : node.maxJson;
        plan.maxJson += node.jsonLength + value + 1;
    });
}

RecordCache::RecordCache(bool isGroup, CatalogueLookup lookup, unsigned char* buffer,
                         unsigned short capacity)
    : _isGroup(isGroup), _lookup(lookup), _buffer(buffer), _capacity(capacity)
{
}

DecodedRecord* RecordCache::Find(unsigned short number)
{
    Recent& recent = _recent[number % std::size(_recent)];
    if (recent.number == number)
        return recent.decoded;
    auto [found, added] = _records.try_emplace(number);
    if (added) {
        const CatalogueEntry* entry = _lookup ? _lookup(_isGroup, number) : nullptr;
        if (entry)
            found->second = Make(*entry, number);
    }
    recent = {number, found->second.get()};
    return recent.decoded;
}

std::unique_ptr<DecodedRecord> RecordCache::Make(const CatalogueEntry& entry, unsigned short number)
{
    // A record with its own buffer tells the size at full capacity; a view
    // over a smaller buffer would be a fatal construction error.
    std::unique_ptr<CIcd_base> own = entry.make(nullptr, 0);
    const unsigned maxSize = own->Get_allocated_size();
    if (maxSize - maxSize % 4 > _capacity)
        return std::make_unique<DecodedRecord>(std::move(own), _isGroup, number, true, maxSize);
    own.reset();
    // Variable-length records write their initial counts into the buffer
    // they are built over: keep the record just read.
    std::vector<unsigned char> saved(_buffer, _buffer + _capacity);
    std::unique_ptr<CIcd_base> view = entry.make(_buffer, _capacity);
    std::memcpy(_buffer, saved.data(), _capacity);
    return std::make_unique<DecodedRecord>(std::move(view), _isGroup, number, false, maxSize);
}

const DecodedRecord* RecordCache::Decode(unsigned short number, unsigned bytes)
{
    DecodedRecord* decoded = Find(number);
    if (!decoded)
        return nullptr;
    CIcd_base& record = *decoded->_record;
    unsigned char* data = record.Get_data_pointer();
    const unsigned limit = decoded->_ownBuffer ? record.Get_allocated_size() : _capacity;
    bytes = std::min(bytes, limit);
    if (decoded->_ownBuffer)
        std::memcpy(data, _buffer, bytes);
    // A record shorter than its declaration reads zeros past its end, never
    // what an earlier record left in the buffer.
    const unsigned end = std::min(decoded->_maxSize, limit);
    if (end > bytes) {
        // Mostly the few bytes of padding at the end: zeroed in one store
        // where the buffer has room for it.
        if (end - bytes <= 8 && bytes + 8 <= limit)
            std::memset(data + bytes, 0, 8);
        else
            std::memset(data + bytes, 0, end - bytes);
    }
    record.Apply_counts();
    return decoded;
}

} // namespace zeldump
