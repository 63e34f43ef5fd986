// The group tables of the logging dialogs: what the check list holds, what
// a set of flags sends (the count is what is written), what ZEL's list
// checks, the rates by IMU type and the "Confirm Action" question.
#include "logging_groups.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Marks only the given indexes in a vector sized to the whole list, so Checked(list, {0, 3}) on
// the 39-item user list has 39 entries with positions 0 and 3 true. An index at or past Count()
// would write outside the vector, so every case passes only indexes the list holds.
std::vector<bool> Checked(const LoggingGroupList& list, std::initializer_list<int> indexes)
{
    std::vector<bool> checks(static_cast<size_t>(list.Count()), false);
    for (int index : indexes)
        checks[static_cast<size_t>(index)] = true;
    return checks;
}

// Gathers the diagnostic group numbers in table order. GroupsOf is expected to append them in that
// same order, and the received-group cases feed them to ChecksOf in it.
std::vector<unsigned short> DiagnosticNumbers()
{
    std::vector<unsigned short> numbers;
    for (const LoggingGroupItem& item : DiagnosticLoggingGroups())
        numbers.push_back(item.number);
    return numbers;
}

} // namespace

TEST(LoggingGroups, ListsHoldTheStandardThenDiagnosticItemsAndTheMasterLast)
{
    // The counts add up: 39 items in the plain list, one more when the gimbal group 10010 is
    // listed, and 37 more when System mode lists each diagnostic group, so 39 + 1 + 37 = 77. The
    // 37 matches the size of DiagnosticLoggingGroups checked after the loop.
    struct Case {
        bool gimbal, system;
        int count;
    } const cases[] = {{false, false, 39}, {true, false, 40}, {false, true, 76}, {true, true, 77}};
    for (const Case& c : cases) {
        const LoggingGroupList list(c.gimbal, c.system);
        EXPECT_EQ(list.Count(), c.count) << c.gimbal << c.system;
        EXPECT_EQ(list.Texts().back(), "Ostrevik Diagnostics");
        EXPECT_EQ(list.IndexOf(10010) >= 0, c.gimbal);
        EXPECT_EQ(list.IndexOf(20047) >= 0, c.system);
        // Group 20000 is listed in every combination, even outside System mode, and its text is
        // the number followed by a name.
        EXPECT_EQ(list.Texts()[static_cast<size_t>(list.IndexOf(20000))], "20000 Diagnostic");
    }
    EXPECT_EQ(DiagnosticLoggingGroups().size(), 37u);
}

TEST(LoggingGroups, SentGroupsFollowTheListAndTheMasterItemOutsideSystemMode)
{
    const LoggingGroupList user(false, false);
    const int master = user.AllDiagnosticsIndex();
    // Outside System mode the master item stands for every diagnostic
    // group: they follow the checked items, and the count covers them.
    std::vector<unsigned short> expected{1, 4};
    for (unsigned short number : DiagnosticNumbers())
        expected.push_back(number);
    // Indexes 0 and 3 are groups 1 and 4. With the master item also checked, all 37 diagnostic
    // numbers follow them in table order.
    EXPECT_EQ(user.GroupsOf(Checked(user, {0, 3, master})), expected);
    // The result follows the list's order, not the order the indexes were given, so {3, 0} still
    // gives 1 then 4.
    EXPECT_EQ(user.GroupsOf(Checked(user, {3, 0})), (std::vector<unsigned short>{1, 4}));

    // In System mode the diagnostic items are sent themselves.
    const LoggingGroupList system(true, true);
    // In System mode the master item's check adds nothing: only the individually checked 20005
    // goes out.
    EXPECT_EQ(
        system.GroupsOf(Checked(system, {system.IndexOf(20005), system.AllDiagnosticsIndex()})),
        (std::vector<unsigned short>{20005}));
}

