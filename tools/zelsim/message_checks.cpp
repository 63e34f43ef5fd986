#include "message_checks.h"

#include "icd_base.h"
#include "item_path.h"

#include <bit>
#include <cmath>

namespace {

enum class Rule : unsigned char {
    Range,        // min <= value <= max (a NaN breaks it)
    CountAndMask, // a count no larger than max whose ports the mask marks one bit each
};

struct FieldCheck {
    unsigned short message;
    const char* path;
    double min;
    double max;
    Rule rule = Rule::Range;
    const char* mask = nullptr; // CountAndMask: the mask field
};

// clang-format off
constexpr FieldCheck kChecks[] = {
    {21, "Two Antenna Separation", 0, 10000},
    {21, "Baseline Vector/X Component", -10000, 10000},
    {21, "Baseline Vector/Y Component", -10000, 10000},
    {21, "Baseline Vector/Z Component", -10000, 10000},
    {21, "Heading Calibration Threshold", 0.1, 90},
    {21, "Heading Correction", -360, 360},
    {24, "User Attitude Accuracy", 0.01, 20},
    {24, "User Heading Accuracy", 0.01, 20},
    {24, "User Position Accuracy", 0.01, 1000},
    {24, "User Velocity Accuracy", 0.05, 20},
    // An address is never a network's (0) or a broadcast (255) one.
    {32, "IP Address: Network Part1", 1, 255},
    {32, "IP Address: Host Part2", 0, 254},
    {33, "Event 1 Trigger", 0, 1},
    {33, "Event 2 Trigger", 0, 1},
    {33, "Event 3 Trigger", 0, 1},
    {33, "Event 4 Trigger", 0, 1},
    {33, "Event 5 Trigger", 0, 1},
    {33, "Event 6 Trigger", 0, 1},
    {33, "Event 1 Guard Time", 0, 10000},
    {33, "Event 2 Guard Time", 0, 10000},
    {33, "Event 3 Guard Time", 0, 10000},
    {33, "Event 4 Guard Time", 0, 10000},
    {33, "Event 5 Guard Time", 0, 10000},
    {33, "Event 6 Guard Time", 0, 10000},
    {33, "PPS Out Polarity", 0, 2},
    {33, "PPS Out Pulse Width", 1, 500},
    {34, "Number of Ports", 0, 10, Rule::CountAndMask, "Port Mask"},
    {65, "desired Mode Select", 0, 3},
    {65, "gear Select", 0, 3},
    {65, "vehicle Dynamic Action", 0, 1},
    {65, "load Status", 0, 1},
    {66, "Distance Interval", 1, 200},
    {66, "Pulse Polarity", 0, 1},
    {66, "Out Channel Id", 0, 3},
};
// clang-format on

bool Breaks(const CComposite_item& data, const FieldCheck& check)
{
    const CItem* field = FindItem(data, check.path);
    if (!field)
        return true;
    const double value = field->GetReal();
    if (!(value >= check.min && value <= check.max))
        return true;
    if (check.rule == Rule::CountAndMask) {
        const CItem* mask = FindItem(data, check.mask);
        return !mask || std::popcount(static_cast<unsigned long long>(mask->GetInteger())) != value;
    }
    return false;
}

} // namespace

const char* Find_bad_field(const CMessage_base& message)
{
    const unsigned short number = message.GetNumber();
    for (const FieldCheck& check : kChecks) {
        if (check.message != number || !Breaks(message.Message_data, check))
            continue;
        // A mask that disagrees with its count is reported by the mask's name.
        if (check.rule == Rule::CountAndMask) {
            const double count = FindItem(message.Message_data, check.path)->GetReal();
            if (count >= check.min && count <= check.max)
                return check.mask;
        }
        return check.path;
    }
    return nullptr;
}

bool Is_protected_message(unsigned number)
{
    return number == 21 || number == 24 || number == 32;
}
