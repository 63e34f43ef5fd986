#include "zeldump_cli.h"

#include "dump_writers.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <memory>

namespace zeldump {

namespace {

constexpr int kExitBadInput = 2;

std::string InQuotes(std::string_view text)
{
    std::string out = "'";
    AppendPrintable(out, text);
    return out + "'";
}

// The value of "--name value" or "--name=value"; false when there is none.
bool OptionValue(const std::vector<std::string>& args, size_t& i, std::string_view name,
                 std::string& value, bool& matched)
{
    const std::string& arg = args[i];
    matched = false;
    if (arg == name) {
        matched = true;
        if (i + 1 >= args.size())
            return false;
        value = args[++i];
        return true;
    }
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
        arg[name.size()] == '=') {
        matched = true;
        value = arg.substr(name.size() + 1);
        return true;
    }
    return true;
}

} // namespace

const char* HelpText()
{
    return R"(Usage: zeldump [--format text|jsonl|csv] [--id N]... [--stats] FILE|-

Decodes a stream of ZEL records: a PC log file, a saved .nvm configuration
file, or standard input when FILE is "-". The stream is scanned the way the
viewer receives it: every "$GRP" or "$MSG" start mark found is read and
checked, and valid records of declared numbers are decoded field by field.
Files of any size are read in pieces.

Options:
  --format text   (default) one block per record start: offset, kind,
                  number, record name, length and check result, then one
                  line per field, "path = value" ("N/A" for not-available
                  values, floating-point values with six decimals).
  --format jsonl  one JSON object per line for each record start, in stream
                  order:
                    {"offset":O,"kind":"group"|"message","id":N,"bytes":L,
                     "status":C,"fields":[[PATH,VALUE],...]}
                  O  byte offset of the record's start mark in the input
                  L  byte count + 8, as read from the header
                  C  check result: 0 valid group, 1 valid message,
                     -1 bad start mark, -2 / -3 byte count too large (group /
                     message), -4 / -5 end mark missing, -6 / -7 checksum error
                  "fields" only for valid records of declared numbers: every
                  leaf in tree order except the header and footer items; the
                  group tags ("Time 1", "Time 2", "Distance Tag", "Time Types",
                  "Time 1 Type", "Time 2 Type", "Distance Type") and the
                  message's "Transaction Number" come under their own names,
                  the data below "Group Data" / "Message Data" as the names of
                  the composites down to the leaf joined with "/"; bit ranges
                  are fields of their own; arrays give their used elements.
                  VALUE: integers and bit fields as integers (not-available
                  values raw, e.g. 65535); floating-point values in the
                  shortest form that reads back exactly, NaN and infinities
                  as null; text up to its first zero byte as a string, bytes
                  other than printable ASCII as \u00XX; raw bytes as
                  lowercase hexadecimal.
  --format csv    needs exactly one --id N: a header row of the PATHs of
                  record N at full capacity, then one row per valid record of
                  that number (of the kind met first, group or message).
                  Array elements a record does not use, NaN and infinities
                  are empty cells.
  --id N          only records numbered N (0 to 65535); may be repeated.
  --stats         at the end, the count of the records shown per record
                  number and per check result (on standard error with jsonl
                  and csv, so that the output stays machine-readable).
  --help          this text.

A record cut off by the end of the input reads zeros for its missing bytes
and is reported with the check result that gives (end mark missing). Text
bytes other than printable ASCII are shown as \u00XX in every format.

When the input is a pipe or a terminal, each record is written out as soon
as it has arrived (tail -f LOG | zeldump -).

Exit status: 0 when the input was read to its end; 2 on a bad command line,
a missing, unreadable or directory FILE, a read error or output that cannot
be written (the run stops at the first failed write), with one line on
standard error.
)";
}

std::string ParseArguments(const std::vector<std::string>& args, DumpOptions& options)
{
    bool haveInput = false;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        bool matched = false;
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            if (arg == "--help" || arg == "-h") {
                options.help = true;
                continue;
            }
            if (arg == "--stats") {
                options.stats = true;
                continue;
            }
            if (!OptionValue(args, i, "--format", value, matched))
                return "option --format needs a value: text, jsonl or csv";
            if (matched) {
                if (value == "text")
                    options.format = DumpFormat::Text;
                else if (value == "jsonl")
                    options.format = DumpFormat::Jsonl;
                else if (value == "csv")
                    options.format = DumpFormat::Csv;
                else
                    return "unknown format " + InQuotes(value) + " (text, jsonl or csv)";
                continue;
            }
            if (!OptionValue(args, i, "--id", value, matched))
                return "option --id needs a record number";
            if (matched) {
                unsigned number = 0;
                const auto result =
                    std::from_chars(value.data(), value.data() + value.size(), number);
                if (value.empty() || result.ec != std::errc() ||
                    result.ptr != value.data() + value.size() || number > 65535)
                    return "bad record number " + InQuotes(value) + " (0 to 65535)";
                options.ids.push_back(static_cast<unsigned short>(number));
                continue;
            }
            return "unknown option " + InQuotes(arg) + " (see --help)";
        }
        if (haveInput)
            return "only one input can be given, " + InQuotes(options.input) + " and " +
                   InQuotes(arg);
        options.input = arg;
        haveInput = true;
    }
    if (options.help)
        return {};
    if (!haveInput)
        return "no input given: a FILE or - for standard input (see --help)";
    if (options.format == DumpFormat::Csv && options.ids.size() != 1)
        return "--format csv needs exactly one --id N";
    return {};
}

int RunZeldump(const std::vector<std::string>& args, const DumpIo& io, CatalogueLookup lookup,
               size_t chunkSize)
{
    auto fail = [&](const std::string& text) {
        io.err("zeldump: " + text + "\n");
        return kExitBadInput;
    };

    DumpOptions options;
    if (std::string error = ParseArguments(args, options); !error.empty())
        return fail(error);
    auto CannotWrite = [&] { return fail("cannot write the output"); };
    if (options.help)
        return io.out(HelpText()) ? 0 : CannotWrite();

    std::FILE* file = io.in;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, std::fclose);
    if (options.input != "-") {
        std::error_code ec;
        if (std::filesystem::is_directory(options.input, ec))
            return fail(InQuotes(options.input) + " is a directory");
        file = std::fopen(options.input.c_str(), "rb");
        if (!file)
            return fail("cannot open " + InQuotes(options.input) + ": " + std::strerror(errno));
        opened.reset(file);
    }

    TextWriter text;
    JsonlWriter jsonl;
    CsvWriter csv;
    FormatWriter* writer = &text;
    if (options.format == DumpFormat::Jsonl)
        writer = &jsonl;
    else if (options.format == DumpFormat::Csv)
        writer = &csv;

    DumpStatistics statistics;
    Output output(io.out);
    DumpSink sink(*writer, output, options.ids, options.stats ? &statistics : nullptr);
    StreamScanner scanner(lookup, chunkSize);
    FileSource source(file);
    sink.SetFlushEachRead(source.Live());
    const bool read = scanner.Scan(source, sink);
    if (!output.Flush())
        return CannotWrite();
    if (options.stats) {
        std::string counts;
        statistics.Write(counts);
        bool written = false;
        if (options.format == DumpFormat::Text) {
            output.Append(counts);
            written = output.Flush();
        } else {
            written = io.err(counts);
        }
        if (!written)
            return CannotWrite();
    }
    if (!read)
        return fail("cannot read " + InQuotes(options.input) + ": " + source.Error());
    return 0;
}

} // namespace zeldump
