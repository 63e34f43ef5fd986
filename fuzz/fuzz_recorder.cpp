// The recorder's UDP path: datagrams of any size and sender, read as the
// socket reads them into a buffer of the first input byte's choosing, kept
// or counted by the recorder's rule and written to a real recorder file.
// The file must hold exactly the selected ZEL's datagrams (each cut to the
// read), in order, and the counts must add up.
#include "fuzz_support.h"
#include "recorder_file.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kZel = 0x7F000001;   // 127.0.0.1
constexpr std::uint32_t kOther = 0x7F000003; // 127.0.0.3

std::string FilePath()
{
    static const std::string path = fuzz::ScratchFile("fuzz_recorder.log");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int capacity = 1 + data[0] * 8; // a read of 1 to 2041 bytes
    fuzz::Pieces pieces(data[1] | (data[0] << 8));
    const unsigned char* bytes = data + 2;
    const size_t length = size - 2;

    RecorderFile file;
    FUZZ_CHECK(file.Open(FilePath()) == RecorderFile::OpenResult::Opened);
    FUZZ_CHECK(file.Truncate());
    // A second recorder on the same file is refused.
    {
        RecorderFile second;
        FUZZ_CHECK(second.Open(FilePath()) == RecorderFile::OpenResult::InUse);
    }

    DatagramCounts counts;
    std::vector<unsigned char> expected;
    std::uint64_t longer = 0;
    std::uint64_t other = 0;
    size_t at = 0;
    do {
        const size_t datagram = std::min(length - at, pieces.Size(2 * capacity));
        const std::uint32_t sender = pieces.OneIn(4) ? kOther : kZel;
        // recvfrom cuts a longer datagram to the read.
        const int received = static_cast<int>(std::min<size_t>(datagram, capacity));
        if (KeepDatagram(received, capacity, sender, kZel, counts)) {
            FUZZ_CHECK(sender == kZel);
            if (received > 0)
                FUZZ_CHECK(file.Write(bytes + at, static_cast<size_t>(received)) == 0);
            expected.insert(expected.end(), bytes + at, bytes + at + received);
            longer += datagram >= static_cast<size_t>(capacity);
        } else {
            FUZZ_CHECK(sender != kZel);
            ++other;
        }
        at += datagram;
    } while (at < length);
    FUZZ_CHECK(file.Sync() == 0);
    FUZZ_CHECK(file.Close() == 0);

    FUZZ_CHECK(counts.foreign == other);
    FUZZ_CHECK(counts.cut == longer);
    std::ifstream written(FilePath(), std::ios::binary);
    const std::vector<unsigned char> content((std::istreambuf_iterator<char>(written)),
                                             std::istreambuf_iterator<char>());
    FUZZ_CHECK(content == expected);
    return 0;
}
