/*
 * Turns an item's value into display text, chosen by its value kind. Integers go through a printf
 * format, with the argument cast to the width the format asks for. Reals go through either a
 * printf format or a picture that sets the decimal count. Bytes come out as lowercase hex.
 */
#include "format_value.h"

#include <cstdio>
#include <cstring>

namespace {

// Counts the '0' or '#' characters right after the first '.': "0.000" gives 3, "#.##" gives 2, and
// "0" (no point) gives 0.
int PictureDecimals(const char* picture)
{
    const char* point = std::strchr(picture, '.');
    if (!point)
        return 0;
    int decimals = 0;
    for (const char* p = point + 1; *p == '0' || *p == '#'; ++p)
        ++decimals;
    return decimals;
}

// snprintf returns the full length it needs, so output of 128 characters or more is printed a
// second time into a heap string with room for the terminator, which is then trimmed off. A
// negative return gives an empty string.
std::string PrintfOne(const char* format, auto value)
{
    char buffer[128];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    if (n < 0)
        return {};
    if (static_cast<size_t>(n) < sizeof buffer)
        return std::string(buffer, n);
    std::string big(n + 1, '\0');
    std::snprintf(big.data(), big.size(), format, value);
    big.resize(n);
    return big;
}

// Integer formats take the value as their one argument; pass it at the width
// the conversion expects so that "%d", "%ld" and "%lld" all work.
std::string FormatInteger(long long value, bool isSigned, const char* format)
{
    if (!format || !*format)
        format = isSigned ? "%d" : "%u";
    if (std::strstr(format, "ll"))
        return PrintfOne(format, value);
    if (std::strchr(format, 'l'))
        return PrintfOne(format, static_cast<long>(value));
    // Any of these letters anywhere in the format sends the value as a double.
    if (std::strpbrk(format, "feEgG"))
        return PrintfOne(format, static_cast<double>(value));
    return PrintfOne(format, static_cast<int>(value));
}

} // namespace

std::string FormatPicture(double value, const char* picture)
{
    char format[16];
    // A picture of "0.000" builds "%.3f", and a null picture becomes "%.0f".
    std::snprintf(format, sizeof format, "%%.%df", PictureDecimals(picture ? picture : "0"));
    return PrintfOne(format, value);
}

std::string Format_value(const CItem& item, const char* format)
{
    if (item.IsNotAvailable())
        return kNot_available_text;
    switch (item.ValueKind()) {
    case EValue_kind::Unsigned:
        return FormatInteger(item.GetInteger(), false, format);
    case EValue_kind::Signed:
        return FormatInteger(item.GetInteger(), true, format);
    case EValue_kind::Real:
        // A format that starts with '%' goes straight to printf; any other format is a picture,
        // and null means three decimals.
        if (format && format[0] == '%')
            return PrintfOne(format, item.GetReal());
        return FormatPicture(item.GetReal(), format ? format : "0.000");
    case EValue_kind::Text:
        return item.GetString();
    case EValue_kind::Bytes: {
        // Each byte gives two characters, high nibble first: 0xA5 gives "a5".
        static const char digits[] = "0123456789abcdef";
        std::string s;
        for (unsigned char c : item.GetString()) {
            s += digits[c >> 4];
            s += digits[c & 15];
        }
        return s;
    }
    case EValue_kind::None:
        break;
    }
    // EValue_kind::None gives an empty string.
    return {};
}
