// The groups a simulated unit fills by profile, read back from the wire: laid
// out by their counts, enumerated fields within their codes, counters that
// climb, loads within 0-100 %, terminated texts, loopback addresses.
#include "sim_fixture.h"

#include "catalogue.h"
#include "group_profiles.h"
#include "item_path.h"
#include "record_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace {

using Records = std::vector<std::unique_ptr<CIcd_base>>;

// One leaf field of a decoded record. occurrence is how many earlier leaves shared the same path,
// so elements of repeated items can be told apart.
struct Leaf {
    const CItem* item;
    std::string path;
    int occurrence;
};

std::vector<Leaf> Leaves(const CIcd_base& record)
{
    std::vector<Leaf> leaves;
    std::map<std::string, int> seen;
    VisitLeaves(*record.Data(), [&](const std::string& path, const CItem& leaf) {
        // seen[path]++ yields 0 for the first leaf at a path and 1 for the next, in the order
        // VisitLeaves reaches them.
        leaves.push_back({&leaf, path, seen[path]++});
    });
    return leaves;
}

// Every group the simulator knows, as one run of a unit outputting them all.
class SimProfiles : public ::testing::Test
{
protected:
    // Runs once for the suite. One unit shows every group at fast pace for kSeconds seconds, and
    // each group record it sent is decoded into records. The tests below only read that map, so
    // they do not depend on each other's order.
    static void SetUpTestSuite()
    {
        QString error;
        bool help = false;
        auto options = ParseSimArguments({"--display-groups", "all", "--fast"}, &error, &help);
        ASSERT_TRUE(options) << error.toStdString();
        SimFixture sim(*options);
        sim.Run(1.0);
        // A controller has the unit navigate (and log) and save its settings.
        Controller controller(sim);
        auto navigate = MakeMessage(50);
        Put(*navigate, "Navigation Mode", 2);
        // Each message must be answered with code 1; FiguresFollowWhatTheUnitWasSent counts on
        // both being accepted.
        EXPECT_EQ(controller.Send(*navigate, 1).code, 1);
        auto save = MakeMessage(54);
        Put(*save, "Control", 1);
        EXPECT_EQ(controller.Send(*save, 2).code, 1);
        // Starts at 1 because one second already ran before the messages, making kSeconds seconds
        // in all.
        for (int second = 1; second < kSeconds; ++second)
            sim.Run(1.0); // a second at a time, so the listener keeps up
        records = new std::map<int, Records>;
        for (const SimFixture::Record& r : sim.ScanAll()) {
            // Only group records are kept; any other record the scan returns is skipped.
            if (!r.isGroup)
                continue;
            EXPECT_EQ(r.check, kValidGroup) << r.number;
            auto decoded = DecodeRecord(r);
            // The decoded size must equal the bytes received, which checks that variable-length
            // parts were laid out from the counts in the record.
            EXPECT_EQ(decoded->Get_size(), r.bytes.size())
                << "group " << r.number << ": the byte count is not the one its counts give";
            (*records)[r.number].push_back(std::move(decoded));
        }
    }
    static void TearDownTestSuite()
    {
        // records is a raw pointer created in SetUpTestSuite; it is freed and cleared here once
        // the suite ends.
        delete records;
        records = nullptr;
    }

    static constexpr int kSeconds = 16;
    static std::map<int, Records>* records;
};
std::map<int, Records>* SimProfiles::records = nullptr;

// Group numbers from the navigation catalogue followed by the extended catalogue, used as the list
// that every group must arrive from.
std::vector<int> KnownGroups()
{
    std::vector<int> numbers;
    for (auto table : {NavigationGroupCatalogue(), ExtendedGroupCatalogue()})
        for (const CatalogueEntry& entry : table)
            numbers.push_back(entry.number);
    return numbers;
}

} // namespace

