#pragma once

#include "catalogue.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zeldump {

// How the decoder finds the declaration of a record number.
using CatalogueLookup = const CatalogueEntry* (*)(bool isGroup, unsigned short number);

// How a leaf's value is read straight from the record's bytes; `Bits` is a
// bit range of a bit field; `Item` asks the item itself (anything else);
// `Prefix` reads nothing: the first 48 characters of a longer JSON prefix.
enum class ELeaf_reader : unsigned char {
    U8,
    U16,
    U32,
    I16,
    I32,
    F32,
    F64,
    Text,
    Bytes,
    Bits,
    Item,
    Prefix
};

// One item of a record, flattened in tree order once per record class, so
// that decoding a record allocates nothing and builds no path.
struct LayoutNode {
    const CItem* item = nullptr;
    int end = 0;     // index just past this node's subtree
    int column = -1; // position among all leaves at full capacity; -1 for composites
    EValue_kind kind = EValue_kind::None;
    unsigned maxJson = 0; // the longest JSON text of the value (raw bytes: plus 2 per byte)
    std::string path;     // "SV Record/SV Record 0/SV PRN Number"
    unsigned jsonAt = 0;  // the leaf's JSON prefix ],["path", in the record's JSON text
    unsigned jsonLength = 0;
    ELeaf_reader reader = ELeaf_reader::Item;
};

// A leaf of a record as received, where its value lies in the record. A
// JSON prefix longer than 48 characters comes as a leaf of its first 48
// (ELeaf_reader::Prefix) and one of the rest with the value, so that every
// prefix is copied in one block of 48.
struct PlanLeaf {
    unsigned offset = 0; // of the value's first byte from the record's first byte
    ELeaf_reader reader = ELeaf_reader::Item;
    unsigned char shift = 0; // bit ranges: the first bit
    // Text and raw bytes: their length in the record; bit ranges: the bit
    // field's width in bytes, plus 256 times the range's bit count.
    unsigned short size = 0;
    unsigned jsonLength = 0;    // at most 48
    const char* json = nullptr; // the prefix, in the record's JSON text
    const LayoutNode* node = nullptr;
};

// The leaves of a record with one set of counts, in output order: writing a
// record is one loop over them, with no walk of its items.
struct RecordPlan {
    std::vector<unsigned> counts; // what made the layout (see DecodedRecord::Plan)
    std::vector<PlanLeaf> leaves;
    size_t maxJson = 0;      // the longest JSON text of all the leaves
    unsigned extent = 0;     // the record's bytes the leaves read, from its first
    bool readsItems = false; // some leaf is read through its item (ELeaf_reader::Item)
    // The line's text from the kind to the byte count, and from the status
    // to the fields (for a record of the valid status of its kind): fixed
    // for the record number. In the record's JSON text, 48 bytes readable.
    const char* head = nullptr; // ,"kind":"group","id":1,"bytes":
    unsigned headLength = 0;
    const char* tail = nullptr; // ,"status":0,"fields"
    unsigned tailLength = 0;
    int validStatus = 0;
};

// Plans a record no longer keeps: with a list given, they are moved there
// instead of freed, for text still being written from them elsewhere.
using RetiredPlans = std::vector<std::unique_ptr<RecordPlan>>;

// A declared record number, ready to decode what the receive buffer holds.
class DecodedRecord
{
public:
    DecodedRecord(std::unique_ptr<CIcd_base> record, bool isGroup, unsigned short number,
                  bool ownBuffer, unsigned maxSize);

    const char* name() const { return _record->Get_name(); }
    const CIcd_base& Record() const { return *_record; }
    // Every leaf at full capacity, in tree order (the columns of a table).
    const std::vector<LayoutNode>& nodes() const { return _nodes; }
    int ColumnCount() const { return _columns; }

    // The leaves of the record as received, for its counts (the arrays'
    // used elements, the raw byte runs' lengths); made once per set of counts.
    // A plan stays valid until the record makes the 65th other one: then the
    // oldest goes (to `retired` when given).
    const RecordPlan& Plan(RetiredPlans* retired = nullptr) const
    {
        // Most records have the counts of the one before.
        if (!_plans.empty() && CountsMatch(*_plans[0]))
            return *_plans[0];
        return OtherPlan(retired);
    }