TEST(LoggingGroups, ReceivedGroupsCheckTheirItems)
{
    std::vector<unsigned short> all = DiagnosticNumbers();
    // Drops the first diagnostic number, so the set is one short of complete and the master item
    // must stay unchecked in user mode.
    std::vector<unsigned short> allButOne(all.begin() + 1, all.end());
    struct Case {
        const char* what;
        bool system;
        std::vector<unsigned short> groups;
        std::vector<unsigned short> checked; // group numbers; 0 = the master item
    } const cases[] = {
        {"standard and unknown", false, {4, 10, 555, 10010}, {4, 10}},
        {"every diagnostic, user", false, all, {0}},
        {"all but one, user", false, allButOne, {}},
        {"diagnostic single, system", true, {20005, 1}, {1, 20005}},
        {"all but one, system", true, allButOne, allButOne},
    };
    for (const Case& c : cases) {
        // No gimbal item here, so group 10010 in the first case is as unknown as 555 and checks
        // nothing.
        const LoggingGroupList list(false, c.system);
        const std::vector<bool> checks = list.ChecksOf(c.groups);
        std::vector<unsigned short> got;
        for (int i = 0; i < list.Count(); ++i)
            if (checks[static_cast<size_t>(i)])
                got.push_back(list.NumberOf(i));
        std::vector<unsigned short> want = c.checked;
        // Both sides are sorted because got follows the list's order while the cases give their
        // groups in any order.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.what;
    }
}

TEST(LoggingGroups, RatesAndPresetFollowTheImuType)
{
    // Type 18 lists rates up to 300 Hz but presets 200, and type 17 stops at 100 with one rate
    // fewer. Type 255 gives eight rates ending at 200.
    struct Case {
        int imuType;
        int last;
        size_t count;
        int preset;
    } const cases[] = {{5, 300, 8, 300}, {18, 300, 8, 200}, {17, 100, 7, 100}, {255, 200, 8, 200}};
    for (const Case& c : cases) {
        const std::vector<int> rates = LoggingRates(c.imuType);
        EXPECT_EQ(rates.size(), c.count) << c.imuType;
        EXPECT_EQ(rates.front(), 1);
        EXPECT_EQ(rates.back(), c.last) << c.imuType;
        EXPECT_EQ(KavrelPresetRate(c.imuType), c.preset) << c.imuType;
    }
    // RateText and RateOfText convert between a rate and its "N Hz" text in both directions.
    EXPECT_EQ(RateText(25), "25 Hz");
    EXPECT_EQ(RateOfText("300 Hz"), 300);

    const LoggingGroupList list(true, false);
    // The preset on the gimbal list checks standard groups, several groups in the 10000 range, and
    // the diagnostic group 20000.
    EXPECT_EQ(list.GroupsOf(list.PresetChecks()),
              (std::vector<unsigned short>{1, 2, 4, 5, 9, 10, 99, 10001, 10006, 10009, 10011, 10012,
                                           20000}));
}

TEST(LoggingGroups, ConfirmActionNamesTheMissingRequiredGroups)
{
    // Index 3 holds group 4 and index 9 holds group 10, so checking both leaves nothing missing.
    // With nothing checked at all, no question is asked either.
    const LoggingGroupList list(true, false);
    struct Case {
        std::initializer_list<int> checked;
        std::vector<unsigned short> missing;
        const char* text;
    } const cases[] = {
        {{}, {}, ""},
        {{0},
         {4, 10},
         "Groups 4 and 10 not selected.\n\nThese groups are required for Post-processing.\n"
         "Do you want to enable them?"},
        {{0, 3},
         {10},
         "Group 10 not selected.\n\nThis group is required for Post-processing.\n"
         "Do you want to enable it?"},
        {{3, 9}, {}, ""},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned short> missing =
            MissingRequiredGroups(list, Checked(list, c.checked));
        EXPECT_EQ(missing, c.missing);
        // One missing group gives the singular sentence ("Group", "This group", "it"); two or more
        // give the plural.
        EXPECT_EQ(ConfirmActionText(missing), c.text);
    }
    const unsigned short three[] = {4, 10, 99};
    // Three or more missing groups are joined by commas with "and" before the last; only the
    // opening words are compared.
    EXPECT_EQ(ConfirmActionText(three).substr(0, 28), "Groups 4, 10 and 99 not sele");
}
