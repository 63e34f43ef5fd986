// The decoder run in-process on fixture streams, with a catalogue of sample
// records, through the same entry point as the zeldump program.
#include "sample_records.h"
#include "zeldump_cli.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>

#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Image(CIcd_base& record)
{
    // The checksum is set first so the image is a valid record. The vector is a copy of Get_size
    // bytes, so later changes to the record do not affect it.
    record.Set_checksum();
    return {record.Get_data_pointer(), record.Get_data_pointer() + record.Get_size()};
}

void Append(Bytes& to, const Bytes& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

void Append(Bytes& to, std::string_view text)
{
    to.insert(to.end(), text.begin(), text.end());
}

Bytes Group40()
{
    // Fields not set here keep their defaults. The expectations show Time 2 and Altitude as null,
    // and Pulse Number as 4294967295 in JSON but N/A in text.
    CSample_group group;
    group.Time_1.Set(100.25);
    group.Position.Latitude.Set(45.5);
    group.Position.Longitude.Set(-73.25);
    group.Speed.Set(0.1f);
    group.Offset.Set(-5);
    group.Mode.Set(3);
    group.Source.Set(10);
    const unsigned char name[6] = {'A', 1, '"', '\\', 0, 'z'};
    // The bytes are copied in directly. Byte 1, the quote and the backslash test escaping, and the
    // 'z' after the zero byte never appears in any output.
    std::memcpy(group.Name.Get_data_pointer(), name, sizeof name);
    return Image(group);
}

Bytes Message41()
{
    CSample_message message;
    message.Transaction_number.Set(7);
    return Image(message);
}

// Group 42 with the given counts; `wireEntries` overrides the count field.
Bytes Group42(int entries, int raw, int wireEntries = -1)
{
    CSample_variable group;
    group.Set_counts(entries, raw);
    group.Time_1.Set(1);
    for (int i = 0; i < entries; ++i) {
        group.Entry.Get_item(i).Prn.Set(static_cast<unsigned short>(10 + i));
        group.Entry.Get_item(i).Level.Set(0.5f * static_cast<float>(i));
    }
    for (int i = 0; i < raw; ++i)
        group.Raw_data.Get_data_pointer()[i] = static_cast<unsigned char>(0xA0 + i);
    group.Hdop.Set(1.5f);
    // The count field is overwritten after Set_counts and the element values, so the layout keeps
    // `entries` elements while the wire carries a different count.
    if (wireEntries >= 0)
        group.Number_of_entries.Set(static_cast<unsigned char>(wireEntries));
    return Image(group);
}

// A valid group of a number nobody declared.
Bytes UndeclaredGroup(unsigned short number)
{
    CSample_group group;
    // Only the header number changes, and the checksum is set afterwards, so the record is valid
    // apart from being unknown to SampleLookup.
    group.Icd_header.Icd_id.Set(number);
    return Image(group);
}

std::string WriteInput(const Bytes& bytes)
{
    // The counter and the process id together keep input files from different calls and different
    // processes from colliding.
    static int counter = 0;
    // Each test runs in a process of its own, possibly beside the others.
    const std::string path = testing::TempDir() + "zeldump_input_" + std::to_string(getpid()) +
                             "_" + std::to_string(counter++);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result Dump(const Bytes& input, std::vector<std::string> args,
            size_t chunk = zeldump::StreamScanner::kDefaultChunk)
{
    // Runs RunZeldump on a temporary file holding the input, passed as the last argument, with
    // SampleLookup as the catalogue and chunk as the read size. The output and error texts are
    // collected by callbacks that append and return true, and the file is removed afterwards.
    args.push_back(WriteInput(input));
    Result result;
    zeldump::DumpIo io;
    io.out = [&](std::string_view text) {
        result.out += text;
        return true;
    };
    io.err = [&](std::string_view text) {
        result.err += text;
        return true;
    };
    result.status = zeldump::RunZeldump(args, io, &SampleLookup, chunk);
    std::remove(args.back().c_str());
    return result;
}

const char* const kGroup40Fields =
    R"(["Time 1",100.25],["Time 2",null],["Distance Tag",null],["Time Types",2],)"
    R"(["Time 1 Type",2],["Time 2 Type",0],["Distance Type",1],)"
    R"(["Position/Latitude Component",45.5],["Position/Longitude Component",-73.25],)"
    R"(["Position/Altitude Component",null],["Speed",0.1],["Heading Offset",-5],)"
    R"(["Pulse Number",4294967295],["Mode Bits",163],["Mode",3],["Source",10],)"
    R"(["Name \"Q\"","A\u0001\"\\"])";

} // namespace

