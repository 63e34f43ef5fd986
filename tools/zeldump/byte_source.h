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
    // Reads up to n bytes; fewer only at the end of the input or on an error.
    virtual size_t read(unsigned char* destination, size_t n) = 0;
    // The text of a read error, empty when there was none.
    virtual std::string error() const { return {}; }
};

// An open file or standard input; the caller keeps the file open and closes it.
class FileSource : public ByteSource
{
public:
    explicit FileSource(std::FILE* file) : _file(file) {}
    size_t read(unsigned char* destination, size_t n) override;
    std::string error() const override { return _error; }

private:
    std::FILE* _file;
    std::string _error;
};

// Bytes already in memory (benchmarks, fuzzing, tests).
class MemorySource : public ByteSource
{
public:
    explicit MemorySource(std::span<const unsigned char> bytes) : _bytes(bytes) {}
    size_t read(unsigned char* destination, size_t n) override;

private:
    std::span<const unsigned char> _bytes;
    size_t _position = 0;
};

} // namespace zeldump
