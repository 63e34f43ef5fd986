/*
 * Reads the decoder's bytes from an open C stream's descriptor or from a span in memory.
 * FileSource reads the descriptor directly, retries a read cut short by a signal, and keeps the
 * first error's text, after which every Read returns 0. At construction it asks fstat whether the
 * input is a pipe, character device or socket, and so live. MemorySource copies from its span and
 * moves a position forward until nothing is left.
 */
#include "byte_source.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zeldump {

namespace {

long long ReadSome(int fd, unsigned char* destination, size_t n)
{
    // Capped at INT_MAX so the count fits the Windows call's types; a shorter read is allowed by
    // Read's contract.
    const size_t count = std::min<size_t>(n, INT_MAX);
#ifdef _WIN32
    return _read(fd, destination, static_cast<unsigned>(count));
#else
    return ::read(fd, destination, count);
#endif
}

} // namespace

FileSource::FileSource(std::FILE* file) : _fd(fileno(file))
{
    struct stat status {
    };
    if (fstat(_fd, &status) == 0) {
        const auto type = status.st_mode & S_IFMT;
        _live = type == S_IFIFO || type == S_IFCHR;
#ifdef S_IFSOCK
        _live = _live || type == S_IFSOCK;
#endif
    }
}

size_t FileSource::Read(unsigned char* destination, size_t n)
{
    if (!_error.empty() || n == 0)
        return 0;
    // What is there now, not a full chunk: a pipe written record by record
    // must not wait for a megabyte.
    while (true) {
        const long long got = ReadSome(_fd, destination, n);
        if (got >= 0)
            return static_cast<size_t>(got);
        if (errno != EINTR) {
            _error = std::strerror(errno);
            return 0;
        }
    }
}

size_t MemorySource::Read(unsigned char* destination, size_t n)
{
    const size_t count = std::min(n, _bytes.size() - _position);
    if (count)
        std::memcpy(destination, _bytes.data() + _position, count);
    _position += count;
    return count;
}

} // namespace zeldump
