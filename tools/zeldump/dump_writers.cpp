/*
 * Renders scanned records as text, JSON lines or CSV, gathering the text in an Output buffer that
 * is handed to its sink once it holds at least 64 KiB. DumpSink is the scanner's RecordSink: Wants
 * asks an IdFilter, and each record is counted in DumpStatistics when one is given, appended by
 * the chosen FormatWriter, then flushed once the buffer passes the threshold. The JSON writer
 * writes straight into the buffer through a cursor from Begin to End, copying a record plan's
 * precomputed key texts so each field costs one copy and one number conversion. Text and CSV build
 * a reused string and Append it. After a failed sink write all later text is dropped.
 */
#include "dump_writers.h"

#include "field_units.h"
#include "format_value.h"
#include "number_text.h"
#include "shortest_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace zeldump {

namespace {

const char kHexDigits[] = "0123456789abcdef";

void AppendInteger(std::string& out, long long value)
{
    char digits[24];
    // 24 characters hold any long long: at most 19 digits and a sign.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// Shortest text that reads back as the same float or double; `otherwise`
// for NaN and infinities.
void AppendReal(std::string& out, const CItem& item, const char* otherwise)
{
    char digits[48];
    const double value = item.GetReal();
    if (!std::isfinite(value)) {
        out += otherwise;
        return;
    }
    // A 4-byte item is narrowed back to float so its shortest text is the float's: 0.1f gives 0.1,
    // not the double's longer digits.
    const char* end = item.Get_size() == sizeof(float)
                          ? PutShortest(digits, static_cast<float>(value))
                          : PutShortest(digits, value);
    out.append(digits, static_cast<size_t>(end - digits));
}

void AppendHex(std::string& out, const CItem& item)
{
    const unsigned char* bytes = item.Get_data_pointer();
    for (unsigned i = 0; i < item.Get_size(); ++i) {
        out += kHexDigits[bytes[i] >> 4];
        out += kHexDigits[bytes[i] & 15];
    }
}

// A CSV cell: quoted when it holds a separator or a quote.
void AppendCsvText(std::string& out, std::string_view text)
{
    std::string printable;
    AppendPrintable(printable, text);
    // Escaping comes first, so control bytes never reach the quoting; a cell holding a comma or
    // quote is wrapped in quotes with each quote doubled: a"b becomes "a""b".
    if (printable.find_first_of(",\"") == std::string::npos) {
        out += printable;
        return;
    }
    out += '"';
    for (char c : printable) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

const char* KindText(bool isGroup)
{
    return isGroup ? "group" : "message";
}

template <size_t N> char* put(char* out, const char (&text)[N])
{
    // N counts the literal's terminating NUL, which is not copied.
    std::memcpy(out, text, N - 1);
    return out + N - 1;
}

char* PutInteger(char* out, long long value)
{
    return PutSigned(out, value);
}

} // namespace

Output::Output(Sink flush) : _flush(std::move(flush))
{
    // Starts at the flush size plus 64 KiB of slack for the record that crosses the threshold
    // before MaybeFlush runs.
    Grow(kFlushSize + 64 * 1024);
}

void Output::Grow(size_t n)
{
    // At least doubles; a large request jumps straight to what it needs: capacity 131072, size
    // 100000 and n 200000 give 300000.
    const size_t capacity = std::max(_capacity * 2, _size + n);
    // Not zeroed: only text written is ever read.
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    // Only written bytes are copied; a cursor taken before Grow points into freed memory, which is
    // why Ensure ends the old cursor and returns a new one.
    if (_size)
        std::memcpy(data.get(), _data.get(), _size);
    _data = std::move(data);
    _capacity = capacity;
}

void Output::Append(std::string_view text)
{
    char* cursor = Begin(text.size());
    std::memcpy(cursor, text.data(), text.size());
    End(cursor + text.size());
}

bool Output::Write(std::string_view text)
{
    // Gathered text is handed on first so the order is kept; if that fails the piece is dropped,
    // and an empty piece or no sink only reports the state.
    if (!Flush() || text.empty() || !_flush)
        return !_failed;
    _failed = !_flush(text);
    return !_failed;
}

bool Output::Flush()
{
    // After a failed write nothing more is tried: the text would have a hole.
    if (_size && _flush && !_failed)
        _failed = !_flush(std::string_view(_data.get(), _size));
    // Emptied in every case, so after a failure later text is discarded at each flush instead of
    // piling up.
    _size = 0;
    return !_failed;
}

void AppendPrintable(std::string& out, std::string_view text)
{
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c > 0x7E) {
            out += "\\u00";
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 15];
        } else {
            out += ch;
        }
    }
}

