/*
 * Tests SaveNvmFile and LoadNvmFile against real files. Saving writes the bytes of each record
 * registered in a CMessage_buffer, in registration order. Loading scans a file for intact records
 * of allowed numbers and sends each through an INvm_sender with a new transaction number and
 * checksum. It returns a report that counts skipped and unsent records, and it passes send
 * shortfalls to a warning callback. Recorder captures what would be sent and can act as a closed
 * connection or a short send; TempFile gives each test a file named after it; Image makes the
 * bytes of a record whose checksum holds.
 */
#include "nvm_file.h"

#include "messages.h"
#include "record_buffers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

struct Recorder : INvm_sender {
    bool connected = true;
    int shortBy = 0;
    // counter starts at 40 and is incremented before it is returned, so the first record loaded
    // gets transaction 41.
    unsigned short counter = 40;
    std::vector<Bytes> sent;
    bool Connected() const override { return connected; }
    unsigned short NextTransaction() override { return ++counter; }
    int Send(const unsigned char* bytes, int length) override
    {
        sent.emplace_back(bytes, bytes + length);
        // With shortBy 10, a 32-byte record reports 22 bytes sent.
        return length - shortBy;
    }
};

struct TempFile {
    std::string path = testing::TempDir() + "nvm_test_" +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + ".nvm";
    ~TempFile() { std::remove(path.c_str()); }
    void Write(const Bytes& bytes) const
    {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the test opens it again.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    Bytes Read() const
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
};

// A record as ZEL sends it: its own number, a checksum that holds.
Bytes Image(CMessage_base& message)
{
    // The transaction number is set before the checksum, so the checksum covers it.
    message.Transaction_number.Set(7);
    message.Set_checksum();
    return Bytes(message.Get_data_pointer(), message.Get_data_pointer() + message.Get_size());
}

void Append(Bytes& to, const Bytes& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

TEST(NvmFile, SaveWritesEveryRegisteredRecordInOrder)
{
    CMessage_buffer registry;
    auto* accuracy = Get_or_register<CMessage24>(registry);
    auto* events = Get_or_register<CMessage33>(registry);
    // One received, one never received (marked 65535).
    CMessage24 received;
    received.User_position_accuracy.Set(4.5f);
    const Bytes image = Image(received);
    // The registered record takes these bytes as if received; events is left untouched, so its
    // Icd_id stays 0xFFFF and its bytes are still saved, after accuracy's.
    std::copy(image.begin(), image.end(), accuracy->Get_data_pointer());

    TempFile file;
    ASSERT_TRUE(SaveNvmFile(registry, file.path));
    Bytes expected = image;
    expected.insert(expected.end(), events->Get_data_pointer(),
                    events->Get_data_pointer() + events->Get_size());
    EXPECT_EQ(file.Read(), expected);
    EXPECT_EQ(events->Icd_header.Icd_id.Get(), 0xFFFF);
    EXPECT_FALSE(SaveNvmFile(registry, "/nonexistent-folder/x.nvm"));
}

TEST(NvmFile, LoadSendsOnlyIntactRecordsOfAllowedNumbers)
{
    CMessage24 accuracy;
    accuracy.User_heading_accuracy.Set(0.25f);
    CMessage33 events;
    events.Event_1_trigger.Set(1);
    CMessage50 mode;
    CMessage32 address;

    // The junk ends in $M right before a real record start, so the scan must not swallow that
    // start; of the six record images only the first and the intact events one may be sent.
    Bytes file = {'j', 'u', 'n', 'k', '$', 'M'};
    Append(file, Image(accuracy));
    Append(file, Image(mode));    // never sent from a file
    Append(file, Image(address)); // never sent from a file
    Bytes broken = Image(events);
    broken[12] ^= 0x40; // checksum no longer holds
    Append(file, broken);
    Append(file, {'x', 'y', 'z'});
    Append(file, Image(events));
    Bytes truncated = Image(accuracy);
    truncated.resize(truncated.size() - 5);
    Append(file, truncated);

    TempFile temp;
    temp.Write(file);
    Recorder recorder;
    std::vector<std::string> warnings;
    const auto report =
        LoadNvmFile(temp.path, recorder, [&](const std::string& w) { warnings.push_back(w); });
    ASSERT_TRUE(report.opened);
    ASSERT_EQ(recorder.sent.size(), 2u);
    EXPECT_TRUE(warnings.empty());

    // Data as stored; only the transaction number and the checksum change.
    const Bytes original = Image(accuracy);
    const Bytes& out = recorder.sent[0];
    ASSERT_EQ(out.size(), original.size());
    // Bytes 8 and 9 hold the transaction number, low byte first: 7 in the file, 41 from the
    // Recorder's first NextTransaction.
    EXPECT_EQ(out[8] | (out[9] << 8), 41);
    EXPECT_TRUE(std::equal(out.begin() + 10, out.end() - 4, original.begin() + 10));
    // A record whose checksum holds sums to zero under IcdWordSum.
    EXPECT_EQ(IcdWordSum(out.data(), static_cast<unsigned>(out.size())), 0);
    // Byte 4 holds the message number, so the second send is the intact events record.
    EXPECT_EQ(recorder.sent[1][4], 33);
    EXPECT_EQ(report.skipped, 3);
}

TEST(NvmFile, BadFilesSendNothing)
{
    Bytes impossible = {'$', 'M', 'S', 'G', 24, 0, 0xFF, 0xFF, 1, 2, 3};
    Bytes tiny = {'$', 'M', 'S', 'G', 24, 0, 2, 0, 0, 0};
    Bytes garbage(5000);
    // Fixed pseudo-random bytes: byte 0 is 7, byte 1 is (131 + 7) % 251 = 138.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<unsigned char>((i * 131 + 7) % 251);
    // Each content, the empty file included, opens but yields nothing to send.
    for (const Bytes& content : {Bytes{}, impossible, tiny, garbage}) {
        TempFile temp;
        temp.Write(content);
        Recorder recorder;
        const auto report = LoadNvmFile(temp.path, recorder, [](const std::string&) {});
        EXPECT_TRUE(report.opened);
        EXPECT_TRUE(recorder.sent.empty());
    }
    Recorder recorder;
    EXPECT_FALSE(
        LoadNvmFile("/nonexistent-folder/x.nvm", recorder, [](const std::string&) {}).opened);
}

TEST(NvmFile, ClosedConnectionSendsNothingAndShortSendsWarn)
{
    CMessage24 accuracy;
    TempFile temp;
    temp.Write(Image(accuracy));
    Recorder closed;
    closed.connected = false;
    // With the connection closed, the one record in the file counts as unsent and Send is never
    // called.
    EXPECT_EQ(LoadNvmFile(temp.path, closed, [](const std::string&) {}).unsent, 1);
    EXPECT_TRUE(closed.sent.empty());

    Recorder shortSender;
    shortSender.shortBy = 10;
    std::vector<std::string> warnings;
    LoadNvmFile(temp.path, shortSender, [&](const std::string& w) { warnings.push_back(w); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Transmit failure, requested 32 bytes, sent 22 bytes");
}
