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
    // Every piece is pushed out at once: the decoder gathers its text in large
    // pieces itself, and a failed write must stop it before it reads more.
    auto writer = [](std::FILE* stream) {
        return [stream](std::string_view text) {
            return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
                   std::fflush(stream) == 0;
        };
    };
    zeldump::DumpIo io;
    io.out = writer(stdout);
    io.err = writer(stderr);
    return zeldump::RunZeldump(args, io);
}
