/*
 * Turns the command line into DumpOptions and runs the chosen mode: the help text, a settings
 * comparison, a track export or a record dump. ParseArguments walks the arguments once, filling
 * the options and noting whether any track option appeared, then rejects combinations the modes
 * cannot use. RunZeldump calls it first and only then opens the input, which a unique_ptr closes
 * on every return when it is not standard input. A dump goes through a StreamScanner into one
 * sink: a TrackSink, a ParallelJsonlSink or a DumpSink over the chosen writer. Every failure this
 * code detects itself returns kExitBadInput with one line on err.
 */
#include "zeldump_cli.h"

#include "config_diff.h"
#include "dump_writers.h"
#include "parallel_jsonl.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

namespace zeldump {

namespace {

// Exit status for a bad command line, input that cannot be opened or read, or output that cannot
// be written; success is 0.
constexpr int kExitBadInput = 2;

// Wraps user-given text in single quotes for error messages, passing it through AppendPrintable so
// the bytes are written the way that function renders them.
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
    // matched tells the caller whether this argument is the option named; the return value is
    // false only for the bare name with nothing after it, such as "--every" as the last argument.
    matched = false;
    if (arg == name) {
        matched = true;
        if (i + 1 >= args.size())
            return false;
        // The separate form consumes the next argument and advances the caller's index so the loop
        // skips it, even when that argument itself starts with '-'.
        value = args[++i];
        return true;
    }
    // The joined form needs '=' right after the name, so "--everything" does not match "--every";
    // "--every=" matches with an empty value, which the value parsers then reject.
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
        arg[name.size()] == '=') {
        matched = true;
        value = arg.substr(name.size() + 1);
        return true;
    }
    // Not this option: true with matched false, so the caller goes on to the next option name.
    return true;
}

// A whole number from `least` to `most`; nothing when the text is not one.
std::optional<unsigned> WholeNumber(const std::string& text, unsigned least, unsigned most)
{
    unsigned number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars takes no sign, space or prefix, and the whole text must be used: "12x" stops
    // early and "99999999999" sets result_out_of_range, so both are rejected, as are numbers
    // outside least to most.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        number < least || number > most)
        return std::nullopt;
    return number;
}

std::optional<double> Seconds(const std::string& text)
{
    double seconds = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Accepts decimal and exponent forms such as "3.5" or "1e3" (1000); from_chars also reads
    // "inf" and "nan", which the finiteness check turns away so the bounds stay comparable.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(seconds))
        return std::nullopt;
    return seconds;
}

bool IsTrack(DumpFormat format)
{
    // Kml and Gpx share the TrackSink path and the track-only options.
    return format == DumpFormat::Kml || format == DumpFormat::Gpx;
}

} // namespace

const char* HelpText()
{
    // A raw string literal, so the pointer stays valid for the whole run and the text needs no
    // escaping.
    return R"help(Usage: zeldump [--format text|jsonl|csv] [--id N]... [--stats] FILE|-
       zeldump --format jsonl [--threads N] [--id N]... [--stats] FILE|-
       zeldump --format csv --id N [--units] FILE|-
       zeldump --format kml|gpx [--every N] [--from S] [--to S]
               [--week W] [--date YYYY-MM-DD] FILE|-
       zeldump --diff A B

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
  --units         with csv: each header cell of a field with a unit names
                  it, "Position/Latitude Component (deg)"; units are known
                  for Group 1 and for every group's time and distance tags.
  --format kml    the vehicle's track from Group 1 as a KML 2.2 document:
                  one placemark with a line of longitude, latitude and
                  altitude (a single point as a point), stamped with the
                  first point's time when it is known (see --week, --date).
  --format gpx    the same track as GPX 1.1: a track segment of points with
                  latitude, longitude, elevation and time (when known);
                  speed (m/s), course over ground and heading (degrees) in
                  each point's extensions, namespace urn:zel:track:1.
                  Points without latitude or longitude are left out.
  --every N       keep the first point and then every N-th (kml, gpx).
  --from S, --to S  only the points whose "Time 1" lies in these bounds,
                  in seconds as the group carries it (kml, gpx).
  --week W        the GPS week of the first point: GPS time tags (seconds
                  of the week) become calendar times, less the 18 leap
                  seconds GPS time has run ahead of UTC since 2017.
  --date D        the UTC date (YYYY-MM-DD) from whose midnight the first
                  point's UTC time tag counts.
                  Without them, and for ZEL or user time, no time is
                  written: the group carries no week or date of its own.
                  A tag that falls back by more than half its period
                  starts the next week or day.
  --diff A B      compares the settings messages held by two files (.nvm
                  configuration files or logs, the last message of each
                  number counting) and prints one line per difference:
                    RECORD: PATH: VALUE IN A -> VALUE IN B
                    RECORD: only in A   (or B)
                  "(none)" for a field one side lacks (different counts).
                  Exit status 0 when equal, 1 when they differ, 2 when a
                  file cannot be read or holds no settings message.
  --id N          only records numbered N (0 to 65535); may be repeated.
  --stats         at the end, the count of the records shown per record
                  number and per check result (on standard error with jsonl
                  and csv, so that the output stays machine-readable).
  --threads N     with jsonl: N threads (1 to 64) write the JSON text while
                  the input is scanned, the lines still in stream order and
                  the output the same; 1 writes it on the scanning thread.
                  Default: one per processor core (at most 16). The other
                  formats are written by one thread.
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
)help";
}