TEST_F(SimProfiles, EveryGroupArrivesFilledAndChanges)
{
    for (int number : KnownGroups()) {
        SCOPED_TRACE("group " + std::to_string(number));
        const Records& got = (*records)[number];
        // At least kSeconds - 1 = 15 records per group over the 16 seconds, allowing one fewer
        // than one per second.
        ASSERT_GE(got.size(), static_cast<size_t>(kSeconds) - 1);
        // Availability and text termination are checked only on the last record of each group.
        for (const Leaf& leaf : Leaves(*got.back())) {
            EXPECT_FALSE(leaf.item->IsNotAvailable()) << leaf.path << " is not available";
            if (leaf.item->ValueKind() == EValue_kind::Text) {
                const auto* bytes = reinterpret_cast<const char*>(leaf.item->Get_data_pointer());
                // strnlen stops at the field size, so a length equal to Get_size means no NUL
                // inside the field.
                const size_t length = strnlen(bytes, leaf.item->Get_size());
                EXPECT_LT(length, leaf.item->Get_size()) << leaf.path << " has no NUL";
                EXPECT_GT(length, 0u) << leaf.path << " is empty";
            }
        }
        // Something in the group data moves (the envelope's times always do).
        const CComposite_item& first = *got.front()->Data();
        // Compares each later record with the first, by size and then byte by byte, and stops at
        // the first that differs.
        EXPECT_TRUE(std::any_of(got.begin() + 1, got.end(),
                                [&](const auto& later) {
                                    const CComposite_item& data = *later->Data();
                                    return first.Get_size() != data.Get_size() ||
                                           std::memcmp(first.Get_data_pointer(),
                                                       data.Get_data_pointer(),
                                                       first.Get_size()) != 0;
                                }))
            << "nothing changed in " << got.size() << " records";
    }
}

TEST_F(SimProfiles, FieldsFollowTheirGenerators)
{
    // For every profiled group, each leaf with a profile row is checked against that row's
    // generator in every record; leaves without a row are skipped.
    for (const GroupProfile& profile : GroupProfiles()) {
        SCOPED_TRACE("group " + std::to_string(profile.number));
        const Records& got = (*records)[profile.number];
        ASSERT_FALSE(got.empty());
        std::set<const FieldProfile*> used;
        std::map<std::string, std::vector<double>> series; // counters, by path and occurrence
        for (const auto& record : got) {
            for (const Leaf& leaf : Leaves(*record)) {
                const FieldProfile* row = FindFieldProfile(profile, leaf.path, leaf.occurrence);
                if (!row)
                    continue;
                used.insert(row);
                const double value = leaf.item->GetReal();
                switch (row->kind) {
                case EGenerator::Codes: {
                    const auto codes = ProfileCodes(*row);
                    EXPECT_NE(std::find(codes.begin(), codes.end(), leaf.item->GetInteger()),
                              codes.end())
                        << leaf.path << " = " << value << " is not one of " << row->text;
                    break;
                }
                case EGenerator::Texts: {
                    const auto texts = ProfileTexts(*row);
                    EXPECT_NE(std::find(texts.begin(), texts.end(), leaf.item->GetString()),
                              texts.end())
                        << leaf.path;
                    break;
                }
                // For a value within b of the centre a, with a = 50 and b = 10, an integer field
                // may read from 39.5 to 60.5, so 40 to 60.
                case EGenerator::Wave:
                    // Integers are rounded to the nearest.
                    EXPECT_LE(std::fabs(value - row->a), row->b + 0.5) << leaf.path;
                    break;
                case EGenerator::Noise:
                    EXPECT_GE(value, row->a) << leaf.path;
                    EXPECT_LE(value, row->b) << leaf.path;
                    break;
                case EGenerator::Load:
                    EXPECT_GE(value, 0) << leaf.path;
                    EXPECT_LE(value, 100) << leaf.path;
                    break;
                // Both the top and the lowest byte must be 127, so the address reads 127 at either
                // end whatever the byte order.
                case EGenerator::Loopback: {
                    const auto address = static_cast<unsigned long>(leaf.item->GetInteger());
                    EXPECT_EQ(address >> 24, 127u) << leaf.path;
                    EXPECT_EQ(address & 0xFF, 127u) << leaf.path << " reads differently backwards";
                    break;
                }
                case EGenerator::Counter:
                    // Only counters whose b * kSeconds reaches 4 are followed: b = 0.25 gives 4
                    // and qualifies, while b = 0.2 gives 3.2 and does not.
                    if (row->b * kSeconds >= 4)
                        series[leaf.path + "#" + std::to_string(leaf.occurrence)].push_back(value);
                    break;
                default:
                    break;
                }
            }
        }
        for (const auto& [path, values] : series) {
            // Climbs, or wraps at its width (never through the not-available value).
            EXPECT_NE(values.front(), values.back()) << path << " does not climb";
            for (size_t i = 1; i < values.size(); ++i)
                EXPECT_TRUE(values[i] >= values[i - 1] || values[i] < values[i - 1] / 2)
                    << path << " went back from " << values[i - 1] << " to " << values[i];
        }
        // Every row matches a field: a misspelt path would match none.
        const auto leaves = Leaves(*got.back());
        for (const FieldProfile& row : profile.fields)
            EXPECT_TRUE(used.count(&row) ||
                        std::any_of(leaves.begin(), leaves.end(),
                                    [&](auto& l) { return ProfilePathMatches(row.path, l.path); }))
                << "no field matches \"" << row.path << "\"";
    }
}