    // Calls visit(node) for every leaf of the record as received (counts
    // applied): the envelope items other than header and footer, then every
    // leaf under the data composite; arrays give only their used elements.
    template <class Visit> void forEachLeaf(Visit&& visit) const
    {
        for (size_t i = 0; i < _nodes.size(); i = static_cast<size_t>(_nodes[i].end))
            walk(static_cast<int>(i), visit);
    }

private:
    friend class RecordCache;

    template <class Visit> void walk(int index, Visit& visit) const
    {
        const LayoutNode& node = _nodes[index];
        if (node.column >= 0) {
            visit(node);
            return;
        }
        const auto* composite = static_cast<const CComposite_item*>(node.item);
        const int bound = composite->BoundChildCount();
        int child = index + 1;
        for (int i = 0; i < bound && child < node.end; ++i) {
            walk(child, visit);
            child = _nodes[child].end;
        }
    }

    void Flatten(const CItem& item, const std::string& path);
    void CurrentCounts(std::vector<unsigned>& counts) const;
    bool CountsMatch(const RecordPlan& plan) const
    {
        const unsigned* count = plan.counts.data();
        for (const CComposite_item* array : _arrays)
            if (static_cast<unsigned>(array->BoundChildCount()) != *count++)
                return false;
        for (const CItem* run : _byteRuns)
            if (run->Get_size() != *count++)
                return false;
        return true;
    }
    const RecordPlan& OtherPlan(RetiredPlans* retired) const;
    void MakePlan(RecordPlan& plan) const;

    std::unique_ptr<CIcd_base> _record;
    bool _ownBuffer;
    unsigned _maxSize; // the record at full capacity
    std::vector<LayoutNode> _nodes;
    int _columns = 0;
    // The line's fixed texts (RecordPlan::head, tail) and the leaves' JSON
    // prefixes, followed by 48 spare bytes: all copied in blocks of 48.
    std::string _jsonText;
    unsigned _headLength = 0; // the plans' head at the JSON text's start, then their tail
    unsigned _tailLength = 0;
    int _validStatus = 0;
    // What decides the layout: the arrays (they may use fewer elements;
    // other composites always bind all of theirs) and the raw byte runs
    // (their length varies).
    std::vector<const CComposite_item*> _arrays;
    std::vector<const CItem*> _byteRuns;
    // The plans met so far, the last one used first; a cache, hence mutable.
    mutable std::vector<std::unique_ptr<RecordPlan>> _plans;
    mutable std::vector<unsigned> _counts;
};

// The decoders of one registry (groups or messages), one per number, made at
// first use. Each is a view of the registry's receive buffer, unless the
// record at full capacity is larger than that buffer: then it keeps its own
// buffer and takes a copy of each received record.
class RecordCache
{
public:
    RecordCache(bool isGroup, CatalogueLookup lookup, unsigned char* buffer,
                unsigned short capacity);

    // The decoder of a number, or null when the number is not declared.
    // Making it leaves the receive buffer as it was.
    DecodedRecord* Find(unsigned short number);
    // After a valid record of `bytes` bytes was read: applies its counts and
    // returns its decoder, or null when the number is not declared.
    const DecodedRecord* Decode(unsigned short number, unsigned bytes);

private:
    // The decoder of `number`, declared by `entry`.
    std::unique_ptr<DecodedRecord> Make(const CatalogueEntry& entry, unsigned short number);

    bool _isGroup;
    CatalogueLookup _lookup;
    unsigned char* _buffer;
    unsigned short _capacity;
    std::unordered_map<unsigned short, std::unique_ptr<DecodedRecord>> _records;
    // The numbers met last, by their low bits: most records find their
    // decoder here, without the map.
    struct Recent {
        int number = -1;
        DecodedRecord* decoded = nullptr;
    };
    Recent _recent[64];
};

// Writes text as a JSON string: bytes outside printable ASCII as \u00XX;
// at most 2 + 6 * length characters. Returns the end.
char* PutJsonString(char* out, const char* text, size_t length);

} // namespace zeldump
