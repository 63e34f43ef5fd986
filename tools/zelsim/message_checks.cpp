#include "message_checks.h"

#include "icd_base.h"
#include "item_path.h"
#include "message34.h"

#include <algorithm>

#include <bit>
#include <cmath>

namespace {

enum class Rule : unsigned char {
    Range,        // min <= value <= max (a NaN breaks it)
    CountAndMask, // a count no larger than max whose ports the mask marks one bit each
    PortInputs,   // Message 34: no input twice; GNSS 1 only on COM3, GNSS 2 only on COM4
    Except,       // in min..max but never `except`
    OneOf,        // min, max or `except`
};

struct FieldCheck {
    unsigned short message;
    const char* path;
    double min;
    double max;
    Rule rule = Rule::Range;
    const char* mask = nullptr; // CountAndMask: the mask field
    double except = 0;          // Except, OneOf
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
    {34, "Port Parameters", 0, 0, Rule::PortInputs},
    // Base input type 4 does not exist (RTCM 3.1 is 5).
    {37, "Input Data Type Port1", 0, 5, Rule::Except, nullptr, 4},
    {38, "Input Data Type Port1", 0, 5, Rule::Except, nullptr, 4},
    {41, "Satellite Bit Rate", 600, 2400, Rule::OneOf, nullptr, 1200},
    {41, "Satellite Frequency", 1525e6, 1559e6},
    {65, "desired Mode Select", 0, 3},
    {65, "gear Select", 0, 3},
    {65, "vehicle Dynamic Action", 0, 1},
    {65, "load Status", 0, 1},
    {66, "Distance Interval", 1, 200},
    {66, "Pulse Polarity", 0, 1},
    {66, "Out Channel Id", 0, 3},
};
// clang-format on

// Inputs of Message 34's ports: a non-zero input on two ports, or a
// receiver code on a port other than its own (mask bit 3 or 4).
bool BadPortInputs(const CMessage_base& message)
{
    const auto* ports = dynamic_cast<const CMessage34*>(&message);
    if (!ports)
        return true;
    const unsigned bits = ports->Port_mask.Get();
    const int count =
        std::min<int>(ports->Number_of_ports.Get(), ports->Port_parameters.Get_number_used());
    unsigned seen = 0;
    int port = 0;
    for (int i = 0; i < count; ++i) {
        while (port < 16 && !(bits & (1u << port)))
            ++port;
        const CCom_port_data& data = ports->Port_parameters.Get_item(i);
        const int in = data.Input_selection.Get();
        const int out = data.Output_selection.Get();
        for (int code : {in, out})
            if ((code == 7 && port != 3) || (code == 8 && port != 4))
                return true;
        if (in != 0 && in < 32) {
            if (seen & (1u << in))
                return true;
            seen |= 1u << in;
        }
        ++port;
    }
    return false;
}

bool Breaks(const CMessage_base& message, const FieldCheck& check)
{
    if (check.rule == Rule::PortInputs)
        return BadPortInputs(message);
    const CComposite_item& data = message.Message_data;
    const CItem* field = FindItem(data, check.path);
    if (!field)
        return true;
    const double value = field->GetReal();
    if (check.rule == Rule::OneOf)
        return value != check.min && value != check.max && value != check.except;
    if (!(value >= check.min && value <= check.max))
        return true;
    if (check.rule == Rule::Except && value == check.except)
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
        if (check.message != number || !Breaks(message, check))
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