TEST_F(SimProfiles, CodedFieldsHoldCodesTheWindowsKnow)
{
    // The codes the status windows turn into texts, and the file-open
    // status the process windows show as "Ok".
    struct Coded {
        int group;
        const char* path;
        long long low, high;
    };
    // Each row is a group, a field path, and the inclusive range of codes the field may hold. The
    // fopen fields must always read 1.
    const Coded coded[] = {
        {4, "Data Rate", 0, 7},
        {9, "Solution Status", 0, 6},
        {17, "User Time Valid", 0, 1},
        {29, "OmniSTAR Status", 0, 7},
        {29, "Active Flag", 0, 1},
        {20000, "DMI Direction", 0, 2},
        {20000, "Pri GPS Autoconfig Status", 0, 1},
        {20006, "Error. of fopen", 1, 1},
        {20007, "Error. of fopen", 1, 1},
        {20008, "Fopen Error", 1, 1},
        {20009, "Error. of fopen", 1, 1},
        {20010, "Direction of travel", 0, 2},
        {20012, "Autoconfig Status", 0, 1},
        {20017, "Error of fopen", 1, 1},
        {20021, "Posted Base Position Type", 0, 2},
        {20028, "Error. of fopen", 1, 1},
        {20029, "Error. of fopen", 1, 1},
        {20030, "Posted Base Position Type", 0, 2},
        {20046, "Error. of fopen", 1, 1},
    };
    for (const Coded& c : coded) {
        std::set<long long> seen;
        for (const auto& record : (*records)[c.group]) {
            // The -1 passed to Get is below every low bound in the table, so a value of -1 fails
            // the range check.
            const long long value = Get(*record, c.path, -1);
            EXPECT_GE(value, c.low) << c.group << " " << c.path;
            EXPECT_LE(value, c.high) << c.group << " " << c.path;
            seen.insert(value);
        }
        const FieldProfile* row = FindFieldProfile(*FindGroupProfile(c.group), c.path, 0);
        ASSERT_NE(row, nullptr) << c.group << " " << c.path;
        // Only rows driven by a Codes generator must show more than one value over the run.
        if (row->kind == EGenerator::Codes) {
            EXPECT_GT(seen.size(), 1u) << c.group << " " << c.path << " does not cycle";
        }
    }
}

TEST_F(SimProfiles, LoadFiguresAreConsistent)
{
    // For every group 20005 record, minimum ≤ current ≤ maximum, minimum ≤ average ≤ maximum, and
    // maximum ≤ 100.
    for (const auto& record : (*records)[20005]) {
        const long long current = Get(*record, "Current CPU Load");
        const long long average = Get(*record, "Average CPU Load");
        const long long maximum = Get(*record, "Maximum CPU Load");
        const long long minimum = Get(*record, "Minimum CPU Load");
        EXPECT_LE(minimum, current);
        EXPECT_LE(current, maximum);
        EXPECT_LE(minimum, average);
        EXPECT_LE(average, maximum);
        EXPECT_LE(maximum, 100);
    }
}

TEST_F(SimProfiles, VariableGroupsCarryWhatTheirCountsSay)
{
    // Raw auxiliary data: whole NMEA sentences of the given length.
    for (int number : {23, 24}) {
        for (const auto& record : (*records)[number]) {
            const std::string raw = Field(*record, "Raw Data")->GetString();
            // The byte count field must equal the length of the Raw Data text.
            EXPECT_EQ(static_cast<long long>(raw.size()), Get(*record, "Variable Data Byte Count"));
            ASSERT_GT(raw.size(), 10u);
            EXPECT_EQ(raw.front(), '$');
            // In a sentence ending "*hh\r\n", the '*' sits five bytes from the end, followed by
            // two checksum characters and CR LF.
            EXPECT_EQ(raw.substr(raw.size() - 5, 1), "*") << raw;
            EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");
        }
    }
    // Kalman filter groups: as many elements as the counts, each a value.
    for (int number : {20003, 20004, 20031, 20032, 20033, 20041, 20043}) {
        SCOPED_TRACE("group " + std::to_string(number));
        // Only the last record of each group is checked here.
        const auto& record = (*records)[number].back();
        const long long measurements = Get(*record, "Number of Measurements", -1);
        const long long states = Get(*record, "Number of States", -1);
        EXPECT_TRUE(measurements > 0 || states > 0);
        if (measurements > 0) {
            // The measurement array is named "z data" in 20004, "z" in 20032 and "meas_res" in the
            // other groups.
            const char* array = number == 20004 ? "z data" : number == 20032 ? "z" : "meas_res";
            auto* items = dynamic_cast<CComposite_item*>(Field(*record, array));
            ASSERT_NE(items, nullptr);
            // The bound element count must equal the count field read from the same record.
            EXPECT_EQ(items->BoundChildCount(), measurements);
        }
        if (states > 0) {
            auto* items = dynamic_cast<CComposite_item*>(Field(*record, "x_minus"));
            ASSERT_NE(items, nullptr);
            EXPECT_EQ(items->BoundChildCount(), states);
        }
    }
}

