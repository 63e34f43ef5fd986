// JSON lines written by several threads against the same lines written by
// one: random streams cut into batches of every size, so that batch ends fall
// everywhere, and a write failure part way through.
#include "sample_records.h"
#include "zeldump_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

// A leaf of a kind no plan reads from the record's bytes: its value comes
// through the item, bound to the scanner's receive buffer.
class CMasked_word : public CItem
{
public:
    CMasked_word(CComposite_item* parent, const char* name) : CItem(parent, name, 2) {}
    unsigned char* Bind(unsigned char* position) override
    {
        _position = position;
        return position + Get_size();
    }
    unsigned char* Get_data_pointer() const override { return _position; }
    EValue_kind ValueKind() const override { return EValue_kind::Unsigned; }
    long long GetInteger() const override
    {
        return icd_detail::Load<std::uint16_t>(_position) ^ 0x5A5A;
    }

private:
    unsigned char* _position = nullptr;
};

// A raw byte run of up to 120 bytes: more sets of counts than a record keeps
// plans for, so plans are dropped while lines are still written from them.
class CWide_group : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 43;
    static constexpr int kMaxRaw = 120;
    CWide_group(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 43", kNumber, buffer, size)
    {
        Finish();
        Set_raw(0);
    }
    void Set_raw(int raw)
    {
        Raw_length.Set(static_cast<unsigned short>(raw));
        Raw_data.Set_number_used(static_cast<unsigned short>(raw));
        RebindAfterCounts();
    }
    int Apply_counts() override
    {
        Raw_data.Set_number_used(
            static_cast<unsigned short>(std::min<int>(Raw_length.Get(), kMaxRaw)));
        Rebind();
        return 0;
    }
    TScalar<unsigned short> Raw_length{&Group_data, "Raw Length", 0};
    CComposite_byte_array Raw_data{&Group_data, "Raw Data", kMaxRaw, 0};
    TScalar<double> Value{&Group_data, "Value"};
};

// A message with values read through their items.
class CItems_message : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 44;
    CItems_message(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 44", kNumber, buffer, size)
    {
        Finish();
    }
    CMasked_word Word{&Message_data, "Masked Word"};
    CMasked_word Other{&Message_data, "Other Word"};
};

const CatalogueEntry* Lookup(bool isGroup, unsigned short number)
{
    static const CatalogueEntry table[] = {
        {true, 43, "Group 43", &MakeRecord<CWide_group>},
        {false, 44, "Message 44", &MakeRecord<CItems_message>},
    };
    for (const CatalogueEntry& entry : table)
        if (entry.isGroup == isGroup && entry.number == number)
            return &entry;
    return SampleLookup(isGroup, number);
}

// The record with random bytes between its header and its footer; the
// count fields set afterwards by `counts`.
template <class Record, class Counts>
Bytes Random(Record& record, std::mt19937& random, Counts counts)
{
    unsigned char* data = record.Get_data_pointer();
    for (unsigned i = 8; i + 4 < record.Get_size(); ++i)
        data[i] = static_cast<unsigned char>(random());
    counts();
    record.Set_checksum();
    return {data, data + record.Get_size()};
}

// Records of every sample number with random contents and counts, between
// bad checksums, cut records, false start marks, undeclared numbers and
// random bytes.
Bytes RandomStream(unsigned seed, size_t size)
{
    std::mt19937 random(seed);
    Bytes out;
    auto append = [&](const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };
    while (out.size() < size) {
        Bytes record;
        switch (random() % 5) {
        case 0: {
            CSample_group group;
            record = Random(group, random, [] {});
            break;
        }
        case 1: {
            CSample_message message;
            record = Random(message, random, [] {});
            break;
        }
        case 2: {
            CSample_variable group;
            const int entries = static_cast<int>(random() % 4);
            const int raw = static_cast<int>(random() % 6);
            group.Set_counts(entries, raw);
            const int wire = random() % 8 == 0 ? static_cast<int>(random() % 256) : entries;
            record = Random(group, random, [&] {
                group.Number_of_entries.Set(static_cast<unsigned char>(wire));
                group.Raw_length.Set(static_cast<unsigned short>(raw));
            });
            break;
        }
        case 3: {
            CWide_group group;
            const int raw = static_cast<int>(random() % (CWide_group::kMaxRaw + 1));
            group.Set_raw(raw);
            record = Random(group, random,
                            [&] { group.Raw_length.Set(static_cast<unsigned short>(raw)); });
            break;
        }
        default: {
            CItems_message message;
            record = Random(message, random, [] {});
        }
        }
        switch (random() % 10) {
        case 0:
            record[8 + random() % (record.size() - 12)] ^= 0x10; // checksum error
            break;
        case 1:
            record.resize(random() % record.size()); // cut: the next start ends it
            break;
        case 2:
            record[4] = 77; // a number nobody declared
            record[5] = 0;
            CIcd_id(record.data(), static_cast<unsigned short>(record.size())).Set_checksum();
            break;
        case 3:
            append(Bytes{'$', 'G', 'R', 'P'});
            break;
        case 4:
            append(Bytes{'$', 'M', 'S', 'G', 0x29, 0, 0xFF, 0x07}); // a count past any record
            break;
        case 5:
            for (int i = static_cast<int>(random() % 30); i > 0; --i)
                out.push_back(static_cast<unsigned char>(random()));
            break;
        default:
            break;
        }
        append(record);
    }
    return out;
}

