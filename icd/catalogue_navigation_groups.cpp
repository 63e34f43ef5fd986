/*
 * Lists the navigation and status groups by hand in a constant table, each with kind true, its
 * number, its dialog title and a factory for its class. The numbers rise but are not contiguous;
 * lookup scans linearly, so it does not rely on that order. These entries are searched before the
 * extended groups, so a number here wins over an equal number there.
 */
#include "catalogue.h"
#include "navigation_groups.h"

namespace {
// The navigation and status groups that are decoded, with the titles under
// which the output-selection dialogs offer them.
constexpr CatalogueEntry kGroups[] = {
    {true, 1, "Navigation Solution", &MakeRecord<CGroup1>},
    {true, 2, "Performance Metrics", &MakeRecord<CGroup2>},
    {true, 3, "Primary GNSS Data", &MakeRecord<CGroup3>},
    {true, 4, "IMU Data", &MakeRecord<CGroup4>},
    {true, 5, "Event 1", &MakeRecord<CGroup5>},
    {true, 6, "Event 2", &MakeRecord<CGroup6>},
    {true, 7, "PPS Data", &MakeRecord<CGroup7>},
    {true, 8, "Logging Status", &MakeRecord<CGroup8>},
    {true, 9, "DAHS Solution", &MakeRecord<CGroup9>},
    {true, 10, "General Status and Fault Detection", &MakeRecord<CGroup10>},
    {true, 11, "Secondary GNSS Data", &MakeRecord<CGroup11>},
    {true, 12, "Auxiliary 1 GNSS Data", &MakeRecord<CGroup12>},
    {true, 13, "Auxiliary 2 GNSS Data", &MakeRecord<CGroup13>},
    {true, 14, "Calibrated installation parameters", &MakeRecord<CGroup14>},
    {true, 17, "User Time Data", &MakeRecord<CGroup17>},
    {true, 20, "Iin solution status", &MakeRecord<CGroup20>},
    {true, 21, "Modem Status 1", &MakeRecord<CGroup21>},
    {true, 22, "Modem Status 2", &MakeRecord<CGroup22>},
    {true, 23, "Auxiliary 1 GNSS Raw Display Data", &MakeRecord<CGroup23>},
    {true, 24, "Auxiliary 2 GNSS Raw Display Data", &MakeRecord<CGroup24>},
    {true, 29, "Onmistar Status", &MakeRecord<CGroup29>},
    {true, 30, "Event 3", &MakeRecord<CGroup30>},
    {true, 31, "Event 4", &MakeRecord<CGroup31>},
    {true, 32, "Event 5", &MakeRecord<CGroup32>},
    {true, 33, "Event 6", &MakeRecord<CGroup33>},
    {true, 44, "IMU Fault Status and Temperature", &MakeRecord<CGroup44>},
    {true, 99, "Version and Statistics", &MakeRecord<CGroup99>},
};
} // namespace

// Returns a span over static storage that stays valid for the program's lifetime. make_seeds
// writes one seed per entry, named group_ followed by the number.
std::span<const CatalogueEntry> NavigationGroupCatalogue()
{
    return kGroups;
}
