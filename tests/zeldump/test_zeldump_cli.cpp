// The zeldump program itself: command line, exit codes, standard input and
// files larger than one read.
#include "record_buffers.h"
#include "zeldump_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// A valid group of a number no catalogue declares, `length` bytes long.
std::string Group9000()
{
    // A 44-byte record with the "$GRP" start mark, header bytes, one nonzero payload byte at 20
    // and "$#" as its end; zeldump reports it as group 9000, 44 bytes, status 0.
    unsigned char record[44] = {'$', 'G', 'R', 'P', 0x28, 0x23, 36, 0};
    record[40 - 0] = 0; // checksum placeholder at 40, end mark at 42
    record[42] = '$';
    record[43] = '#';
    record[20] = 0x5A;
    // The string is copied from the array only after Set_checksum, so the returned image includes
    // the checksum computed over it.
    CIcd_id id(record, sizeof record);
    id.Set_checksum();
    return std::string(reinterpret_cast<char*>(record), sizeof record);
}

// zeldump started beside the test, reading a pipe that the test writes.
struct Live_zeldump {
    // Stays -1 until the spawn and becomes -1 again after Wait, so the destructor waits at most
    // once.
    pid_t pid = -1;
    int input = -1;  // the test's end of zeldump's standard input
    int output = -1; // the test's end of its standard output, when not given
    // zeldump's standard error goes to this file, named by the test's process id, so ReadFile can
    // check it after the run.
    std::string errPath;

