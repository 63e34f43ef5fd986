#pragma once

#include "item.h"

#include <string>

// The text shown for a not-available value.
inline constexpr const char* kNot_available_text = "N/A";

// Renders an item's value for display: "N/A" for not-available values,
// integers through a printf format ("%d", "%u", "%04X"), floats through a
// picture ("0.000": as many decimals as zeros after the point) or a printf
// format, texts as their characters.
std::string Format_value(const CItem& item, const char* format);

// Formats a real number with a picture such as "0.000".
std::string FormatPicture(double value, const char* picture);
