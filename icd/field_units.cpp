#include "field_units.h"

namespace {

struct UnitRow {
    std::string_view path; // a path, or a composite's path followed by '/' for all its fields
    const char* unit;
};

constexpr UnitRow kGroupTags[] = {
    {"Time 1", "s"},
    {"Time 2", "s"},
    {"Distance Tag", "m"},
};

// Group 1. The angular accelerations are shown in m/s^2, as the vehicle
// summary labels them.
constexpr UnitRow kGroup1[] = {
    {"Position/Latitude Component", "deg"},
    {"Position/Longitude Component", "deg"},
    {"Position/Altitude Component", "m"},
    {"Velocity/", "m/s"},
    {"Attitude/", "deg"},
    {"Wander Angle", "deg"},
    {"Track Angle", "deg"},
    {"Speed", "m/s"},
    {"Angular Rate/", "deg/s"},
    {"Angular Accel/", "m/s^2"},
};

template <size_t N> const char* Find(const UnitRow (&rows)[N], std::string_view path)
{
    for (const UnitRow& row : rows) {
        if (row.path.ends_with('/') ? path.starts_with(row.path) && path.size() > row.path.size()
                                    : path == row.path)
            return row.unit;
    }
    return nullptr;
}

} // namespace

const char* FieldUnit(bool isGroup, unsigned short number, std::string_view path)
{
    if (!isGroup)
        return nullptr;
    if (const char* unit = Find(kGroupTags, path))
        return unit;
    if (number == 1)
        return Find(kGroup1, path);
    return nullptr;
}