    // Starts it with standard output to `out`, or to a pipe when -1.
    Live_zeldump(const std::vector<std::string>& arguments, int out = -1)
    {
        // Ignoring SIGPIPE keeps the test alive once zeldump has exited; Write then sees EPIPE and
        // returns false.
        std::signal(SIGPIPE, SIG_IGN); // a write after zeldump ended fails with EPIPE
        int in[2];
        int piped[2] = {-1, -1};
        // Close-on-exec keeps the test's own pipe ends out of zeldump; if zeldump inherited the
        // write end of its input, it would never see end of input.
        EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
        if (out < 0) {
            EXPECT_EQ(pipe2(piped, O_CLOEXEC), 0);
            out = piped[1];
        }
        errPath = testing::TempDir() + std::to_string(getpid()) + "_zeldump_live_err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // dup2 gives zeldump descriptors 0 and 1 without the close-on-exec flag, so they survive
        // the exec while the originals close.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out, 1);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // argv[0] is the program path; the pointers into `arguments` stay valid for the whole
        // posix_spawn call.
        std::vector<char*> argv{const_cast<char*>(ZELDUMP_EXE)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid, ZELDUMP_EXE, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The test keeps only the write end of the input pipe, so closing its input ends zeldump's
        // input.
        close(in[0]);
        input = in[1];
        // Closing the output's write end here lets ReadLine see end of file once zeldump exits;
        // when `out` was passed in, the caller keeps and closes it.
        if (piped[0] >= 0) {
            close(piped[1]);
            output = piped[0];
        }
    }
    ~Live_zeldump()
    {
        // Input is closed first so that zeldump reaches end of input and exits; waiting with it
        // still open could block forever.
        CloseInput();
        if (output >= 0)
            close(output);
        if (pid > 0)
            Wait();
    }

    // Loops over partial writes and retries on EINTR; any other failure, such as EPIPE once
    // zeldump has gone, returns false with the bytes partly written.
    bool Write(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(input, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    void CloseInput()
    {
        if (input >= 0)
            close(input);
        input = -1;
    }
    // The next line of its output; empty when none came within a generous limit.
    std::string ReadLine()
    {
        // Reads one byte at a time so nothing past the newline is taken from the pipe, each byte
        // waiting up to 30 s; a timeout, end of file or error returns empty and drops any partial
        // line, while a returned line keeps its newline.
        std::string line;
        char c = 0;
        while (c != '\n') {
            pollfd ready{output, POLLIN, 0};
            if (poll(&ready, 1, 30000) != 1 || read(output, &c, 1) != 1)
                return {};
            line += c;
        }
        return line;
    }
    int Wait()
    {
        // Retries on EINTR; the result is zeldump's exit code, or -1 when it ended by a signal.
        int raw = 0;
        while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

} // namespace

TEST(ZeldumpProgram, BadCommandLinesAndInputsGiveOneLineAndExitCode2)
{
    const std::string file = Write("zeldump_small", Group9000());
    const std::string dir = testing::TempDir();
    struct Case {
        std::string arguments;
        std::string error;
    };
    // Options take values both as the next word and after =, as --threads=65 shows; a directory
    // gets its own message rather than an open failure, and --diff admits no other option, not
    // even --threads.
    const Case cases[] = {
        {"--bogus " + file, "zeldump: unknown option '--bogus' (see --help)\n"},
        {"", "zeldump: no input given: a FILE or - for standard input (see --help)\n"},
        {dir + "no_such_file",
         "zeldump: cannot open '" + dir + "no_such_file': No such file or directory\n"},
        {dir, "zeldump: '" + dir + "' is a directory\n"},
        {"--format xml " + file, "zeldump: unknown format 'xml' (text, jsonl, csv, kml or gpx)\n"},
        {"--format", "zeldump: option --format needs a value: text, jsonl, csv, kml or gpx\n"},
        {"--id 65536 " + file, "zeldump: bad record number '65536' (0 to 65535)\n"},
        {"--id 3x " + file, "zeldump: bad record number '3x' (0 to 65535)\n"},
        {"--format csv " + file, "zeldump: --format csv needs exactly one --id N\n"},
        {"--format csv --id 1 --id 2 " + file, "zeldump: --format csv needs exactly one --id N\n"},
        {file + " " + file,
         "zeldump: only one input can be given, '" + file + "' and '" + file + "'\n"},
        {"--units " + file, "zeldump: --units needs --format csv\n"},
        {"--every 2 " + file,
         "zeldump: --every, --from, --to, --week and --date need --format kml or gpx\n"},
        {"--format kml --every 0 " + file, "zeldump: bad --every '0' (a whole number from 1)\n"},
        {"--format gpx --from 1e " + file, "zeldump: bad --from '1e' (a time in seconds)\n"},
        {"--format gpx --to", "zeldump: option --to needs a time in seconds\n"},
        {"--format gpx --from 5 --to 4 " + file, "zeldump: --from is after --to\n"},
        {"--format gpx --week 10000 " + file,
         "zeldump: bad --week '10000' (a GPS week number, 0 to 9999)\n"},
        {"--format gpx --date 2026-02-30 " + file,
         "zeldump: bad --date '2026-02-30' (YYYY-MM-DD)\n"},
        {"--format kml --id 1 " + file,
         "zeldump: --format kml and gpx write the track of Group 1: no --id or --stats\n"},
        {"--diff " + file, "zeldump: option --diff needs two files: --diff A B\n"},
        {"--diff " + file + " " + file + " " + file,
         "zeldump: --diff A B takes no other input or option\n"},
        {"--threads 0 " + file, "zeldump: bad --threads '0' (a whole number from 1 to 64)\n"},
        {"--threads=65 " + file, "zeldump: bad --threads '65' (a whole number from 1 to 64)\n"},
        {"--threads -2 " + file, "zeldump: bad --threads '-2' (a whole number from 1 to 64)\n"},
        {"--threads", "zeldump: option --threads needs a number of threads\n"},
        {"--threads 2 --diff " + file + " " + file,
         "zeldump: --diff A B takes no other input or option\n"},
    };
    // Each case must fail before any output: exit 2, exactly one error line on standard error and
    // nothing on standard output.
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
    // Root bypasses permission bits, so the open would succeed and the test could check nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string file = Write("zeldump_locked", Group9000());
    // Mode 0 leaves even the owner without read permission.
    chmod(file.c_str(), 0);
    const Program_run run = Zeldump(file);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "zeldump: cannot open '" + file + "': Permission denied\n");
}

TEST(ZeldumpProgram, HelpDocumentsTheFormats)
{
    // Only the presence of key lines is checked, not the whole text; help goes to standard output
    // with exit 0.
    const Program_run run = Zeldump("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* text :
         {"Usage: zeldump [--format text|jsonl|csv] [--id N]... [--stats] FILE|-",
          R"({"offset":O,"kind":"group"|"message","id":N,"bytes":L,)", "--stats", "Exit status",
          "zeldump --format kml|gpx [--every N]", "zeldump --diff A B", "--units",
          "zeldump --format jsonl [--threads N]"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

TEST(ZeldumpProgram, ReadsStandardInputAndRecordsAcrossReadBoundaries)
{
    // A record across the first 1 MiB read, and a start mark split by the
    // second, each read whole once the next bytes are there.
    const std::string group = Group9000();
    const size_t mebibyte = size_t{1} << 20;
    // The first group starts at 1 MiB - 20 = 1048556, so its 44 bytes run to 1048600, across the 1
    // MiB mark.
    std::string bytes(mebibyte - 20, 'x');
    bytes += group;
    // The '$' filler brings the size to 2 MiB - 2 = 2097150; no '$' is followed by "GRP" until the
    // second group, whose "$G" falls before 2 MiB and "RP" after.
    bytes += std::string(2 * mebibyte - bytes.size() - 2, '$');
    bytes += group;
    // A start mark cut short at the very end must give no line and no error.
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
    // The same bytes through standard input, named by -, must give the same lines.
    const Program_run fromStdin = Zeldump("--format jsonl - <" + file);
    EXPECT_EQ(fromStdin.status, 0);
    EXPECT_EQ(fromStdin.out, expected);
    std::remove(file.c_str());
}

TEST(ZeldumpProgram, AFailedWriteEndsTheRunAtOnceWithExitCode2)
{
    // Records without end: zeldump must stop at its first failed write, not
    // decode on until the input ends, whether one thread writes or several.
    std::string records;
    // Each batch is 44000 bytes, so the loop below feeds at most about 256 MiB.
    for (int i = 0; i < 1000; ++i)
        records += Group9000();
    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(threads);
        // Every write to /dev/full fails, so zeldump's first output write fails.
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        Live_zeldump run({"--format", "jsonl", "--threads", threads, "-"}, full);
        // zeldump holds its own copy as standard output, so the test's copy is no longer needed.
        close(full);
        size_t written = 0;
        const size_t limit = size_t{256} << 20;
        bool ended = false;
        // Write blocks while the input pipe is full and fails only once zeldump has exited and its
        // end is closed; reaching the limit instead means zeldump kept reading after its output
        // failed.
        while (!ended && written < limit) {
            ended = !run.Write(records);
            written += records.size();
        }
        EXPECT_TRUE(ended) << "zeldump still reading after " << written << " bytes";
        run.CloseInput();
        EXPECT_EQ(run.Wait(), 2);
        // The message is checked exactly: one line and nothing else on standard error.
        EXPECT_EQ(ReadFile(run.errPath), "zeldump: cannot write the output\n");
    }
}

TEST(ZeldumpProgram, StatisticsAndHelpToAFailingStreamGiveExitCode2)
{
    const std::string file = Write("zeldump_stats", Group9000());
    // Each writes nothing but the failing part: counts, help or a short text.
    for (const std::string& arguments :
         {"--format jsonl --stats " + file + " >/dev/null 2>/dev/full",
          "--format csv --id 9000 --stats " + file + " >/dev/null 2>/dev/full",
          "--stats " + file + " >/dev/full", std::string("--help >/dev/full")}) {
        SCOPED_TRACE(arguments);
        // Run through the shell so the redirections apply: /dev/full takes whichever stream
        // carries the failing part, standard error for --stats with jsonl or csv, and standard
        // output for the text --stats and for --help.
        const int raw = std::system((std::string(ZELDUMP_EXE) + " " + arguments).c_str());
        EXPECT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 2);
    }
    // With both streams working, the same statistics come out on standard error and the exit is 0.
    const Program_run fine = Zeldump("--format jsonl --stats " + file);
    EXPECT_EQ(fine.status, 0);
    EXPECT_EQ(fine.err, "records: 1\ngroup 9000: 1\nstatus 0 (valid group): 1\n");
}

TEST(ZeldumpProgram, ALivePipeShowsEachRecordAsItArrives)
{
    const std::string group = Group9000();
    // The JSON line zeldump prints for a Group9000 record at `offset`.
    auto line = [](size_t offset) {
        return R"({"offset":)" + std::to_string(offset) +
               R"(,"kind":"group","id":9000,"bytes":44,"status":0})" + "\n";
    };
    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(threads);
        Live_zeldump run({"--format", "jsonl", "--threads", threads, "-"});
        // The pipe stays open: each line must come while zeldump waits for more.
        ASSERT_TRUE(run.Write(group));
        // The record at 0 is 44 bytes long, so after the two junk bytes the next starts at 46, and
        // the one after that at 46 + 44 = 90.
        EXPECT_EQ(run.ReadLine(), line(0));
        ASSERT_TRUE(run.Write("xy" + group));
        EXPECT_EQ(run.ReadLine(), line(46));
        // A record arriving in two pieces is shown once whole.
        ASSERT_TRUE(run.Write(group.substr(0, 10)));
        ASSERT_TRUE(run.Write(group.substr(10)));
        EXPECT_EQ(run.ReadLine(), line(90));
        // Closing input lets zeldump finish; with nothing left to print, its exit closes the
        // output pipe and ReadLine returns empty at end of file.
        run.CloseInput();
        EXPECT_EQ(run.ReadLine(), "");
        EXPECT_EQ(run.Wait(), 0);
    }
}
