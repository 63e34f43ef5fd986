// Configuration files (.nvm) through the viewer's loader: the input is the
// file. Whatever it holds, only intact records of declared, allowed message
// numbers may leave, each whole and with a valid checksum. The first input
// byte chooses whether start marks get a matching end mark and checksum,
// whether the connection is open and whether sends come up short.
#include "catalogue.h"
#include "fuzz_support.h"
#include "icd_base.h"
#include "nvm_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

class CheckingSender : public INvm_sender
{
public:
    CheckingSender(bool connected, bool shortSends) : _connected(connected), _short(shortSends) {}
    bool Connected() const override { return _connected; }
    unsigned short NextTransaction() override { return ++_transaction; }
    int Send(const unsigned char* bytes, int length) override
    {
        FUZZ_CHECK(_connected);
        FUZZ_CHECK(length >= 14 && length <= 2048);
        FUZZ_CHECK(std::memcmp(bytes, "$MSG", 4) == 0);
        FUZZ_CHECK((bytes[6] | (bytes[7] << 8)) + 8 == length);
        // The framework checks (and makes) checksums only over whole words.
        if (length % 4 == 0) {
            FUZZ_CHECK(std::memcmp(bytes + length - 2, "$#", 2) == 0);
            FUZZ_CHECK(IcdWordSum(bytes, static_cast<unsigned>(length)) == 0);
        }
        const unsigned short number = static_cast<unsigned short>(bytes[4] | (bytes[5] << 8));
        FUZZ_CHECK(!IsNeverSentFromFile(number));
        FUZZ_CHECK(FindCatalogueEntry(false, number) != nullptr);
        FUZZ_CHECK((bytes[8] | (bytes[9] << 8)) == _transaction);
        ++sent;
        return _short ? length / 2 : length;
    }
    int sent = 0;

private:
    bool _connected;
    bool _short;
    unsigned short _transaction = 0;
};

std::string FilePath()
{
    static const std::string path = fuzz::ScratchFile("fuzz_nvm.nvm");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned control = data[0];
    const std::vector<unsigned char> bytes = fuzz::RecordBytes(data, size, 1);
    {
        std::ofstream file(FilePath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    CheckingSender sender(control & 0x40, control & 0x20);
    int warnings = 0;
    const Nvm_load_report report = LoadNvmFile(FilePath(), sender, [&](const std::string& text) {
        FUZZ_CHECK(text.rfind("Transmit failure", 0) == 0);
        ++warnings;
    });
    FUZZ_CHECK(report.opened);
    FUZZ_CHECK(report.sent == sender.sent);
    FUZZ_CHECK(report.sent == 0 || report.unsent == 0);
    FUZZ_CHECK(warnings == ((control & 0x20) ? report.sent : 0));
    return 0;
}
