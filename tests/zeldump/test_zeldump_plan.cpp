// The JSON lines written from each record's plan (values read at their
// offsets) against the same lines made by walking the record's items and
// asking each for its value: every declared record, random contents, counts
// that change from record to record.
#include "catalogue.h"
#include "dump_writers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>

namespace {

using Bytes = std::vector<unsigned char>;

std::string Json(std::string_view text)
{
    // Room for the two quotes plus six characters per input byte; PutJsonString returns the end of
    // what it wrote, and the string is cut back to that length.
    std::string out(2 + 6 * text.size(), '\0');
    out.resize(static_cast<size_t>(zeldump::PutJsonString(out.data(), text.data(), text.size()) -
                                   out.data()));
    return out;
}

std::string ItemValue(const CItem& item)
{
    char text[64];
    switch (item.ValueKind()) {
    case EValue_kind::Unsigned:
    case EValue_kind::Signed:
        return std::to_string(item.GetInteger());
    case EValue_kind::Real: {
        const double value = item.GetReal();
        // JSON has no NaN or infinity, so those values print as null.
        if (!std::isfinite(value))
            return "null";
        // Four-byte reals are printed as float, so the text is the shortest that reads back as
        // that float: 0.1f gives 0.1, not 0.10000000149011612.
        const char* end = item.Get_size() == sizeof(float)
                              ? std::to_chars(text, text + 64, static_cast<float>(value)).ptr
                              : std::to_chars(text, text + 64, value).ptr;
        return std::string(text, static_cast<size_t>(end - text));
    }
    case EValue_kind::Text:
        return Json(item.GetString());
    case EValue_kind::Bytes: {
        // Raw bytes as lower-case hex, two digits each with no separator: bytes 0x0A 0xF3 give
        // "0af3".
        std::string hex = "\"";
        for (unsigned char c : item.GetString()) {
            hex += "0123456789abcdef"[c >> 4];
            hex += "0123456789abcdef"[c & 15];
        }
        return hex + '"';
    }
    case EValue_kind::None:
        break;
    }
    return "null";
}

// The slow way: a walk of the items, each asked for its value.
class ItemWalkWriter : public zeldump::FormatWriter
{
public:
    void Write(const zeldump::ScannedRecord& record, zeldump::Output& out) override
    {
        // The line must match the plan writer's byte for byte, so the keys come in this same
        // order.
        std::string line = "{\"offset\":" + std::to_string(record.offset) + ",\"kind\":\"" +
                           (record.isGroup ? "group" : "message") +
                           "\",\"id\":" + std::to_string(record.id) +
                           ",\"bytes\":" + std::to_string(record.bytes) +
                           ",\"status\":" + std::to_string(record.status);
        if (record.decoded) {
            line += ",\"fields\":[";
            bool first = true;
            // One [path,value] pair per leaf, in forEachLeaf order, with each value asked of the
            // item itself; a record that did not decode gets no fields key.
            record.decoded->forEachLeaf([&](const zeldump::LayoutNode& node) {
                line += first ? "[" : ",[";
                first = false;
                line += Json(node.path) + ',' + ItemValue(*node.item) + ']';
            });
            line += ']';
        }
        out.Append(line + "}\n");
    }
};

// Every declared record a few times: its full length or a random shorter
// one, random bytes, often small ones so that counts vary.
Bytes RandomLog()
{
    // A fixed seed, so each run builds the same log.
    std::mt19937 random(2212);
    Bytes log;
    for (int round = 0; round < 12; ++round) {
        for (auto table :
             {NavigationGroupCatalogue(), ExtendedGroupCatalogue(), MessageCatalogue()}) {
            for (const CatalogueEntry& entry : table) {
                // The record's allocated size rounded up to a multiple of four: 53 bytes give 56.
                const unsigned full = (entry.make(nullptr, 0)->Get_allocated_size() + 3u) / 4 * 4;
                unsigned total = full;
                // On rounds 2, 5, 8 and 11, records over 24 bytes are cut short: for full 56, 16 +
                // r % 40 lies in 16..55 and rounds down to 16..52.
                if (round % 3 == 2 && full > 24)
                    total = (16 + random() % (full - 16)) / 4 * 4;
                // Odd rounds fill with values 0 to 3, so the count fields hold small counts that
                // vary from record to record.
                const bool small = round % 2 == 1;
                Bytes record(total);
                // Bytes 8 up to total - 5; the header and the four footer bytes are set
                // afterwards.
                for (unsigned i = 8; i + 4 < total; ++i)
                    record[i] = static_cast<unsigned char>(small ? random() % 4 : random());
                std::memcpy(record.data(), entry.isGroup ? "$GRP" : "$MSG", 4);
                // Header: the mark, then the number and the length after the header, each two
                // bytes with the low byte first.
                record[4] = static_cast<unsigned char>(entry.number);
                record[5] = static_cast<unsigned char>(entry.number >> 8);
                record[6] = static_cast<unsigned char>(total - 8);
                record[7] = static_cast<unsigned char>((total - 8) >> 8);
                std::memcpy(record.data() + total - 2, "$#", 2);
                // Summed with the checksum bytes still zero and the end mark in place, then stored
                // with the low byte first.
                const unsigned short checksum = IcdChecksum(record.data(), total);
                record[total - 4] = static_cast<unsigned char>(checksum);
                record[total - 3] = static_cast<unsigned char>(checksum >> 8);
                log.insert(log.end(), record.begin(), record.end());
            }
        }
    }
    return log;
}

std::string Decode(const Bytes& log, zeldump::FormatWriter& writer)
{
    std::string text;
    {
        zeldump::Output output([&](std::string_view piece) {
            text += piece;
            return true;
        });
        zeldump::DumpSink sink(writer, output, {}, nullptr);
        zeldump::StreamScanner scanner;
        zeldump::MemorySource source(log);
        scanner.Scan(source, sink);
    }
    return text;
}

TEST(ZeldumpPlan, SameLinesAsAWalkOfTheItems)
{
    const Bytes log = RandomLog();
    zeldump::JsonlWriter fast;
    ItemWalkWriter slow;
    const std::string expected = Decode(log, slow);
    const std::string written = Decode(log, fast);
    // More than 1000 lines, so the comparison covers a large and varied log.
    ASSERT_GT(std::count(expected.begin(), expected.end(), '\n'), 1000);
    // One '[' per fields array and per field pair, so equal counts mean the same number of fields.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '['),
              std::count(written.begin(), written.end(), '['));
    // The first differing line, not megabytes of text.
    size_t start = 0;
    // Line by line, with each line keeping its newline, so a failure shows only the first line
    // that differs.
    while (start < expected.size()) {
        const size_t end = expected.find('\n', start);
        const std::string_view line(expected.data() + start, end - start + 1);
        ASSERT_EQ(std::string_view(written).substr(start, line.size()), line);
        start = end + 1;
    }
    // Catches text the fast writer adds after the last expected line.
    EXPECT_EQ(written.size(), expected.size());
}

} // namespace