struct Result {
    int status = 0;
    std::string out;
    std::string err;
    int writes = 0; // pieces offered to the output
};

std::string WriteInput(const Bytes& bytes)
{
    static int counter = 0;
    const std::string path = testing::TempDir() + "zeldump_threads_" + std::to_string(getpid()) +
                             "_" + std::to_string(counter++);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// zeldump on `path`; the output refuses every piece from the `failAt`-th on.
Result Dump(const std::string& path, std::vector<std::string> args, size_t chunk,
            size_t batchRecords, int failAt = -1)
{
    args.push_back(path);
    Result result;
    zeldump::DumpIo io;
    io.out = [&](std::string_view text) {
        if (result.writes++ == failAt || (failAt >= 0 && result.writes > failAt))
            return false;
        result.out += text;
        return true;
    };
    io.err = [&](std::string_view text) {
        result.err += text;
        return true;
    };
    result.status = zeldump::RunZeldump(args, io, &Lookup, chunk, batchRecords);
    return result;
}

} // namespace

TEST(ZeldumpThreads, TextIsTheOneThreadTextWhereverBatchesEnd)
{
    const Bytes input = RandomStream(20261214, 300000);
    const std::string path = WriteInput(input);
    struct Case {
        const char* threads;
        size_t batchRecords;
        size_t chunk;
    };
    // Batches of one record and more threads than batches; read sizes that
    // cut records and start marks.
    const Case cases[] = {
        {"2", 1, size_t{1} << 20}, {"3", 2, 7},     {"8", 3, 4096},   {"2", 5, 333}, {"4", 64, 64},
        {"5", 100000, 1000},       {"64", 1, 2047}, {"2", 512, 65536}};
    const std::vector<std::string> filters[] = {
        {}, {"--stats"}, {"--id", "43", "--id", "44", "--id", "77", "--stats"}};
    for (const std::vector<std::string>& filter : filters) {
        std::vector<std::string> one = {"--format", "jsonl", "--threads", "1"};
        one.insert(one.end(), filter.begin(), filter.end());
        const Result expected = Dump(path, one, size_t{1} << 20, 0);
        ASSERT_EQ(expected.status, 0);
        // Every kind of line is there.
        for (const char* text : {R"("id":43,"bytes")", R"("id":44,"bytes")", R"("status":-6)",
                                 R"("id":77,"bytes")", R"("Masked Word",)"})
            EXPECT_NE(expected.out.find(text), std::string::npos) << text;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.threads << " threads, batches of " << c.batchRecords << ", reads of "
                         << c.chunk << ", " << filter.size() << " filter arguments");
            std::vector<std::string> args = {"--format", "jsonl", "--threads", c.threads};
            args.insert(args.end(), filter.begin(), filter.end());
            const Result result = Dump(path, args, c.chunk, c.batchRecords);
            EXPECT_EQ(result.status, 0);
            const auto [at, unused] = std::mismatch(result.out.begin(), result.out.end(),
                                                    expected.out.begin(), expected.out.end());
            EXPECT_TRUE(result.out == expected.out)
                << "the texts differ from byte " << at - result.out.begin() << ": "
                << result.out.substr(static_cast<size_t>(at - result.out.begin()), 200);
            EXPECT_EQ(result.err, expected.err);
        }
    }
    std::remove(path.c_str());
}

TEST(ZeldumpThreads, AFailedWriteStopsWithTheTextBeforeItWhole)
{
    const std::string path = WriteInput(RandomStream(7, 400000));
    const Result whole = Dump(path, {"--format", "jsonl", "--threads", "1"}, 4096, 0);
    ASSERT_EQ(whole.status, 0);
    for (const char* threads : {"1", "3"}) {
        for (int failAt : {0, 3}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, failing at " << failAt);
            const Result result =
                Dump(path, {"--format", "jsonl", "--stats", "--threads", threads}, 4096, 7, failAt);
            EXPECT_EQ(result.status, 2);
            EXPECT_EQ(result.err, "zeldump: cannot write the output\n");
            // Nothing tried after the failed piece; what went before is the
            // front of the text, with no hole.
            EXPECT_EQ(result.writes, failAt + 1);
            EXPECT_EQ(whole.out.compare(0, result.out.size(), result.out), 0);
            EXPECT_EQ(result.out.empty(), failAt == 0);
        }
    }
    std::remove(path.c_str());
}