std::string ParseArguments(const std::vector<std::string>& args, DumpOptions& options)
{
    // haveInput catches a second positional argument; trackOption records that a track option
    // appeared at all, since the TrackOptions defaults (every = 1, nothing else set) cannot show
    // it afterwards.
    bool haveInput = false;
    bool optionsEnded = false;
    bool trackOption = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        bool matched = false;
        // A lone "-" is not an option but the standard-input marker, and after "--" every argument
        // counts as the input, so a file named "-x" can be given as "-- -x".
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
            if (arg == "--units") {
                options.units = true;
                continue;
            }
            if (arg == "--diff") {
                // Both file names are taken verbatim from the next two arguments, so they may
                // start with '-'; i + 2 must still be an index, so "--diff A" alone is an error.
                if (i + 2 >= args.size())
                    return "option --diff needs two files: --diff A B";
                options.diff = {args[i + 1], args[i + 2]};
                i += 2;
                continue;
            }
            // Each value option is tried in turn: false means the name matched with nothing after
            // it, and matched says whether this argument is handled here or falls through to the
            // next option.
            if (!OptionValue(args, i, "--format", value, matched))
                return "option --format needs a value: text, jsonl, csv, kml or gpx";
            if (matched) {
                if (value == "text")
                    options.format = DumpFormat::Text;
                else if (value == "jsonl")
                    options.format = DumpFormat::Jsonl;
                else if (value == "csv")
                    options.format = DumpFormat::Csv;
                else if (value == "kml")
                    options.format = DumpFormat::Kml;
                else if (value == "gpx")
                    options.format = DumpFormat::Gpx;
                else
                    return "unknown format " + InQuotes(value) + " (text, jsonl, csv, kml or gpx)";
                continue;
            }
            if (!OptionValue(args, i, "--every", value, matched))
                return "option --every needs a number";
            if (matched) {
                // The upper bound is the largest 32-bit unsigned value, so "--every 0" and
                // negative or overflowing counts are all rejected.
                const auto every = WholeNumber(value, 1, 4294967295u);
                if (!every)
                    return "bad --every " + InQuotes(value) + " (a whole number from 1)";
                options.track.every = *every;
                trackOption = true;
                continue;
            }
            // --from and --to share one parse: each pair holds the option name and the
            // TrackOptions field it fills, and break leaves matched true for the check below; when
            // neither matches, the last call has left matched false.
            for (auto [name, bound] :
                 {std::pair{"--from", &options.track.from}, std::pair{"--to", &options.track.to}}) {
                if (!OptionValue(args, i, name, value, matched))
                    return std::string("option ") + name + " needs a time in seconds";
                if (matched) {
                    *bound = Seconds(value);
                    if (!*bound)
                        return std::string("bad ") + name + " " + InQuotes(value) +
                               " (a time in seconds)";
                    break;
                }
            }
            if (matched) {
                trackOption = true;
                continue;
            }
            if (!OptionValue(args, i, "--week", value, matched))
                return "option --week needs a GPS week number";
            if (matched) {
                // Week numbers 0 to 9999 are accepted; a repeated --week overwrites the earlier
                // one, as the other single-valued options do.
                options.track.week = WholeNumber(value, 0, 9999);
                if (!options.track.week)
                    return "bad --week " + InQuotes(value) + " (a GPS week number, 0 to 9999)";
                trackOption = true;
                continue;
            }
            if (!OptionValue(args, i, "--date", value, matched))
                return "option --date needs a date, YYYY-MM-DD";
            if (matched) {
                // ParseDate gives days since 1970-01-01, so --date 1970-01-02 stores 1.
                options.track.day = ParseDate(value);
                if (!options.track.day)
                    return "bad --date " + InQuotes(value) + " (YYYY-MM-DD)";
                trackOption = true;
                continue;
            }
            if (!OptionValue(args, i, "--threads", value, matched))
                return "option --threads needs a number of threads";
            if (matched) {
                // threads stays empty unless given; RunZeldump then uses DefaultThreads(), and the
                // --diff check treats it as no option.
                options.threads = WholeNumber(value, 1, kMaxThreads);
                if (!options.threads)
                    return "bad --threads " + InQuotes(value) + " (a whole number from 1 to " +
                           std::to_string(kMaxThreads) + ")";
                continue;
            }
            if (!OptionValue(args, i, "--id", value, matched))
                return "option --id needs a record number";
            if (matched) {
                unsigned number = 0;
                const auto result =
                    std::from_chars(value.data(), value.data() + value.size(), number);
                // Parsed like WholeNumber but bounded by 65535, the width of the unsigned short
                // stored; each repeat adds another number, duplicates included.
                if (value.empty() || result.ec != std::errc() ||
                    result.ptr != value.data() + value.size() || number > 65535)
                    return "bad record number " + InQuotes(value) + " (0 to 65535)";
                options.ids.push_back(static_cast<unsigned short>(number));
                continue;
            }
            return "unknown option " + InQuotes(arg) + " (see --help)";
        }
        // Any argument that is not an option is the input, so a second one is an error that names
        // both.
        if (haveInput)
            return "only one input can be given, " + InQuotes(options.input) + " and " +
                   InQuotes(arg);
        options.input = arg;
        haveInput = true;
    }
    // With --help the combination checks below are skipped; errors found in the loop, such as an
    // unknown option, still win over help.
    if (options.help)
        return {};
    if (!options.diff.empty()) {
        // threads is tested for presence, and format only against its default Text, so an explicit
        // "--format text" passes here.
        if (haveInput || !options.ids.empty() || options.stats || options.units || trackOption ||
            options.threads || options.format != DumpFormat::Text)
            return "--diff A B takes no other input or option";
        return {};
    }
    if (!haveInput)
        return "no input given: a FILE or - for standard input (see --help)";
    // The checks below run in order, so only the first broken rule is reported.
    if (options.format == DumpFormat::Csv && options.ids.size() != 1)
        return "--format csv needs exactly one --id N";
    if (options.units && options.format != DumpFormat::Csv)
        return "--units needs --format csv";
    if (trackOption && !IsTrack(options.format))
        return "--every, --from, --to, --week and --date need --format kml or gpx";
    // A track is always Group 1, so --id filters and per-number statistics have no part in it.
    if (IsTrack(options.format) && (!options.ids.empty() || options.stats))
        return "--format kml and gpx write the track of Group 1: no --id or --stats";
    // Equal bounds are allowed: --from 5 --to 5 keeps only points whose Time 1 is exactly 5.
    if (options.track.from && options.track.to && *options.track.from > *options.track.to)
        return "--from is after --to";
    return {};
}