TEST(ZeldumpJsonl, MixedStreamGivesOneLinePerRecordStartAtAnyChunkSize)
{
    Bytes input;
    Append(input, "ab$G");    // a stray partial marker
    Append(input, Group40()); // 4
    Append(input, "zz");
    Append(input, Message41()); // 86
    Bytes bad = Group40();
    // Flipping one bit in the data breaks only the checksum, so the line still shows the id and
    // the size.
    bad[50] ^= 0x40;
    Append(input, bad);                 // 114: checksum error
    Append(input, UndeclaredGroup(77)); // 194: valid, not declared
    Bytes cut = Group40();
    cut.resize(50);
    Append(input, cut); // 274: cut off by the end

    // A damaged checksum or an undeclared number gives a line without fields, with status -6 or 0
    // respectively. A record cut off by the end keeps the 80 bytes from its header and gets status
    // -4.
    const std::string expected =
        std::string(R"({"offset":4,"kind":"group","id":40,"bytes":80,"status":0,"fields":[)") +
        kGroup40Fields + "]}\n" +
        R"({"offset":86,"kind":"message","id":41,"bytes":28,"status":1,"fields":[)"
        R"(["Transaction Number",7],["Choice",1],["Gain",0.25],["Label","ab"]]})"
        "\n"
        R"({"offset":114,"kind":"group","id":40,"bytes":80,"status":-6})"
        "\n"
        R"({"offset":194,"kind":"group","id":77,"bytes":80,"status":0})"
        "\n"
        R"({"offset":274,"kind":"group","id":40,"bytes":80,"status":-4})"
        "\n";

    // Chunk sizes from 1 byte to far past the input length split the markers and records at every
    // position, and the output must not change.
    for (size_t chunk : {size_t{1}, size_t{3}, size_t{7}, size_t{64}, size_t{1} << 20}) {
        SCOPED_TRACE(chunk);
        const Result result = Dump(input, {"--format", "jsonl"}, chunk);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, expected);
        EXPECT_EQ(result.err, "");
    }
}

TEST(ZeldumpJsonl, VariableGroupShowsUsedElementsOnlyAndClampsWireCounts)
{
    Bytes input;
    Append(input, Group42(0, 0));      // 48 bytes
    Append(input, Group42(3, 5));      // full capacity, 68 bytes
    Append(input, Group42(3, 2, 200)); // count 200 on the wire: clamped to 3
    Append(input, Group42(0, 0));      // the first layout again
    // The joined --format=jsonl form is accepted like the separate form.
    const Result result = Dump(input, {"--format=jsonl"});
    // After the larger layouts, the empty layout must again give exactly the first line, with no
    // entries or raw bytes left over.
    const std::string tags =
        R"(["Time 1",1],["Time 2",null],["Distance Tag",null],["Time Types",2],)"
        R"(["Time 1 Type",2],["Time 2 Type",0],["Distance Type",1],)";
    // Only the used entries appear, and Level values 0 and 1.0 print as 0 and 1. The clamped
    // record shows the wire count 200 but lists three entries.
    const std::string entries = R"(["Entry/Entry 0/PRN",10],["Entry/Entry 0/Level",0],)"
                                R"(["Entry/Entry 1/PRN",11],["Entry/Entry 1/Level",0.5],)"
                                R"(["Entry/Entry 2/PRN",12],["Entry/Entry 2/Level",1],)";
    const std::string empty =
        R"(["Number of Entries",0],["Raw Length",0],["Raw Data",""],["HDOP",1.5]]})"
        "\n";
    EXPECT_EQ(result.out,
              R"({"offset":0,"kind":"group","id":42,"bytes":48,"status":0,"fields":[)" + tags +
                  empty +
                  R"({"offset":48,"kind":"group","id":42,"bytes":68,"status":0,"fields":[)" + tags +
                  R"(["Number of Entries",3],)" + entries +
                  R"(["Raw Length",5],["Raw Data","a0a1a2a3a4"],["HDOP",1.5]]})"
                  "\n"
                  R"({"offset":116,"kind":"group","id":42,"bytes":68,"status":0,"fields":[)" +
                  tags + R"(["Number of Entries",200],)" + entries +
                  R"(["Raw Length",2],["Raw Data","a0a1"],["HDOP",1.5]]})"
                  "\n"
                  R"({"offset":184,"kind":"group","id":42,"bytes":48,"status":0,"fields":[)" +
                  tags + empty);
}

