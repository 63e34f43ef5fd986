/*
 * Saves the registered settings messages to a file, and loads such a file back by sending each
 * acceptable record through an INvm_sender. ControlPortSender routes those sends to the control
 * socket. Loading first reads the whole file into memory, then scans it record by record with a
 * CMessage_buffer. The report counts each record as sent, unsent or skipped.
 */
#include "nvm_file.h"

#include "catalogue.h"
#include "record_buffers.h"
#include "socket_control.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// A settings file is a few kilobytes; anything far larger is not one.
constexpr std::streamsize kMaxFileBytes = 16 * 1024 * 1024;

} // namespace

bool SaveNvmFile(const CMessage_buffer& registry, const std::string& path)
{
    // trunc empties an existing file first, so a shorter save leaves no old tail behind.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    registry.Write_all(file);
    return static_cast<bool>(file);
}

Nvm_load_report LoadNvmFile(const std::string& path, INvm_sender& sender,
                            const std::function<void(const std::string&)>& warn)
{
    Nvm_load_report report;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return report;
    std::vector<unsigned char> bytes;
    bytes.reserve(4096);
    char chunk[4096];
    // The condition also takes the last partial chunk: read fails at end of file, but gcount still
    // holds the bytes it read.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + file.gcount());
        // An oversized file returns with opened still false, the same as a file that cannot be
        // opened.
        if (static_cast<std::streamsize>(bytes.size()) > kMaxFileBytes)
            return report;
    }
    report.opened = true;

    CMessage_buffer scanner;
    CIcd_id& view = scanner.GetIdentifier();
    unsigned char* buffer = scanner.GetBuffer();
    constexpr unsigned kFooterSize = 4; // checksum and end mark of a padless record
    constexpr unsigned kHeaderSize = 10;
    CByte_stream stream(bytes.data(), bytes.size());
    while (true) {
        stream >> scanner;
        if (!stream.Good())
            break;
        const unsigned number = scanner.Get_id();
        const unsigned byteCount = view.Icd_header.Byte_count.Get();
        // A record is byteCount + 8 bytes long, so footer is the offset of its last 4 bytes. For
        // example, a byte count of 20 gives a 28-byte record with the footer at 24. A footer
        // inside the header or past the buffer is rejected below.
        const unsigned footer = byteCount + 8 - kFooterSize;
        // Only intact records of declared numbers go out: a broken record would
        // otherwise leave with a freshly made, valid checksum.
        if (IsNeverSentFromFile(number) || footer < kHeaderSize ||
            footer >= CMessage_buffer::kCapacity - kFooterSize ||
            scanner.Check() != kValidMessage ||
            !FindCatalogueEntry(false, static_cast<unsigned short>(number))) {
            ++report.skipped;
            continue;
        }
        // While the connection is closed, a record that would go out is only counted as kept back.
        if (!sender.Connected()) {
            ++report.unsent;
            continue;
        }
        view.Transaction_number.Set(sender.NextTransaction());
        view.Set_checksum();
        const int requested = static_cast<int>(byteCount + 8);
        const int sent = sender.Send(buffer, requested);
        if (sent != requested)
            warn("Transmit failure, requested " + std::to_string(requested) + " bytes, sent " +
                 std::to_string(sent) + " bytes");
        ++report.sent;
    }
    return report;
}

bool ControlPortSender::Connected() const
{
    return _control.IsConnected() && !_control.IsConnecting();
}

unsigned short ControlPortSender::NextTransaction()
{
    return _control.NextTransactionNumber();
}

int ControlPortSender::Send(const unsigned char* bytes, int length)
{
    return _control.Send(bytes, length);
}
