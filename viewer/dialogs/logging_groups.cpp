/*
 * Holds the group tables behind the logging dialogs' check lists, and the helpers that convert
 * between group numbers and one check flag per list item. A LoggingGroupList builds its items from
 * the standard table (with or without the gimbal stream), then the diagnostic table in System
 * mode, then a last all-diagnostics item numbered 0. ChecksOf fills the flags from a group list
 * ZEL reports, GroupsOf turns the flags back into numbers to send, and PresetChecks and
 * FollowAllDiagnostics change the flags in between. MissingRequiredGroups and ConfirmActionText
 * build the question asked before a selection without group 4 or 10 is sent.
 */
#include "logging_groups.h"

#include <algorithm>
#include <cstdlib>

namespace {

// clang-format off
constexpr LoggingGroupItem kStandardGroups[] = {
    {1, "    1 Navigation Solution"}, {2, "    2 Performance Metrics"},
    {3, "    3 Primary GNSS Data"}, {4, "    4 IMU Data"}, {5, "    5 Event 1"},
    {6, "    6 Event 2"}, {7, "    7 PPS Data"}, {8, "    8 Logging Status"},
    {9, "    9 DAHS Solution"}, {10, "  10 General Status and Fault Detection"},
    {11, "  11 Secondary GNSS Data"}, {12, "  12 Auxiliary 1 GNSS Data"},
    {13, "  13 Auxiliary 2 GNSS Data"}, {14, "  14 Calibrated installation parameters"},
    {15, "  15 Time-tagged DMI data"}, {16, "  16 Time-tagged Gimbal data"},
    {17, "  17 User Time Data"}, {20, "  20 Iin solution status"},
    {21, "  21 Modem Status 1"}, {22, "  22 Modem Status 2"},
    {25, "  25 Integrated DGPS Status"}, {26, "  26 Integrated DGPS Beacon Station"},
    {30, "  30 Event 3"}, {31, "  31 Event 4"}, {32, "  32 Event 5"}, {33, "  33 Event 6"},
    {44, "  44 IMU Fault Status"}, {99, "  99 Version and Statistics"},
    {10001, "10001 Primary GNSS data stream"}, {10002, "10002 IMU data stream"},
    {10003, "10003 Raw PPS data"}, {10006, "10006 Raw DMI data stream"},
    {10007, "10007 Auxiliary 1 GNSS data stream"}, {10008, "10008 Auxiliary 2 GNSS data stream"},
    {10009, "10009 Secondary GNSS data stream"}, {10010, "10010 Raw Gimbal data stream"},
    {10011, "10011 Raw Differential Corrections 1"}, {10012, "10012 Raw Differential Corrections 2"},
    {20000, "20000 Diagnostic"},
};
// 37 items, numbered 20003 to 20047 with gaps; outside System mode the all-diagnostics item stands
// for every one of them.
constexpr LoggingGroupItem kDiagnosticGroups[] = {
    {20003, "20003 DAHS Kalman Filter Data Set A"}, {20004, "20004 DAHS Kalman Filter Data Set B"},
    {20005, "20005 Processor Status"}, {20006, "20006 IIN CSC Status"},
    {20007, "20007 Update CSC Status"}, {20008, "20008 Prefilter CSC Status"},
    {20009, "20009 Extrapolate CSC Status"}, {20010, "20010 Discretes CSC Status"},
    {20011, "20011 IMU CSC Status"}, {20012, "20012 Primary GNSS CSC Status"},
    {20013, "20013 Secondary GNSS CSC Status"}, {20014, "20014 NMEA CSC Status"},
    {20015, "20015 Output Manager CSC Status"}, {20016, "20016 Input Manager CSC Status"},
    {20017, "20017 DAHS CSC Status"}, {20018, "20018 Status CSC Status"},
    {20019, "20019 Real-time Output CSC Status"}, {20020, "20020 Logging CSC Status"},
    {20021, "20021 Base 1 GNSS CSC Status"}, {20022, "20022 Auxiliary 1 GNSS CSC Status"},
    {20023, "20023 Auxiliary 2 GNSS CSC Status"}, {20025, "20025 Display Port CSC Status"},
    {20026, "20026 Data Port 1 CSC Status"}, {20027, "20027 NVM CSC Status"},
    {20028, "20028 KAR Update CSC status"}, {20029, "20029 KAR Extrapolate CSC status"},
    {20030, "20030 Base 2 GNSS CSC Status"}, {20031, "20031 IIN Kalman filter set A"},
    {20032, "20032 IIN Kalman filter set B"}, {20033, "20033 IIN Kalman filter set C"},
    {20035, "20035 IIN Kar Processing Status"}, {20036, "20036 DAHS Solution Status"},
    {20041, "20041 KAR Kalman filter set A"}, {20043, "20043 KAR Kalman filter set C"},
    {20044, "20044 Data Port CSC Status"}, {20046, "20046 Geoid Model CSC Status"},
    {20047, "20047 Data Port 2 CSC Status"},
};
// clang-format on

// Without the gimbal stream: the same table with 10010 left out.
std::vector<LoggingGroupItem> WithoutGimbal()
{
    std::vector<LoggingGroupItem> items;
    for (const LoggingGroupItem& item : kStandardGroups)
        if (item.number != 10010)
            items.push_back(item);
    return items;
}

// Every number here is in the standard table and none is 10010, so each preset group has an item
// in lists with or without the gimbal stream.
constexpr unsigned short kKavrelGroups[] = {1,     2,     4,     5,     9,     10,   99,
                                            10001, 10006, 10009, 10011, 10012, 20000};
constexpr unsigned short kRequiredGroups[] = {4, 10};

} // namespace

