// Every declared record, through the catalogue tables: lengths, envelope,
// layout and defaults.

#include "catalogue.h"
#include "item_path.h"
#include "messages.h"
#include "navigation_groups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Expected length and name of a newly built record, looked up by record number; each test compares
// them with what the catalogue entry's make builds.
struct Expected {
    unsigned total; // length of a newly built record
    const char* name;
};

// Lengths of newly built records as the record tables state them.
const std::map<unsigned, Expected> kGroupLengths = {
    {1, {140, "Group 1"}},    {2, {88, "Group 2"}},     {3, {1284, "Group 3"}},
    {4, {68, "Group 4"}},     {5, {44, "Group 5"}},     {6, {44, "Group 6"}},
    {7, {44, "Group 7"}},     {8, {56, "Group 8"}},     {9, {80, "Group 9"}},
    {10, {68, "Group 10"}},   {11, {1284, "Group 11"}}, {12, {1280, "Group 12"}},
    {13, {1280, "Group 13"}}, {14, {124, "Group 14"}},  {17, {48, "Group 17"}},
    {20, {68, "Group 20"}},   {21, {124, "Group 21"}},  {22, {124, "Group 22"}},
    {23, {48, "Group 23"}},   {24, {48, "Group 24"}},   {29, {72, "Group 29"}},
    {30, {44, "Group 30"}},   {31, {44, "Group 31"}},   {32, {44, "Group 32"}},
    {33, {44, "Group 33"}},   {44, {52, "Group 44"}},   {99, {340, "Group 99"}},
};

// Keyed by message number like the group table above. The keys of both tables are also the exact
// sets of numbers the catalogues must hold, so a record added to or removed from a catalogue needs
// its row here too. Message 34 is the only one whose expected name is a title rather than "Message
// N".
const std::map<unsigned, Expected> kMessageLengths = {
    {0, {52, "Message 0"}},    {20, {92, "Message 20"}},     {21, {40, "Message 21"}},
    {22, {60, "Message 22"}},  {24, {32, "Message 24"}},     {25, {44, "Message 25"}},
    {30, {24, "Message 30"}},  {31, {24, "Message 31"}},     {32, {24, "Message 32"}},
    {33, {36, "Message 33"}},  {34, {20, "COM Port Setup"}}, {35, {88, "Message 35"}},
    {36, {84, "Message 36"}},  {37, {248, "Message 37"}},    {38, {248, "Message 38"}},
    {39, {16, "Message 39"}},  {40, {64, "Message 40"}},     {41, {60, "Message 41"}},
    {50, {16, "Message 50"}},  {51, {28, "Message 51"}},     {52, {20, "Message 52"}},
    {53, {84, "Message 53"}},  {54, {16, "Message 54"}},     {55, {32, "Message 55"}},
    {56, {88, "Message 56"}},  {57, {16, "Message 57"}},     {58, {16, "Message 58"}},
    {60, {108, "Message 60"}}, {61, {20, "Message 61"}},     {62, {20, "Message 62"}},
    {65, {72, "Message 65"}},  {66, {28, "Message 66"}},     {90, {16, "Message 90"}},
    {91, {16, "Message 91"}},  {92, {32, "Message 92"}},     {93, {20, "Message 93"}},
};

// Groups first, then messages, each in its catalogue's order; the extended groups are left out and
// only added in the view test.
std::vector<const CatalogueEntry*> AllEntries()
{
    std::vector<const CatalogueEntry*> all;
    for (const CatalogueEntry& e : NavigationGroupCatalogue())
        all.push_back(&e);
    for (const CatalogueEntry& e : MessageCatalogue())
        all.push_back(&e);
    return all;
}

// Trace text such as "group 3" or "message 34", so a failure inside a loop over all records names
// the record it came from.
std::string Label(const CatalogueEntry& e)
{
    return std::string(e.isGroup ? "group " : "message ") + std::to_string(e.number);
}

// Byte distance of an item from the start of its record, found by subtracting the two data
// pointers; it assumes the item points into the record's own buffer.
long Offset(const CIcd_base& record, const CItem& item)
{
    return static_cast<long>(item.Get_data_pointer() - record.Get_data_pointer());
}

} // namespace

