#pragma once

#include <span>
#include <string>
#include <vector>

// The group tables shared by the logging dialogs (data ports and removable
// media): the items of their group check lists, the Kavrel preset, the
// groups post-processing needs, the rate list by IMU type and the question
// asked when a needed group is missing. No widgets here: the dialogs keep
// one flag per list item and use these to fill and read them.

struct LoggingGroupItem {
    unsigned short number;
    const char* text;
};

// The gimbal stream (10010) is listed only by the logging-port and media
// dialogs, not by the real-time output dialog.
std::span<const LoggingGroupItem> StandardLoggingGroups(bool withGimbal);
// The 37 diagnostic groups, listed after the standard ones in System mode.
std::span<const LoggingGroupItem> DiagnosticLoggingGroups();
// The last item of every list: stands for all diagnostic groups together.
inline constexpr char kAllDiagnosticsText[] = "Ostrevik Diagnostics";

// Groups of the "Kavrel" preset, and its rate in hertz for an IMU type.
std::span<const unsigned short> KavrelPresetGroups();
int KavrelPresetRate(int imuType);
// Groups that post-processing cannot do without.
std::span<const unsigned short> RequiredLoggingGroups();

// Rates offered for an IMU type (255: not known yet), in hertz, and their
// item text ("%d Hz"); the rate an item text stands for (its leading number).
std::vector<int> LoggingRates(int imuType);
std::string RateText(int hertz);
int RateOfText(const std::string& text);

// One group check list: the standard items, the diagnostic items in System
// mode, and the all-diagnostics item last. Check flags run one per item.
class LoggingGroupList
{
public:
    LoggingGroupList(bool withGimbal, bool systemMode);

    int Count() const { return static_cast<int>(_texts.size()); }
    int AllDiagnosticsIndex() const { return Count() - 1; }
    const std::vector<std::string>& Texts() const { return _texts; }
    // The group an item stands for; 0 for the all-diagnostics item.
    unsigned short NumberOf(int index) const { return _numbers[static_cast<size_t>(index)]; }
    int IndexOf(unsigned short number) const;
    bool HasDiagnosticItems() const { return _systemMode; }

    // The flags for ZEL's group list: unknown numbers and, outside System
    // mode, single diagnostic groups are skipped; the last item is set when
    // every diagnostic group is present.
    std::vector<bool> ChecksOf(std::span<const unsigned short> groups) const;
    // The group numbers to send for the flags, in list order. Outside System
    // mode the checked last item adds every diagnostic group.
    std::vector<unsigned short> GroupsOf(const std::vector<bool>& checks) const;
    // The flags of the Kavrel preset.
    std::vector<bool> PresetChecks() const;
    // The flags after the all-diagnostics item was clicked (System mode):
    // every diagnostic item follows it.
    void FollowAllDiagnostics(std::vector<bool>& checks) const;

private:
    bool _systemMode;
    std::vector<unsigned short> _numbers;
    std::vector<std::string> _texts;
};

// The required groups the flags leave out (none when nothing is checked:
// an empty selection asks nothing).
std::vector<unsigned short> MissingRequiredGroups(const LoggingGroupList& list,
                                                  const std::vector<bool>& checks);
// The "Confirm Action" question for the missing groups.
std::string ConfirmActionText(std::span<const unsigned short> missing);
inline constexpr char kConfirmActionTitle[] = "Confirm Action";
