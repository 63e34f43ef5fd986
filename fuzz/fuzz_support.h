// What the fuzz targets share: records made to pass their checks, inputs cut
// into pieces of sizes the input chooses, a Qt application for the targets
// that need one, and a check that aborts (so that the fuzzer reports it).
#pragma once

#include "icd_base.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz {

// A broken promise of the code under test: the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);    \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Gives every start mark whose byte count fits the bytes its end mark and
// checksum, so that records of any content (and any counts) pass their check.
inline void RepairRecords(std::vector<unsigned char>& bytes)
{
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        unsigned char* p = bytes.data() + at;
        if (std::memcmp(p, "$GRP", 4) != 0 && std::memcmp(p, "$MSG", 4) != 0) {
            ++at;
            continue;
        }
        const unsigned byteCount = p[6] | (p[7] << 8);
        if (byteCount < 4 || byteCount % 4 != 0 || at + 8 + byteCount > bytes.size()) {
            ++at;
            continue;
        }
        p[byteCount + 6] = '$';
        p[byteCount + 7] = '#';
        p[byteCount + 4] = 0;
        p[byteCount + 5] = 0;
        const unsigned short checksum = IcdChecksum(p, byteCount + 8);
        p[byteCount + 4] = static_cast<unsigned char>(checksum);
        p[byteCount + 5] = static_cast<unsigned char>(checksum >> 8);
        at += 8 + byteCount;
    }
}

// The bytes of an input after its `skip` control bytes; the top bit of the
// first control byte asks for their records to be repaired.
inline std::vector<unsigned char> RecordBytes(const uint8_t* data, size_t size, size_t skip)
{
    std::vector<unsigned char> bytes(data + skip, data + size);
    if (data[0] & 0x80)
        RepairRecords(bytes);
    return bytes;
}

// A small generator of piece sizes and choices, seeded from the input so
// that every run of an input cuts it the same way.
class Pieces
{
public:
    explicit Pieces(std::uint32_t seed) : _state(seed * 2654435761u + 0x9E3779B9u) {}

    std::uint32_t Next()
    {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // Mostly short pieces, now and then one up to `largest` bytes.
    size_t Size(size_t largest)
    {
        const std::uint32_t r = Next();
        switch (r & 3) {
        case 0:
            return (r >> 8) % 17;
        case 1:
            return (r >> 8) % 257;
        default:
            return (r >> 8) % (largest + 1);
        }
    }
    bool OneIn(unsigned n) { return Next() % n == 0; }

private:
    std::uint32_t _state;
};

// A file of this process in the temporary folder (TMPDIR; scripts/fuzz
// points it at memory where it can).
inline std::string ScratchFile(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + '_' + name))
        .string();
}

// A Qt application for the targets whose code needs one (offscreen: the
// fuzzer has no display).
void MakeApplication(int* argc, char*** argv);

} // namespace fuzz
