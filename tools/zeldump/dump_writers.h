#pragma once

#include "stream_scanner.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeldump {

// Output text gathered in large pieces before it is handed on.
class Output
{
public:
    using Flush = std::function<void(std::string_view)>;

    explicit Output(Flush flush) : _flush(std::move(flush)) { _text.reserve(kFlushSize + 4096); }
    ~Output() { flush(); }

    std::string& text() { return _text; }
    void maybeFlush()
    {
        if (_text.size() >= kFlushSize)
            flush();
    }
    void flush()
    {
        if (!_text.empty() && _flush)
            _flush(_text);
        _text.clear();
    }

private:
    static constexpr size_t kFlushSize = 64 * 1024;
    Flush _flush;
    std::string _text;
};

// Values as the formats render them.
void appendJsonValue(std::string& out, const CItem& item);
void appendCsvValue(std::string& out, const CItem& item);
// Printable ASCII kept, every other byte as \u00XX.
void appendPrintable(std::string& out, std::string_view text);
const char* statusText(int status);

class FormatWriter
{
public:
    virtual ~FormatWriter() = default;
    virtual void write(const ScannedRecord& record, std::string& out) = 0;
};

// One block per record: a title line, then "path = value" per field.
class TextWriter : public FormatWriter
{
public:
    void write(const ScannedRecord& record, std::string& out) override;
};

// One JSON object per record start.
class JsonlWriter : public FormatWriter
{
public:
    void write(const ScannedRecord& record, std::string& out) override;
};

// A table of one record number: the header row comes with the first valid
// record (its kind then fixes the table's kind), one row per valid record.
class CsvWriter : public FormatWriter
{
public:
    void write(const ScannedRecord& record, std::string& out) override;

private:
    const DecodedRecord* _table = nullptr;
    std::vector<std::string> _cells;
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
    void record(const ScannedRecord& record) override;

private:
    FormatWriter& _writer;
    Output& _output;
    std::vector<bool> _ids; // empty: every number
    DumpStatistics* _statistics;
};

} // namespace zeldump