TEST_F(SimProfiles, SatellitesInSolutionHaveTheirPrns)
{
    for (int number : {9, 20, 20035, 20036}) {
        for (const auto& record : (*records)[number]) {
            auto* prns =
                dynamic_cast<CComposite_item*>(Field(*record, "PRN to Measurement Assignment"));
            ASSERT_NE(prns, nullptr);
            int assigned = 0;
            for (int i = 0; i < prns->BoundChildCount(); ++i)
                assigned += prns->GetChild(i)->GetInteger() != 0;
            EXPECT_EQ(assigned, Get(*record, "Number of SV's In Solution")) << number;
        }
    }
}

TEST_F(SimProfiles, FiguresFollowWhatTheUnitWasSent)
{
    // Two messages accepted (50, then 54), none rejected; the unit logs.
    const auto& input = (*records)[20016].back();
    // The totals count the two messages sent in SetUpTestSuite, 50 then 54, so 54 is the last
    // message ID.
    EXPECT_EQ(Get(*input, "Total Messages Received"), 2);
    EXPECT_EQ(Get(*input, "Total Messages Rejected"), 0);
    EXPECT_EQ(Get(*input, "ID of Last Message Received"), 54);
    EXPECT_EQ(Get(*input, "ID of Last Rejected Message"), 0);
    const auto& diagnostic = (*records)[20000].back();
    EXPECT_EQ(Get(*diagnostic, "No. Control Port Msgs Received"), 2);
    EXPECT_EQ(Get(*diagnostic, "Control Port Last Msg ID"), 54);
    EXPECT_EQ(Get(*(*records)[20027].back(), "No. of Save Requests"), 1);
    // The logging state reads "Idle" in the first record and "Writing" in the last, after the
    // navigate message.
    EXPECT_EQ(Field(*(*records)[20020].back(), "Name of current logging state")->GetString(),
              "Writing");
    EXPECT_EQ(Field(*(*records)[20020].front(), "Name of current logging state")->GetString(),
              "Idle");
}

TEST_F(SimProfiles, VersionTextCarriesTheReceiverCodes)
{
    const std::string version =
        Field(*(*records)[99].back(), "System Version and Options")->GetString();
    // Both the primary and the secondary entries must appear in the version text of the last group
    // 99 record.
    EXPECT_NE(version.find("PGPS17"), std::string::npos) << version;
    EXPECT_NE(version.find("SGPS17"), std::string::npos) << version;
}

TEST(SimDisplay, RatesAndTheSelectionAtPowerUp)
{
    QString error;
    bool help = false;
    auto options = ParseSimArguments(
        {"--display-groups", "4,20005,99", "--rate", "4=50", "--rate", "20005=2"}, &error, &help);
    ASSERT_TRUE(options) << error.toStdString();
    SimFixture sim(*options);
    // The selection is in effect right after construction, before any time runs.
    EXPECT_EQ(sim.unit->DisplayGroups(), QVector<int>({4, 20005, 99}));
    sim.Run(2.0, 0.01);
    std::map<int, int> counts;
    for (const SimFixture::Record& r : sim.ScanAll())
        if (r.isGroup)
            ++counts[r.number];
    // Over two seconds, rate 50 gives about 100 records of group 4 and rate 2 about 4 of group
    // 20005. Group 99, with no --rate, gives about 2. A margin of one either way allows for timing
    // at the edges.
    EXPECT_NEAR(counts[4], 100, 1);
    EXPECT_NEAR(counts[20005], 4, 1);
    EXPECT_NEAR(counts[99], 2, 1);
    // Exactly three groups arrived, so nothing outside the selection was sent.
    EXPECT_EQ(counts.size(), 3u);
}