std::span<const LoggingGroupItem> StandardLoggingGroups(bool withGimbal)
{
    // Built once, on the first call; the returned span points into this static vector, so it stays
    // valid for the rest of the program.
    static const std::vector<LoggingGroupItem> withoutGimbal = WithoutGimbal();
    if (withGimbal)
        return kStandardGroups;
    return withoutGimbal;
}

std::span<const LoggingGroupItem> DiagnosticLoggingGroups()
{
    return kDiagnosticGroups;
}

std::span<const unsigned short> KavrelPresetGroups()
{
    return kKavrelGroups;
}

int KavrelPresetRate(int imuType)
{
    // IMU type 5 gives 300 Hz and type 17 gives 100 Hz; any other type, 255 included, gives 200
    // Hz.
    if (imuType == 5)
        return 300;
    if (imuType == 17)
        return 100;
    return 200;
}

std::span<const unsigned short> RequiredLoggingGroups()
{
    return kRequiredGroups;
}

std::vector<int> LoggingRates(int imuType)
{
    // Every IMU type gets these seven rates; type 5 or 18 then adds 300, type 17 adds nothing, and
    // any other type, 255 included, adds 200.
    std::vector<int> rates{1, 2, 10, 20, 25, 50, 100};
    if (imuType == 5 || imuType == 18)
        rates.push_back(300);
    else if (imuType != 17)
        rates.push_back(200);
    return rates;
}

std::string RateText(int hertz)
{
    return std::to_string(hertz) + " Hz";
}

int RateOfText(const std::string& text)
{
    // atoi reads the leading digits and stops at the blank: "50 Hz" gives 50, and text with no
    // leading number gives 0.
    return std::atoi(text.c_str());
}

// Two parallel vectors hold one number and one text per item, so an item's index is the same in
// both and in the dialog's flag vector.
LoggingGroupList::LoggingGroupList(bool withGimbal, bool systemMode) : _systemMode(systemMode)
{
    const auto add = [this](const LoggingGroupItem& item) {
        _numbers.push_back(item.number);
        _texts.emplace_back(item.text);
    };
    for (const LoggingGroupItem& item : StandardLoggingGroups(withGimbal))
        add(item);
    if (systemMode)
        for (const LoggingGroupItem& item : kDiagnosticGroups)
            add(item);
    // Number 0 marks the all-diagnostics item; IndexOf never returns it, so only
    // AllDiagnosticsIndex reaches it.
    add({0, kAllDiagnosticsText});
}

int LoggingGroupList::IndexOf(unsigned short number) const
{
    if (number == 0)
        return -1;
    // The first match wins; outside System mode a diagnostic number has no item and gives -1.
    const auto found = std::find(_numbers.begin(), _numbers.end(), number);
    return found == _numbers.end() ? -1 : static_cast<int>(found - _numbers.begin());
}