TEST(ZeldumpJsonl, RealsReadBackExactlyAndNonFiniteAreNull)
{
    // Every float is paired with every double, including subnormals, the maxima, negative zero,
    // 16777217 (which a float cannot hold exactly) and thirds.
    const float floats[] = {
        0.1f, 1e-45f, std::numeric_limits<float>::max(), -0.0f, 3e38f, 16777217.0f, 1.0f / 3.0f};
    const double doubles[] = {0.1,       5e-324,           std::numeric_limits<double>::max(),
                              1.0 / 3.0, -123456.789e-200, 2.0};
    for (float f : floats) {
        for (double d : doubles) {
            CSample_group group;
            group.Speed.Set(f);
            group.Position.Latitude.Set(d);
            group.Position.Longitude.Set(std::numeric_limits<double>::infinity());
            const Result result = Dump(Image(group), {"--format", "jsonl"});
            // Returns the text between the key prefix and the next ']', which works because
            // numbers never contain that character.
            auto value_of = [&](const std::string& path) {
                const std::string key = "[\"" + path + "\",";
                const size_t at = result.out.find(key);
                EXPECT_NE(at, std::string::npos) << path;
                const size_t begin = at + key.size();
                return result.out.substr(begin, result.out.find(']', begin) - begin);
            };
            const std::string speed = value_of("Speed");
            const std::string latitude = value_of("Position/Latitude Component");
            float f2 = 0;
            double d2 = 0;
            std::from_chars(speed.data(), speed.data() + speed.size(), f2);
            std::from_chars(latitude.data(), latitude.data() + latitude.size(), d2);
            // Comparing bit patterns rather than values also catches -0 coming back as +0.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(f2), std::bit_cast<std::uint32_t>(f)) << speed;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(d2), std::bit_cast<std::uint64_t>(d))
                << latitude;
            // Longitude is infinity in every case and must print as null.
            EXPECT_EQ(value_of("Position/Longitude Component"), "null");
        }
    }
}

TEST(ZeldumpText, BlocksWithFormattedValues)
{
    Bytes input = Group40();
    Append(input, Message41());
    Bytes bad = Message41();
    // The flipped bit gives status -7, and that record's header line has no quoted name and no
    // fields.
    bad[12] ^= 1;
    Append(input, bad);
    // With no arguments the output is text: six decimals for reals, N/A where JSON has null, and
    // Name escaped only as far as the control byte.
    const Result result = Dump(input, {});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, R"(offset 0: group 40 "Group 40", 80 bytes, status 0 (valid group)
  Time 1 = 100.250000
  Time 2 = N/A
  Distance Tag = N/A
  Time Types = 2
  Time 1 Type = 2
  Time 2 Type = 0
  Distance Type = 1
  Position/Latitude Component = 45.500000
  Position/Longitude Component = -73.250000
  Position/Altitude Component = N/A
  Speed = 0.100000
  Heading Offset = -5
  Pulse Number = N/A
  Mode Bits = 163
  Mode = 3
  Source = 10
  Name "Q" = A\u0001"\

offset 80: message 41 "Message 41", 28 bytes, status 1 (valid message)
  Transaction Number = 7
  Choice = 1
  Gain = 0.250000
  Label = ab

offset 108: message 41, 28 bytes, status -7 (message checksum error)

)");
}

