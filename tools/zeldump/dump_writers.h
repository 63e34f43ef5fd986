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
    using Flush = std::function<bool(std::string_view)>;

    explicit Output(Flush flush);
    ~Output() { flush(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // A cursor at the end of the text with room for n bytes.
    char* begin(size_t n)
    {
        if (_capacity - _size < n)
            grow(n);
        return _data.get() + _size;
    }
    // Makes sure n more bytes fit behind the cursor (which may move).
    void ensure(char*& cursor, size_t n)
    {
        if (static_cast<size_t>(_data.get() + _capacity - cursor) < n) {
            end(cursor);
            cursor = begin(n);
        }
    }
    // Takes the text up to the cursor.
    void end(const char* cursor) { _size = static_cast<size_t>(cursor - _data.get()); }

    void append(std::string_view text);
    // False once a piece could not be written; later text is dropped.
    bool maybeFlush() { return _size >= kFlushSize ? flush() : !_failed; }
    bool flush();
    bool failed() const { return _failed; }

private:
    static constexpr size_t kFlushSize = 64 * 1024;
    void grow(size_t n);

    Flush _flush;
    std::unique_ptr<char[]> _data;
    size_t _capacity = 0;
    size_t _size = 0;
    bool _failed = false;
};

// Values as the formats render them.
void appendCsvValue(std::string& out, const CItem& item);

// Printable ASCII kept, every other byte as \u00XX.
void appendPrintable(std::string& out, std::string_view text);
const char* statusText(int status);

class FormatWriter
{
public:
    virtual ~FormatWriter() = default;
    virtual void write(const ScannedRecord& record, Output& out) = 0;
};

// One block per record: a title line, then "path = value" per field.
class TextWriter : public FormatWriter
{
public:
    void write(const ScannedRecord& record, Output& out) override;

private:
    std::string _block;
};

// One JSON object per record start.
class JsonlWriter : public FormatWriter
{
public:
    void write(const ScannedRecord& record, Output& out) override;
};

// A table of one record number: the header row comes with the first valid
// record (its kind then fixes the table's kind), one row per valid record.
class CsvWriter : public FormatWriter
{
public:
    void write(const ScannedRecord& record, Output& out) override;

private:
    const DecodedRecord* _table = nullptr;
    std::vector<std::string> _cells;
    std::string _line;
};

// Counts per record number and per check result.
class DumpStatistics
{
public:
    void count(const ScannedRecord& record);
    void write(std::string& out) const;

private:
    std::uint64_t _records = 0;
    std::map<std::pair<int, unsigned short>, std::uint64_t> _perNumber; // {0 group, 1 message}
    std::map<int, std::uint64_t, std::greater<int>> _perStatus;
};

// Filters, counts and writes each record.
class DumpSink : public RecordSink
{
public:
    DumpSink(FormatWriter& writer, Output& output, const std::vector<unsigned short>& ids,
             DumpStatistics* statistics);

    bool wants(bool isGroup, unsigned short id) const override;
    bool record(const ScannedRecord& record) override;
    bool readDone() override;

    // Hands the text on after every read of the input, for a reader
    // watching a live stream.
    void setFlushEachRead(bool each) { _flushEachRead = each; }

private:
    FormatWriter& _writer;
    Output& _output;
    std::vector<bool> _ids; // empty: every number
    DumpStatistics* _statistics;
    bool _flushEachRead = false;
};

} // namespace zeldump
