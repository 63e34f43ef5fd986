#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>

namespace zeldump {

// Where the decoder's bytes come from. Files of any size are read in chunks,
// never loaded whole.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Reads up to n bytes, fewer when no more is there yet (a pipe being
    // written); 0 only at the end of the input or on an error.
    virtual size_t Read(unsigned char* destination, size_t n) = 0;
    // The text of a read error, empty when there was none.
    virtual std::string Error() const { return {}; }
    // Whether bytes arrive as something else writes them (a pipe or a
    // terminal), so that each record is worth showing as soon as it is read.
    virtual bool Live() const { return false; }
};

// An open file or standard input; the caller keeps the file open and closes it.
// It is read beside the C library's buffer, which must be empty.
class FileSource : public ByteSource
{
public:
    explicit FileSource(std::FILE* file);
    size_t Read(unsigned char* destination, size_t n) override;
    std::string Error() const override { return _error; }
    bool Live() const override { return _live; }

private:
    int _fd;
    bool _live = false;
    std::string _error;
};

// Bytes already in memory (benchmarks, fuzzing, tests).
class MemorySource : public ByteSource
{
public:
    explicit MemorySource(std::span<const unsigned char> bytes) : _bytes(bytes) {}
    size_t Read(unsigned char* destination, size_t n) override;

private:
    std::span<const unsigned char> _bytes;
    size_t _position = 0;
};

} // namespace zeldump
