#include "zeldump_cli.h"

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv)
{
#ifdef _WIN32
    // Records are bytes: no newline translation on standard input or output.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    zeldump::DumpIo io;
    io.out = [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); };
    io.err = [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); };
    const int status = zeldump::runZeldump(args, io);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("zeldump: cannot write the output\n", stderr);
        return 2;
    }
    return status;
}