// Writes a leaf's JSON value at the cursor (room: node.maxJson, and for raw
// bytes 2 more per byte); returns the end.
inline char* PutJsonValue(char* out, const LayoutNode& node)
{
    const CItem& item = *node.item;
    switch (node.kind) {
    case EValue_kind::Unsigned:
    case EValue_kind::Signed:
        return PutSigned(out, item.GetInteger());
    case EValue_kind::Real: {
        const double value = item.GetReal();
        // NaN and infinities fall through to the null below, since JSON has no text for them.
        if (!std::isfinite(value))
            break;
        if (item.Get_size() == sizeof(float))
            return PutShortest(out, static_cast<float>(value));
        return PutShortest(out, value);
    }
    case EValue_kind::Text: {
        const std::string text = item.GetString();
        return PutJsonString(out, text.data(), text.size());
    }
    case EValue_kind::Bytes: {
        const unsigned char* bytes = item.Get_data_pointer();
        *out++ = '"';
        for (unsigned i = 0; i < item.Get_size(); ++i) {
            *out++ = kHexDigits[bytes[i] >> 4];
            *out++ = kHexDigits[bytes[i] & 15];
        }
        *out++ = '"';
        return out;
    }
    case EValue_kind::None:
        break;
    }
    std::memcpy(out, "null", 4);
    return out + 4;
}

template <class W> W LoadWire(const unsigned char* at)
{
    return icd_detail::Load<W>(at);
}

// Writes a leaf's JSON value read at `at`, the leaf's place in the record
// (room: the plan's maxJson).
[[gnu::always_inline]] inline char* PutJsonValue(char* out, const PlanLeaf& leaf,
                                                 const unsigned char* at)
{
    switch (leaf.reader) {
    case ELeaf_reader::U8:
        return PutByte(out, *at);
    case ELeaf_reader::U16:
        return PutUnsigned32(out, LoadWire<std::uint16_t>(at));
    case ELeaf_reader::U32:
        return PutUnsigned32(out, LoadWire<std::uint32_t>(at));
    case ELeaf_reader::I16:
        return PutSigned32(out, LoadWire<std::int16_t>(at));
    case ELeaf_reader::I32:
        return PutSigned32(out, LoadWire<std::int32_t>(at));
    case ELeaf_reader::F32:
        // Reals are written from their raw bits; PutJsonRealBits gives null for NaN and
        // infinities.
        return number_text_detail::PutJsonRealBits<float>(out, LoadWire<std::uint32_t>(at));
    case ELeaf_reader::F64:
        return number_text_detail::PutJsonRealBits<double>(out, LoadWire<std::uint64_t>(at));
    case ELeaf_reader::Text: {
        const auto* chars = reinterpret_cast<const char*>(at);
        // Text ends at the first NUL or at the field's size, whichever comes first, so a field
        // with no NUL is never read past its end.
        return PutJsonString(out, chars, strnlen(chars, leaf.size));
    }
    case ELeaf_reader::Bytes:
        *out++ = '"';
        for (unsigned i = 0; i < leaf.size; ++i) {
            *out++ = kHexDigits[at[i] >> 4];
            *out++ = kHexDigits[at[i] & 15];
        }
        *out++ = '"';
        return out;
    case ELeaf_reader::Bits: {
        // The low byte of size is the storage width in bytes, the bits above it the bit count:
        // size 0x0302 loads a 2-byte word and keeps 3 bits from shift, mask 0xFFFFFFFF >> 29 = 7.
        // The count must be 1 to 32 for that shift to be defined.
        const unsigned width = leaf.size & 0xFFu;
        const std::uint32_t field = width == 1   ? *at
                                    : width == 2 ? LoadWire<std::uint16_t>(at)
                                                 : LoadWire<std::uint32_t>(at);
        const unsigned bits = leaf.size >> 8;
        return PutUnsigned32(out, (field >> leaf.shift) & (0xFFFFFFFFu >> (32 - bits)));
    }
    case ELeaf_reader::Item:
        // An Item leaf is written from its layout node's item, by the slower function above.
        return PutJsonValue(out, *leaf.node);
    case ELeaf_reader::Prefix:
        // A Prefix leaf only carries more of a long key text; its value comes with a later leaf.
        return out;
    }
    // Every reader is handled above: no range check before the jump.
    __builtin_unreachable();
}