TEST(Catalogue, TablesHoldExactlyTheDeclaredRecords)
{
    // A number met twice makes insert return false, which the expectations below report with the
    // number.
    std::set<unsigned> groups, messages;
    for (const CatalogueEntry& e : NavigationGroupCatalogue()) {
        EXPECT_TRUE(e.isGroup);
        EXPECT_TRUE(groups.insert(e.number).second) << "twice: " << e.number;
        // Lookup by kind and number must return this same catalogue entry, not an equal copy.
        EXPECT_EQ(FindCatalogueEntry(true, e.number), &e);
    }
    for (const CatalogueEntry& e : MessageCatalogue()) {
        EXPECT_FALSE(e.isGroup);
        EXPECT_TRUE(messages.insert(e.number).second) << "twice: " << e.number;
        EXPECT_EQ(FindCatalogueEntry(false, e.number), &e);
    }
    std::set<unsigned> wantGroups, wantMessages;
    for (const auto& [n, x] : kGroupLengths)
        wantGroups.insert(n);
    for (const auto& [n, x] : kMessageLengths)
        wantMessages.insert(n);
    EXPECT_EQ(groups, wantGroups);
    EXPECT_EQ(messages, wantMessages);

    // Groups that pass the checks but are not decoded have no entry.
    for (unsigned short undecoded : {15, 16, 25, 26, 10001, 10012})
        EXPECT_EQ(FindCatalogueEntry(true, undecoded), nullptr) << undecoded;
    // For groups the title differs from the record's name (group 20's name is "Group 20"); for
    // messages the title equals the name, as the length test checks.
    EXPECT_STREQ(FindCatalogueEntry(true, 20)->title, "Iin solution status");
    EXPECT_STREQ(FindCatalogueEntry(false, 34)->title, "COM Port Setup");
}

// Length, byte count, name and number of every newly built record, and a
// record that passes its check once its checksum is made.
TEST(Catalogue, NewRecordsHaveTheStatedLengthsAndPassTheirCheck)
{
    // The ASSERT below returns from the whole test body, so a record with no table row stops the
    // checks of every record after it.
    for (const CatalogueEntry* e : AllEntries()) {
        SCOPED_TRACE(Label(*e));
        const auto& table = e->isGroup ? kGroupLengths : kMessageLengths;
        ASSERT_TRUE(table.count(e->number));
        const Expected& want = table.at(e->number);

        // A null buffer and zero size build a new record rather than a view over outside bytes.
        auto record = e->make(nullptr, 0);
        EXPECT_EQ(record->Get_size(), want.total);
        // The header's byte count is the total less 8: for group 1, 140 bytes built and 132
        // counted.
        EXPECT_EQ(record->Header().Byte_count.Get(), want.total - 8);
        EXPECT_EQ(record->Header().Icd_id.Get(), e->number);
        EXPECT_EQ(record->GetNumber(), e->number);
        EXPECT_EQ(record->IsGroup(), e->isGroup);
        EXPECT_STREQ(record->Get_name(), want.name);
        // The end mark takes the last two bytes, e.g. offset 138 of group 1's 140.
        EXPECT_EQ(Offset(*record, record->Footer().End_mark), long(want.total) - 2);
        EXPECT_EQ(record->Footer().End_mark.GetString(), "$#");
        if (!e->isGroup) {
            EXPECT_STREQ(e->title, want.name);
        }

        record->Set_checksum();
        // The check runs on a separate CIcd_id over the same bytes, so it judges the wire image
        // and not the record object's fields.
        CIcd_id id(record->Get_data_pointer(), record->Get_allocated_size());
        EXPECT_EQ(id.Check_record(record->Get_size()), e->isGroup ? kValidGroup : kValidMessage);
        EXPECT_EQ(id.Get_byte_count(), want.total - 8);
    }
}

// The wire image has no gaps and no overlaps, every path is unique, and the
// record's data end where the footer begins.
TEST(Catalogue, LeavesTileTheRecordWithUniquePaths)
{
    for (const CatalogueEntry* e : AllEntries()) {
        SCOPED_TRACE(Label(*e));
        auto record = e->make(nullptr, 0);
        // Offset where the next leaf must start; each sized leaf moves it on by its size.
        long next = 0;
        std::set<std::string> paths;
        VisitLeaves(*record, [&](const std::string& path, const CItem& leaf) {
            EXPECT_TRUE(paths.insert(path).second) << "duplicate path " << path;
            const long at = Offset(*record, leaf);
            // A zero-size leaf that is not Bytes is a bit range: it must lie before the current
            // offset and does not move it. A zero-size Bytes leaf still has to start exactly at
            // the offset.
            if (leaf.Get_size() == 0 && leaf.ValueKind() != EValue_kind::Bytes) {
                // A bit range lies inside its bit field, just before it.
                EXPECT_LT(at, next) << path;
                return;
            }
            EXPECT_EQ(at, next) << path;
            next = at + leaf.Get_size();
        });
        // After the last leaf the offset must equal the record size, so the leaves cover every
        // byte up to the end.
        EXPECT_EQ(next, record->Get_size());
        // The data section must start 34 bytes into a group and 10 into a message.
        EXPECT_EQ(record->Data()->Get_data_pointer() - record->Get_data_pointer(),
                  e->isGroup ? 34 : 10);
    }
}

