// The zeldump program itself: command line, exit codes, standard input and
// files larger than one read.
#include "record_buffers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

struct Program_run {
    int status;
    std::string out;
    std::string err;
};

std::string Read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs zeldump through the shell with the arguments as written.
Program_run Zeldump(const std::string& arguments)
{
    // Each test runs in a process of its own, possibly beside the others.
    const std::string dir = testing::TempDir() + std::to_string(getpid()) + "_";
    const std::string command = std::string(ZELDUMP_EXE) + " " + arguments + " >" + dir +
                                "zeldump_out 2>" + dir + "zeldump_err";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read_file(dir + "zeldump_out"),
            Read_file(dir + "zeldump_err")};
}

// A valid group of a number no catalogue declares, `length` bytes long.
std::string Group_9000()
{
    unsigned char record[44] = {'$', 'G', 'R', 'P', 0x28, 0x23, 36, 0};
    record[40 - 0] = 0; // checksum placeholder at 40, end mark at 42
    record[42] = '$';
    record[43] = '#';
    record[20] = 0x5A;
    CIcd_id id(record, sizeof record);
    id.Set_checksum();
    return std::string(reinterpret_cast<char*>(record), sizeof record);
}

std::string Write(const std::string& name, const std::string& bytes)
{
    const std::string path = testing::TempDir() + std::to_string(getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

TEST(ZeldumpProgram, BadCommandLinesAndInputsGiveOneLineAndExitCode2)
{
    const std::string file = Write("zeldump_small", Group_9000());
    const std::string dir = testing::TempDir();
    struct Case {
        std::string arguments;
        std::string error;
    };
    const Case cases[] = {
        {"--bogus " + file, "zeldump: unknown option '--bogus' (see --help)\n"},
        {"", "zeldump: no input given: a FILE or - for standard input (see --help)\n"},
        {dir + "no_such_file",
         "zeldump: cannot open '" + dir + "no_such_file': No such file or directory\n"},
        {dir, "zeldump: '" + dir + "' is a directory\n"},
        {"--format xml " + file, "zeldump: unknown format 'xml' (text, jsonl or csv)\n"},
        {"--format", "zeldump: option --format needs a value: text, jsonl or csv\n"},
        {"--id 65536 " + file, "zeldump: bad record number '65536' (0 to 65535)\n"},
        {"--id 3x " + file, "zeldump: bad record number '3x' (0 to 65535)\n"},
        {"--format csv " + file, "zeldump: --format csv needs exactly one --id N\n"},
        {"--format csv --id 1 --id 2 " + file, "zeldump: --format csv needs exactly one --id N\n"},
        {file + " " + file,
         "zeldump: only one input can be given, '" + file + "' and '" + file + "'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Program_run run = Zeldump(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(run.out, "");
    }
}

TEST(ZeldumpProgram, UnreadableFileIsRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string file = Write("zeldump_locked", Group_9000());
    chmod(file.c_str(), 0);
    const Program_run run = Zeldump(file);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "zeldump: cannot open '" + file + "': Permission denied\n");
}

TEST(ZeldumpProgram, HelpDocumentsTheFormats)
{
    const Program_run run = Zeldump("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* text :
         {"Usage: zeldump [--format text|jsonl|csv] [--id N]... [--stats] FILE|-",
          R"({"offset":O,"kind":"group"|"message","id":N,"bytes":L,)", "--stats", "Exit status"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

TEST(ZeldumpProgram, ReadsStandardInputAndRecordsAcrossReadBoundaries)
{
    // A record across the first 1 MiB read, and a start mark split by the
    // second, each read whole once the next bytes are there.
    const std::string group = Group_9000();
    const size_t mebibyte = size_t{1} << 20;
    std::string bytes(mebibyte - 20, 'x');
    bytes += group;
    bytes += std::string(2 * mebibyte - bytes.size() - 2, '$');
    bytes += group;
    bytes += "$GR"; // cut off by the end
    const std::string file = Write("zeldump_large", bytes);
    const std::string expected =
        R"({"offset":1048556,"kind":"group","id":9000,"bytes":44,"status":0})"
        "\n"
        R"({"offset":2097150,"kind":"group","id":9000,"bytes":44,"status":0})"
        "\n";

    const Program_run fromFile = Zeldump("--format jsonl " + file);
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_EQ(fromFile.out, expected);
    const Program_run fromStdin = Zeldump("--format jsonl - <" + file);
    EXPECT_EQ(fromStdin.status, 0);
    EXPECT_EQ(fromStdin.out, expected);
    std::remove(file.c_str());
}
