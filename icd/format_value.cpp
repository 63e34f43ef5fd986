#include "format_value.h"

#include <cstdio>
#include <cstring>

namespace {

int Picture_decimals(const char* picture)
{
    const char* point = std::strchr(picture, '.');
    if (!point)
        return 0;
    int decimals = 0;
    for (const char* p = point + 1; *p == '0' || *p == '#'; ++p)
        ++decimals;
    return decimals;
}

std::string Printf_one(const char* format, auto value)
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
std::string Format_integer(long long value, bool isSigned, const char* format)
{
    if (!format || !*format)
        format = isSigned ? "%d" : "%u";
    if (std::strstr(format, "ll"))
        return Printf_one(format, value);
    if (std::strchr(format, 'l'))
        return Printf_one(format, static_cast<long>(value));
    if (std::strpbrk(format, "feEgG"))
        return Printf_one(format, static_cast<double>(value));
    return Printf_one(format, static_cast<int>(value));
}

} // namespace

std::string Format_picture(double value, const char* picture)
{
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", Picture_decimals(picture ? picture : "0"));
    return Printf_one(format, value);
}

std::string Format_value(const CItem& item, const char* format)
{
    if (item.Is_not_available())
        return kNot_available_text;
    switch (item.Value_kind()) {
    case EValue_kind::Unsigned:
        return Format_integer(item.Get_integer(), false, format);
    case EValue_kind::Signed:
        return Format_integer(item.Get_integer(), true, format);
    case EValue_kind::Real:
        if (format && format[0] == '%')
            return Printf_one(format, item.Get_real());
        return Format_picture(item.Get_real(), format ? format : "0.000");
    case EValue_kind::Text:
        return item.Get_string();
    case EValue_kind::Bytes: {
        static const char digits[] = "0123456789abcdef";
        std::string s;
        for (unsigned char c : item.Get_string()) {
            s += digits[c >> 4];
            s += digits[c & 15];
        }
        return s;
    }
    case EValue_kind::None:
        break;
    }
    return {};
}
