/*
 * Compares the settings messages of two files for zeldump --diff. Each file is scanned by
 * StreamScanner through a sink that wants only settings message numbers and passes each decoded
 * one to a RecordSet. CompareRecordSets then lists the differences, each written as one line. The
 * exit code is 0 for no difference, 1 for some, and 2 when a file cannot be read, holds no
 * settings or the output cannot be written.
 */
#include "config_diff.h"

#include "dump_writers.h"
#include "record_diff.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

namespace zeldump {

namespace {

constexpr int kExitDiffer = 1;
constexpr int kExitError = 2;

// Keeps the last settings message of each number the scan meets.
class SettingsSink : public RecordSink
{
public:
    explicit SettingsSink(RecordSet& set) : _set(set) {}
    bool Wants(bool isGroup, unsigned short id) const override
    {
        // Groups are skipped whatever their number, so only messages are decoded.
        return !isGroup && IsSettingsMessage(id);
    }
    bool Record(const ScannedRecord& record) override
    {
        // A record that did not decode is passed over; returning true keeps the scan going.
        if (record.decoded)
            _set.Keep(record.decoded->Record());
        return true;
    }

private:
    RecordSet& _set;
};

std::string Quoted(const std::string& text)
{
    std::string out = "'";
    AppendPrintable(out, text);
    return out + "'";
}

// Reads a file's settings messages with the decoder's own scan; the error
// text, empty when the file was read.
std::string ReadSettings(const std::string& path, RecordSet& set)
{
    std::error_code ec;
    // Checked before opening, so a directory gets its own message; ec keeps the check from
    // throwing.
    if (std::filesystem::is_directory(path, ec))
        return Quoted(path) + " is a directory";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file)
        return "cannot open " + Quoted(path) + ": " + std::strerror(errno);
    FileSource source(file.get());
    SettingsSink sink(set);
    StreamScanner scanner;
    if (!scanner.Scan(source, sink))
        return "cannot read " + Quoted(path) + ": " + source.Error();
    // A file read without error but with no settings message is an error too, so an empty file
    // also gives exit code 2.
    if (set.Empty())
        return Quoted(path) + " holds no settings message";
    return {};
}

} // namespace

int RunConfigDiff(const std::string& first, const std::string& second, const DumpIo& io)
{
    RecordSet a;
    RecordSet b;
    // The first file that fails stops the run before anything is compared.
    for (auto [path, set] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
        if (const std::string error = ReadSettings(*path, *set); !error.empty()) {
            io.err("zeldump: " + error + "\n");
            return kExitError;
        }
    }
    const std::vector<RecordDifference> differences = CompareRecordSets(a, b);
    // "Message 20: Time 1 Type: 1 -> 2", or "Message 61: only in A".
    std::string text;
    for (const RecordDifference& d : differences) {
        AppendPrintable(text, d.record);
        text += ": ";
        // An empty path marks a record held by only one side; inFirst says which.
        if (d.path.empty()) {
            text += d.inFirst ? "only in A\n" : "only in B\n";
            continue;
        }
        AppendPrintable(text, d.path);
        text += ": ";
        if (d.inFirst)
            AppendPrintable(text, d.first);
        else
            text += "(none)";
        text += " -> ";
        if (d.inSecond)
            AppendPrintable(text, d.second);
        else
            text += "(none)";
        text += '\n';
    }
    // Nothing is written when the sets match; a failed write gives 2 even when differences were
    // found.
    if (!text.empty() && !io.out(text)) {
        io.err("zeldump: cannot write the output\n");
        return kExitError;
    }
    return differences.empty() ? 0 : kExitDiffer;
}

} // namespace zeldump