std::vector<bool> LoggingGroupList::ChecksOf(std::span<const unsigned short> groups) const
{
    // All flags start false, so a number without an item, such as a single diagnostic group
    // outside System mode, sets nothing.
    std::vector<bool> checks(static_cast<size_t>(Count()), false);
    for (const unsigned short number : groups)
        if (const int index = IndexOf(number); index >= 0)
            checks[static_cast<size_t>(index)] = true;
    // The last flag is set only when all 37 diagnostic numbers are in the received list; if one is
    // missing it stays clear, even when the rest are there.
    const bool all =
        std::all_of(std::begin(kDiagnosticGroups), std::end(kDiagnosticGroups),
                    [&](const LoggingGroupItem& item) {
                        return std::find(groups.begin(), groups.end(), item.number) != groups.end();
                    });
    checks[static_cast<size_t>(AllDiagnosticsIndex())] = all;
    return checks;
}

std::vector<unsigned short> LoggingGroupList::GroupsOf(const std::vector<bool>& checks) const
{
    std::vector<unsigned short> groups;
    // Stops before the last item, whose number 0 is never sent; the size check means a shorter
    // flag vector is never read past its end.
    for (int i = 0; i < AllDiagnosticsIndex() && i < static_cast<int>(checks.size()); ++i)
        if (checks[static_cast<size_t>(i)])
            groups.push_back(_numbers[static_cast<size_t>(i)]);
    const size_t last = static_cast<size_t>(AllDiagnosticsIndex());
    // In System mode the diagnostic items carry their own flags, so the last item adds nothing;
    // outside it, a checked last item appends all 37 numbers after the standard ones.
    if (!_systemMode && last < checks.size() && checks[last])
        for (const LoggingGroupItem& item : kDiagnosticGroups)
            groups.push_back(item.number);
    return groups;
}

std::vector<bool> LoggingGroupList::PresetChecks() const
{
    std::vector<bool> checks(static_cast<size_t>(Count()), false);
    // Every preset number has an item, so exactly these 13 items are checked; all others, the last
    // one included, stay clear.
    for (const unsigned short number : kKavrelGroups)
        if (const int index = IndexOf(number); index >= 0)
            checks[static_cast<size_t>(index)] = true;
    return checks;
}

void LoggingGroupList::FollowAllDiagnostics(std::vector<bool>& checks) const
{
    // Outside System mode no diagnostic number has an item, so IndexOf gives -1 for each and the
    // flags are left unchanged.
    const bool all = checks[static_cast<size_t>(AllDiagnosticsIndex())];
    for (const LoggingGroupItem& item : kDiagnosticGroups)
        if (const int index = IndexOf(item.number); index >= 0)
            checks[static_cast<size_t>(index)] = all;
}

std::vector<unsigned short> MissingRequiredGroups(const LoggingGroupList& list,
                                                  const std::vector<bool>& checks)
{
    if (std::none_of(checks.begin(), checks.end(), [](bool c) { return c; }))
        return {};
    std::vector<unsigned short> missing;
    // Groups 4 and 10 are both standard items, so each is reported whenever its flag is clear:
    // checking only group 1 returns {4, 10}.
    for (const unsigned short number : kRequiredGroups) {
        const int index = list.IndexOf(number);
        if (index >= 0 && !checks[static_cast<size_t>(index)])
            missing.push_back(number);
    }
    return missing;
}

std::string ConfirmActionText(std::span<const unsigned short> missing)
{
    if (missing.empty())
        return {};
    if (missing.size() == 1)
        return "Group " + std::to_string(missing[0]) + " not selected." +
               "\n\nThis group is required for Post-processing." + "\nDo you want to enable it?";
    std::string numbers;
    // Joins with ", " and a final " and ": {4, 10} gives "4 and 10", and {1, 4, 10} gives "1, 4
    // and 10".
    for (size_t i = 0; i < missing.size(); ++i) {
        if (i > 0)
            numbers += i + 1 == missing.size() ? " and " : ", ";
        numbers += std::to_string(missing[i]);
    }
    return "Groups " + numbers + " not selected." +
           "\n\nThese groups are required for Post-processing." + "\nDo you want to enable them?";
}