TEST(ZeldumpCsv, OneColumnPerLeafAtFullCapacityAndOneRowPerValidRecord)
{
    Bytes input = Group42(0, 0);
    Append(input, Group40());
    Append(input, Group42(2, 1));
    Bytes bad = Group42(3, 5);
    bad[40] ^= 1;
    Append(input, bad);
    // Only group 42 passes --id 42, so group 40 adds no row and the damaged record adds none
    // either. The header has one column for each leaf at full capacity, and unused entries are
    // left empty in the rows.
    const Result result = Dump(input, {"--format", "csv", "--id", "42"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "Time 1,Time 2,Distance Tag,Time Types,Time 1 Type,Time 2 Type,Distance Type,"
              "Number of Entries,Entry/Entry 0/PRN,Entry/Entry 0/Level,Entry/Entry 1/PRN,"
              "Entry/Entry 1/Level,Entry/Entry 2/PRN,Entry/Entry 2/Level,Raw Length,Raw Data,"
              "HDOP\n"
              "1,,,2,2,0,1,0,,,,,,,0,,1.5\n"
              "1,,,2,2,0,1,2,10,0,11,0.5,,,1,a0,1.5\n");

    // Text with separators or quotes is quoted.
    const Result names = Dump(Group40(), {"--format", "csv", "--id", "40"});
    // Following CSV quoting, inner quotes are doubled, both in the column name and in the value.
    EXPECT_NE(names.out.find(",\"Name \"\"Q\"\"\"\n"), std::string::npos) << names.out;
    EXPECT_NE(names.out.find(",\"A\\u0001\"\"\\\"\n"), std::string::npos) << names.out;
}

TEST(ZeldumpFilter, IdsSelectRecordsAndStatsCountWhatWasShown)
{
    Bytes input = Group40();
    Append(input, Message41());
    Append(input, Group42(1, 1));
    Bytes bad = Group40();
    bad[60] ^= 1;
    Append(input, bad);
    Append(input, Message41());

    // The statistics count only records that pass the filter: two group 40s, one of them damaged,
    // and two messages. Group 42 is neither shown nor counted, and in text format the counts
    // follow the records on standard output.
    const Result text = Dump(input, {"--id", "40", "--id", "41", "--stats"});
    EXPECT_EQ(text.out.find("group 42"), std::string::npos);
    const std::string stats = "records: 4\n"
                              "group 40: 2\n"
                              "message 41: 2\n"
                              "status 1 (valid message): 2\n"
                              "status 0 (valid group): 1\n"
                              "status -6 (group checksum error): 1\n";
    ASSERT_GE(text.out.size(), stats.size());
    EXPECT_EQ(text.out.substr(text.out.size() - stats.size()), stats);

    // Machine-readable formats keep the counts off their output.
    const Result jsonl = Dump(input, {"--format", "jsonl", "--stats", "--id", "41"});
    EXPECT_EQ(jsonl.out.find("records:"), std::string::npos);
    EXPECT_EQ(jsonl.err, "records: 2\nmessage 41: 2\nstatus 1 (valid message): 2\n");
}

TEST(ZeldumpDecoding, ShortRecordReadsZerosNotThePreviousRecord)
{
    // A valid group 40 whose byte count covers only the envelope and 6 data
    // bytes: everything past its end reads zero.
    Bytes input = Group40();
    // The first 40 bytes of a group image are kept, bytes 6 and 7 carry 36 low byte first, bytes
    // 42 and 43 get '$' and '#', and CIcd_id recomputes the checksum over the 44 bytes.
    Bytes shortGroup(input.begin(), input.begin() + 44);
    shortGroup[6] = 36;
    shortGroup[7] = 0;
    unsigned char buffer[64] = {};
    std::memcpy(buffer, shortGroup.data(), 40);
    buffer[42] = '$';
    buffer[43] = '#';
    CIcd_id id(buffer, sizeof buffer);
    id.Set_checksum();
    shortGroup.assign(buffer, buffer + 44);
    Append(input, shortGroup);
    const Result result = Dump(input, {"--format", "jsonl"});
    // The short record follows a full Group40 at offset 80. Its Pulse Number and Speed lie past
    // its end and must read 0, not the previous record's 4294967295 and 0.1.
    const size_t second = result.out.find("{\"offset\":80,");
    ASSERT_NE(second, std::string::npos) << result.out;
    EXPECT_NE(result.out.find(R"(["Pulse Number",0])", second), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(R"(["Speed",0])", second), std::string::npos);
}

TEST(ZeldumpScan, GarbageFullOfMarkersGivesTheSameOutputAtAnyChunkSize)
{
    // Random bytes sprinkled with start marks, headers of random lengths and
    // pieces of real records: nothing may read outside a buffer (the
    // sanitizer run), and the chunking must not show in the output.
    std::mt19937 random(12345);
    Bytes input;
    const Bytes pieces[] = {Group40(), Message41(), Group42(3, 5), Group42(0, 0)};
    // Each step adds one of: a bare mark with no header after it, a whole record, a prefix of 0 up
    // to all of a record's bytes, or 0 to 39 random bytes.
    while (input.size() < 200000) {
        switch (random() % 6) {
        case 0:
            Append(input, "$GRP");
            break;
        case 1:
            Append(input, "$MSG");
            break;
        case 2:
            Append(input, pieces[random() % 4]);
            break;
        case 3: {
            const Bytes& piece = pieces[random() % 4];
            input.insert(input.end(), piece.begin(), piece.begin() + random() % (piece.size() + 1));
            break;
        }
        default:
            for (int i = random() % 40; i > 0; --i)
                input.push_back(static_cast<unsigned char>(random()));
        }
    }
    // Only output is compared across chunk sizes, so in jsonl the counts on error are checked just
    // once. At least one intact group must turn up in either format.
    for (const char* format : {"jsonl", "text"}) {
        const Result whole = Dump(input, {"--format", format, "--stats"});
        EXPECT_EQ(whole.status, 0);
        EXPECT_NE((whole.out + whole.err).find("status 0 (valid group)"), std::string::npos);
        for (size_t chunk : {size_t{5}, size_t{2047}, size_t{4096}})
            EXPECT_EQ(Dump(input, {"--format", format, "--stats"}, chunk).out, whole.out);
    }
}