// A record built over an outside buffer is a view: it never writes into it,
// since that buffer may hold a record being read.
TEST(Catalogue, ViewsLeaveTheirBufferUntouched)
{
    // Refilled with the pattern for each record, so every record is judged against an untouched
    // buffer rather than what the one before left.
    std::vector<unsigned char> buffer(2048);
    auto entries = AllEntries();
    for (const CatalogueEntry& e : ExtendedGroupCatalogue())
        entries.push_back(&e);
    for (const CatalogueEntry* e : entries) {
        SCOPED_TRACE(Label(*e));
        std::fill(buffer.begin(), buffer.end(), 0xA5);
        // The size is cast to unsigned short; 2048 fits.
        auto view = e->make(buffer.data(), static_cast<unsigned short>(buffer.size()));
        EXPECT_FALSE(view->OwnsBuffer());
        EXPECT_EQ(view->Get_data_pointer(), buffer.data());
        size_t changed = 0;
        // Counts bytes that no longer hold the fill pattern; any write by make shows as a nonzero
        // count.
        for (unsigned char c : buffer)
            changed += c != 0xA5;
        EXPECT_EQ(changed, 0u);
    }
}

// Defaults that are easy to get wrong: argument order, bit-range merging,
// texts, not-available values, values restored after a count change.
TEST(Catalogue, NotableDefaults)
{
    struct Case {
        bool isGroup;
        unsigned short number;
        const char* path;
        double value; // NaN: not available
    };
    const double na = std::numeric_limits<double>::quiet_NaN();
    // The 0.05f expectation is a float widened to double, matching a value stored as float; a
    // plain 0.05 would miss by far more than EXPECT_DOUBLE_EQ's few-ulp tolerance.
    const Case cases[] = {
        {false, 20, "Message Data/Time Types", 1},
        {false, 20, "Message Data/Time 2 Type", 0},
        {false, 20, "Message Data/Multipath", 2},
        {false, 30, "Message Data/COM2 Protocol/Baud Rate", 2},
        {false, 30, "Message Data/COM2 Protocol/Parity", 0},
        {false, 30, "Message Data/COM2 Protocol/Data/Stop Bits", 2},
        {false, 30, "Message Data/GRAM Antenna Freq.", na},
        {false, 24, "Message Data/User Attitude Accuracy", 0.05f},
        {false, 41, "Message Data/Satellite Frequency", 1557845000.0},
        {false, 51, "Message Data/Number of Groups for Display", 4},
        {false, 51, "Message Data/Display Port Groups/Display Port Groups 3", 10},
        {false, 51, "Message Data/Reserved Field", 0},
        {false, 52, "Message Data/Number of Groups for Data", 0},
        {false, 52, "Message Data/Data Port Output Rate", 1},
        {false, 53, "Message Data/Logging Port Output Rate", 1},
        {false, 34, "Message Data/Number of Ports", 0},
        {false, 35, "Message Data/Number of NMEA ports", 0},
        {false, 35, "Message Data/Assigned NMEA ports/Assigned NMEA ports 9/Update Rate Selection",
         0},
        {false, 90, "Message Data/Control", na},
        {false, 92, "Message Data/Reserved", na},
        {true, 1, "Group Data/Position/Latitude Component", na},
        {true, 3, "Group Data/Variable Section Byte Count", 20},
        {true, 3, "Group Data/SV Record/SV Record 59/SV L2 Signal/Noise Ratio", na},
        {true, 23, "Group Data/Variable Data Byte Count", 0},
        {true, 29, "Group Data/Satellite Frequency", 1557845000.0},
        {true, 29, "Group Data/OmniSTAR Operation Mode", 2},
        {true, 44, "Group Data/IMU Temperature", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.path);
        auto record = FindCatalogueEntry(c.isGroup, c.number)->make(nullptr, 0);
        // Paths join item names with "/", and repeated items carry their index, as in "Display
        // Port Groups 3"; the ASSERT ends the whole test on the first path not found.
        CItem* item = FindItem(*record, c.path);
        ASSERT_NE(item, nullptr);
        // NaN never compares equal, so those cases are checked through IsNotAvailable instead of
        // GetReal.
        if (std::isnan(c.value))
            EXPECT_TRUE(item->IsNotAvailable());
        else
            EXPECT_DOUBLE_EQ(item->GetReal(), c.value);
    }

    // Text defaults are read from the concrete record classes, where an empty text is expected to
    // read back as "".
    CMessage53 logging;
    EXPECT_EQ(logging.File_name_base.GetString(), "default");
    EXPECT_EQ(logging.Reserved_field.GetString(), "");
    CGroup99 versions;
    EXPECT_EQ(versions.System_version_and_options.GetString(), "");
}
