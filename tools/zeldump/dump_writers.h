#pragma once

#include "stream_scanner.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeldump {

// Output text gathered in large pieces before it is handed on. Writers put
// their text straight into its buffer through a cursor.
class Output
{
public:
    // Hands a piece on; false when it could not be written.
    using Sink = std::function<bool(std::string_view)>;

    explicit Output(Sink flush);
    ~Output() { Flush(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // A cursor at the end of the text with room for n bytes.
    char* Begin(size_t n)
    {
        if (_capacity - _size < n)
            Grow(n);
        return _data.get() + _size;
    }
    // Makes sure n more bytes fit behind the cursor (which may move).
    void Ensure(char*& cursor, size_t n)
    {
        if (static_cast<size_t>(_data.get() + _capacity - cursor) < n) {
            End(cursor);
            cursor = Begin(n);
        }
    }
    // Takes the text up to the cursor.
    void End(const char* cursor) { _size = static_cast<size_t>(cursor - _data.get()); }

    void Append(std::string_view text);
    // Hands a large piece on as it is, after the text gathered so far.
    bool Write(std::string_view text);
    // False once a piece could not be written; later text is dropped.
    bool MaybeFlush() { return _size >= kFlushSize ? Flush() : !_failed; }
    bool Flush();
    bool Failed() const { return _failed; }

    // The text gathered, for an Output that is a buffer with no sink.
    std::string_view Text() const { return {_data.get(), _size}; }
    void Clear() { _size = 0; }

private:
    static constexpr size_t kFlushSize = 64 * 1024;
    void Grow(size_t n);

    Sink _flush;
    std::unique_ptr<char[]> _data;
    size_t _capacity = 0;
    size_t _size = 0;
    bool _failed = false;
};

// Values as the formats render them.
void AppendCsvValue(std::string& out, const CItem& item);

// Printable ASCII kept, every other byte as \u00XX.
void AppendPrintable(std::string& out, std::string_view text);
const char* StatusText(int status);

class FormatWriter
{
public:
    virtual ~FormatWriter() = default;
    virtual void Write(const ScannedRecord& record, Output& out) = 0;
};

// One block per record: a title line, then "path = value" per field.
class TextWriter : public FormatWriter
{
public:
    void Write(const ScannedRecord& record, Output& out) override;

private:
    std::string _block;
};

// One JSON object per record start.
class JsonlWriter : public FormatWriter
{
public:
    void Write(const ScannedRecord& record, Output& out) override;
    // The line of a record whose fields are written from `plan` (null: no
    // fields) and its bytes at `bytes`.
    static void WriteLine(const ScannedRecord& record, const RecordPlan* plan,
                          const unsigned char* bytes, Output& out);

private:
    // The fields from `plan` at the cursor `p`, and the line's end.
    static void WriteFields(const RecordPlan& plan, const unsigned char* bytes, char* p,
                            Output& out);
};

// A table of one record number: the header row comes with the first valid
// record (its kind then fixes the table's kind), one row per valid record.
class CsvWriter : public FormatWriter
{
public:
    void Write(const ScannedRecord& record, Output& out) override;
    // Header cells name the unit of each field that has one: "Speed (m/s)".
    void SetUnits(bool units) { _units = units; }

private:
    bool _units = false;
    const DecodedRecord* _table = nullptr;
    std::vector<std::string> _cells;
    std::string _line;
};

// Counts per record number and per check result.
class DumpStatistics
{
public:
    void Count(const ScannedRecord& record);
    void Write(std::string& out) const;

private:
    std::uint64_t _records = 0;
    std::map<std::pair<int, unsigned short>, std::uint64_t> _perNumber; // {0 group, 1 message}
    std::map<int, std::uint64_t, std::greater<int>> _perStatus;
};

// The record numbers asked for.
class IdFilter
{
public:
    explicit IdFilter(const std::vector<unsigned short>& ids); // empty: every number
    bool Wants(unsigned short id) const { return _ids.empty() || _ids[id]; }

private:
    std::vector<bool> _ids;
};

// Filters, counts and writes each record.
class DumpSink : public RecordSink
{
public:
    DumpSink(FormatWriter& writer, Output& output, const std::vector<unsigned short>& ids,
             DumpStatistics* statistics);

    bool Wants(bool isGroup, unsigned short id) const override;
    bool Record(const ScannedRecord& record) override;
    bool ReadDone() override;

    // Hands the text on after every read of the input, for a reader
    // watching a live stream.
    void SetFlushEachRead(bool each) { _flushEachRead = each; }

private:
    FormatWriter& _writer;
    Output& _output;
    IdFilter _ids;
    DumpStatistics* _statistics;
    bool _flushEachRead = false;
};

} // namespace zeldump
