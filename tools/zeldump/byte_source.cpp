#include "byte_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zeldump {

size_t FileSource::read(unsigned char* destination, size_t n)
{
    if (!_error.empty())
        return 0;
    const size_t got = std::fread(destination, 1, n, _file);
    if (got < n && std::ferror(_file))
        _error = errno ? std::strerror(errno) : "read error";
    return got;
}

size_t MemorySource::read(unsigned char* destination, size_t n)
{
    const size_t count = std::min(n, _bytes.size() - _position);
    if (count)
        std::memcpy(destination, _bytes.data() + _position, count);
    _position += count;
    return count;
}

} // namespace zeldump