namespace {

// Writes the leaves of a plan; flattened, so that writing every kind of
// value (the floats' shortest digits too) is inlined into the one loop. Not
// inlined into the record's writer: there it runs about 1 % more
// instructions.
[[gnu::flatten, gnu::noinline]] char* PutLeaves(char* p, const RecordPlan& plan,
                                                const unsigned char* bytes)
{
    for (const PlanLeaf& leaf : plan.leaves) {
        // Longer prefixes come in parts of 48 (ELeaf_reader::Prefix).
        std::memcpy(p, leaf.json, 48);
        // 48 bytes are always copied and the cursor moves by the real length; the surplus is
        // overwritten by the value, and the last copy's surplus lands in the 64 spare bytes
        // WriteFields reserves.
        p += leaf.jsonLength;
        // Each leaf is read at its fixed offset from the record's first byte.
        p = PutJsonValue(p, leaf, bytes + leaf.offset);
    }
    return p;
}

} // namespace

void AppendCsvValue(std::string& out, const CItem& item)
{
    switch (item.ValueKind()) {
    case EValue_kind::Unsigned:
    case EValue_kind::Signed:
        AppendInteger(out, item.GetInteger());
        return;
    case EValue_kind::Real:
        // NaN and infinities leave the cell empty.
        AppendReal(out, item, "");
        return;
    case EValue_kind::Text:
        AppendCsvText(out, item.GetString());
        return;
    case EValue_kind::Bytes:
        AppendHex(out, item);
        return;
    case EValue_kind::None:
        return;
    }
}

const char* StatusText(int status)
{
    switch (status) {
    case kValidGroup:
        return "valid group";
    case kValidMessage:
        return "valid message";
    case kBadStartMark:
        return "bad start mark";
    case kGroupByteCount:
        return "group byte count too large";
    case kMessageByteCount:
        return "message byte count too large";
    case kGroupEndMark:
        return "group end mark missing";
    case kMessageEndMark:
        return "message end mark missing";
    case kGroupChecksum:
        return "group checksum error";
    case kMessageChecksum:
        return "message checksum error";
    default:
        return "unknown result";
    }
}

void TextWriter::Write(const ScannedRecord& record, Output& output)
{
    // A member string reused for every record keeps its capacity, and each block reaches the
    // Output in one Append.
    std::string& out = _block;
    out.clear();
    out += "offset ";
    out += std::to_string(record.offset);
    out += ": ";
    out += KindText(record.isGroup);
    out += ' ';
    out += std::to_string(record.id);
    if (record.decoded) {
        out += " \"";
        AppendPrintable(out, record.decoded->name());
        out += '"';
    } else if (record.status == kValidGroup || record.status == kValidMessage) {
        out += " (not declared)";
    }
    out += ", ";
    out += std::to_string(record.bytes);
    out += " bytes, status ";
    out += std::to_string(record.status);
    out += " (";
    out += StatusText(record.status);
    out += ")\n";
    if (record.decoded) {
        record.decoded->forEachLeaf([&](const LayoutNode& node) {
            out += "  ";
            out += node.path;
            out += " = ";
            const bool real = node.item->ValueKind() == EValue_kind::Real;
            // Reals get the six-decimal pattern; null leaves Format_value's default for the other
            // kinds.
            AppendPrintable(out, Format_value(*node.item, real ? "0.000000" : nullptr));
            out += '\n';
        });
    }
    out += '\n';
    output.Append(out);
}

void JsonlWriter::Write(const ScannedRecord& record, Output& out)
{
    if (record.decoded)
        WriteLine(record, &record.decoded->Plan(), record.decoded->Record().Get_data_pointer(),
                  out);
    else
        WriteLine(record, nullptr, nullptr, out);
}

void JsonlWriter::WriteLine(const ScannedRecord& record, const RecordPlan* plan,
                            const unsigned char* bytes, Output& out)
{
    // 160 bytes cover the longest fixed part: 10 for the opening key, 20 for the offset, two
    // 48-byte blocks copied whole and 10 digits of byte count, 136 in all.
    char* p = out.Begin(160);
    p = put(p, "{\"offset\":");
    p = PutInteger(p, static_cast<long long>(record.offset));
    // The plan's head and tail hold one status, so they are used only when the record has it; any
    // other status is spelled out key by key below.
    if (plan && record.status == plan->validStatus) {
        // The kind, number and status are the plan's: copied as they are.
        std::memcpy(p, plan->head, 48);
        p += plan->headLength;
        // A count below 1000 takes one table lookup.
        p = record.bytes < 1000 ? PutBelowThousand(p, record.bytes)
                                : PutUnsigned32(p, record.bytes);
        std::memcpy(p, plan->tail, 48);
        p += plan->tailLength;
        WriteFields(*plan, bytes, p, out);
        return;
    }
    if (record.isGroup)
        p = put(p, ",\"kind\":\"group\",\"id\":");
    else
        p = put(p, ",\"kind\":\"message\",\"id\":");
    p = PutInteger(p, record.id);
    p = put(p, ",\"bytes\":");
    p = PutInteger(p, record.bytes);
    p = put(p, ",\"status\":");
    p = PutInteger(p, record.status);
    // A decoded record with another status still lists its fields after the spelled-out keys.
    if (plan) {
        p = put(p, ",\"fields\"");
        WriteFields(*plan, bytes, p, out);
        return;
    }
    *p++ = '}';
    *p++ = '\n';
    out.End(p);
}