int RunZeldump(const std::vector<std::string>& args, const DumpIo& io, CatalogueLookup lookup,
               size_t chunkSize, size_t batchRecords)
{
    // Prefixes the program name, ends the line and gives the status, so each error return below is
    // a single call.
    auto fail = [&](const std::string& text) {
        io.err("zeldump: " + text + "\n");
        return kExitBadInput;
    };

    DumpOptions options;
    if (std::string error = ParseArguments(args, options); !error.empty())
        return fail(error);
    auto CannotWrite = [&] { return fail("cannot write the output"); };
    // Help goes to out, not err; only a failed write turns it into status 2.
    if (options.help)
        return io.out(HelpText()) ? 0 : CannotWrite();
    if (!options.diff.empty())
        return RunConfigDiff(options.diff[0], options.diff[1], io);

    std::FILE* file = io.in;
    // Holds only a file opened here, so standard input is never closed; fclose runs on every
    // return below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, std::fclose);
    if (options.input != "-") {
        std::error_code ec;
        // The error_code form does not throw: a missing path gives false here and then fails at
        // fopen with errno's text.
        if (std::filesystem::is_directory(options.input, ec))
            return fail(InQuotes(options.input) + " is a directory");
        // Binary mode, so the stream's bytes reach the scanner unchanged on platforms that
        // translate line ends.
        file = std::fopen(options.input.c_str(), "rb");
        if (!file)
            return fail("cannot open " + InQuotes(options.input) + ": " + std::strerror(errno));
        opened.reset(file);
    }

    // Tracks bypass the writers, statistics and threads: the TrackSink takes Group 1 records
    // straight from the scanner.
    if (IsTrack(options.format)) {
        Output output(io.out);
        TrackSink track(options.format == DumpFormat::Kml ? TrackFormat::Kml : TrackFormat::Gpx,
                        options.track, output);
        StreamScanner scanner(lookup, chunkSize);
        FileSource source(file);
        const bool read = scanner.Scan(source, track);
        // Finish runs even after a read error so the document gets its end; a failed write is
        // reported before a failed read.
        if (!track.Finish())
            return CannotWrite();
        if (!read)
            return fail("cannot read " + InQuotes(options.input) + ": " + source.Error());
        return 0;
    }

    TextWriter text;
    JsonlWriter jsonl;
    CsvWriter csv;
    csv.SetUnits(options.units);
    // All three writers are built and the pointer picks one, so the sink below works with any
    // format through FormatWriter.
    FormatWriter* writer = &text;
    if (options.format == DumpFormat::Jsonl)
        writer = &jsonl;
    else if (options.format == DumpFormat::Csv)
        writer = &csv;

    DumpStatistics statistics;
    // A null pointer tells the sinks not to count.
    DumpStatistics* counting = options.stats ? &statistics : nullptr;
    Output output(io.out);
    StreamScanner scanner(lookup, chunkSize);
    FileSource source(file);
    bool read = false;
    const unsigned threads = options.threads.value_or(DefaultThreads());
    // One thread, given or by default, writes jsonl on the scanning thread through DumpSink, the
    // same path as text and csv.
    if (options.format == DumpFormat::Jsonl && threads > 1) {
        ParallelJsonlSink sink(output, options.ids, counting, threads,
                               batchRecords ? batchRecords
                                            : ParallelJsonlSink::kDefaultBatchRecords);
        // With a pipe or terminal each read is flushed, so records appear as they arrive.
        sink.SetFlushEachRead(source.Live());
        read = scanner.Scan(source, sink);
        sink.Finish();
    } else {
        DumpSink sink(*writer, output, options.ids, counting);
        sink.SetFlushEachRead(source.Live());
        read = scanner.Scan(source, sink);
    }
    // The dump is flushed before the statistics, so a write failure returns status 2 and the
    // counts are not attempted.
    if (!output.Flush())
        return CannotWrite();
    if (options.stats) {
        std::string counts;
        statistics.Write(counts);
        bool written = false;
        // In text mode the counts follow the dump on out; with jsonl and csv they go to err so
        // that out stays machine-readable.
        if (options.format == DumpFormat::Text) {
            output.Append(counts);
            written = output.Flush();
        } else {
            written = io.err(counts);
        }
        if (!written)
            return CannotWrite();
    }
    // A read error is reported only after what was read has been written and counted, so the
    // partial dump is kept.
    if (!read)
        return fail("cannot read " + InQuotes(options.input) + ": " + source.Error());
    return 0;
}

} // namespace zeldump
