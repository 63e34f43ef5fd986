#pragma once

#include "stream_scanner.h"
#include "track_export.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeldump {

enum class DumpFormat { Text, Jsonl, Csv, Kml, Gpx };

struct DumpOptions {
    DumpFormat format = DumpFormat::Text;
    std::vector<unsigned short> ids;
    bool stats = false;
    bool help = false;
    bool units = false;              // csv: units in the header
    std::optional<unsigned> threads; // jsonl: threads writing the text
    TrackOptions track;              // kml, gpx
    std::vector<std::string> diff;   // --diff A B
    std::string input;               // a path, or "-" for standard input
};

// Reads the command line (without the program name); returns the error text,
// empty when the line is good.
std::string ParseArguments(const std::vector<std::string>& args, DumpOptions& options);

const char* HelpText();

// Where the program writes; each returns false when the text could not be
// written.
struct DumpIo {
    std::function<bool(std::string_view)> out;
    std::function<bool(std::string_view)> err;
    std::FILE* in = stdin;
};

// The whole program: 0 when the input was read to its end, 2 on a bad command
// line, input that cannot be opened or read, or output that cannot be
// written (one line on err). The run stops at the first failed write.
// `batchRecords`: the records handed to a thread at a time (jsonl with
// more than one thread).
int RunZeldump(const std::vector<std::string>& args, const DumpIo& io,
               CatalogueLookup lookup = FindCatalogueEntry,
               size_t chunkSize = StreamScanner::kDefaultChunk, size_t batchRecords = 0);

} // namespace zeldump