void JsonlWriter::WriteFields(const RecordPlan& plan, const unsigned char* bytes, char* p,
                              Output& out)
{
    // Room for every leaf at once: prefixes are copied in blocks.
    out.Ensure(p, plan.maxJson + 64);
    char* list = p;
    p = PutLeaves(p, plan, bytes);
    if (plan.leaves.empty()) {
        p = put(p, ":[]");
    } else {
        // The first prefix's "]," opens the list; the last leaf is closed.
        list[0] = ':';
        list[1] = '[';
        p = put(p, "]]");
    }
    *p++ = '}';
    *p++ = '\n';
    out.End(p);
}

void CsvWriter::Write(const ScannedRecord& record, Output& output)
{
    std::string& out = _line;
    out.clear();
    // A record that did not decode adds nothing, not even a row of blanks.
    if (!record.decoded)
        return;
    // The first decoded record fixes the table: its layout's columns give the header, and a
    // negative column marks a leaf with no cell.
    if (!_table) {
        _table = record.decoded;
        bool first = true;
        for (const LayoutNode& node : _table->nodes()) {
            if (node.column < 0)
                continue;
            if (!first)
                out += ',';
            first = false;
            // Units are looked up only when asked for, by kind, number and path; a field without
            // one keeps its bare name.
            const char* unit = _units ? FieldUnit(record.isGroup, record.id, node.path) : nullptr;
            AppendCsvText(out, unit ? node.path + " (" + unit + ")" : node.path);
        }
        out += '\n';
        // One cell per column, reused for every row.
        _cells.resize(_table->ColumnCount());
    }
    if (record.decoded != _table)
        return; // the other kind under the same number
    // Cleared first, so a column the record does not write comes out empty instead of holding the
    // previous row's value.
    for (std::string& cell : _cells)
        cell.clear();
    record.decoded->forEachLeaf(
        [&](const LayoutNode& node) { AppendCsvValue(_cells[node.column], *node.item); });
    for (size_t i = 0; i < _cells.size(); ++i) {
        if (i)
            out += ',';
        out += _cells[i];
    }
    out += '\n';
    output.Append(out);
}

void DumpStatistics::Count(const ScannedRecord& record)
{
    ++_records;
    // 0 for groups and 1 for messages, so the written counts list groups before messages, each
    // kind by number.
    ++_perNumber[{record.isGroup ? 0 : 1, record.id}];
    // The map sorts with std::greater, so statuses are written from highest to lowest.
    ++_perStatus[record.status];
}

void DumpStatistics::Write(std::string& out) const
{
    out += "records: " + std::to_string(_records) + '\n';
    for (const auto& [key, count] : _perNumber)
        out += std::string(KindText(key.first == 0)) + ' ' + std::to_string(key.second) + ": " +
               std::to_string(count) + '\n';
    for (const auto& [status, count] : _perStatus)
        out += "status " + std::to_string(status) + " (" + StatusText(status) +
               "): " + std::to_string(count) + '\n';
}

IdFilter::IdFilter(const std::vector<unsigned short>& ids)
{
    if (!ids.empty()) {
        // One flag for each of the 65536 possible numbers makes Wants a single lookup; duplicates
        // set the same flag.
        _ids.assign(65536, false);
        for (unsigned short id : ids)
            _ids[id] = true;
    }
}

DumpSink::DumpSink(FormatWriter& writer, Output& output, const std::vector<unsigned short>& ids,
                   DumpStatistics* statistics)
    : _writer(writer), _output(output), _ids(ids), _statistics(statistics)
{
}

bool DumpSink::Wants(bool /*isGroup*/, unsigned short id) const
{
    // Groups and messages are filtered alike: the kind is not used.
    return _ids.Wants(id);
}

bool DumpSink::Record(const ScannedRecord& record)
{
    // Every record handed here is counted, valid or not.
    if (_statistics)
        _statistics->Count(record);
    _writer.Write(record, _output);
    // False once any write has failed.
    return _output.MaybeFlush();
}

bool DumpSink::ReadDone()
{
    // For live input each read's text is handed on at once; otherwise only an earlier failure is
    // reported and text waits for the flush size.
    return _flushEachRead ? _output.Flush() : !_output.Failed();
}

} // namespace zeldump
