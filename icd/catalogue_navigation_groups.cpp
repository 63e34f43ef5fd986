#include "catalogue.h"
#include "navigation_groups.h"

namespace {
// The navigation and status groups that are decoded, with the titles under
// which the output-selection dialogs offer them.
constexpr CatalogueEntry kGroups[] = {
    {true, 1, "Navigation Solution", &Make_record<CGroup1>},
    {true, 2, "Performance Metrics", &Make_record<CGroup2>},
    {true, 3, "Primary GNSS Data", &Make_record<CGroup3>},
    {true, 4, "IMU Data", &Make_record<CGroup4>},
    {true, 5, "Event 1", &Make_record<CGroup5>},
    {true, 6, "Event 2", &Make_record<CGroup6>},
    {true, 7, "PPS Data", &Make_record<CGroup7>},
    {true, 8, "Logging Status", &Make_record<CGroup8>},
    {true, 9, "DAHS Solution", &Make_record<CGroup9>},
    {true, 10, "General Status and Fault Detection", &Make_record<CGroup10>},
    {true, 11, "Secondary GNSS Data", &Make_record<CGroup11>},
    {true, 12, "Auxiliary 1 GNSS Data", &Make_record<CGroup12>},
    {true, 13, "Auxiliary 2 GNSS Data", &Make_record<CGroup13>},
    {true, 14, "Calibrated installation parameters", &Make_record<CGroup14>},
    {true, 17, "User Time Data", &Make_record<CGroup17>},
    {true, 20, "Iin solution status", &Make_record<CGroup20>},
    {true, 21, "Modem Status 1", &Make_record<CGroup21>},
    {true, 22, "Modem Status 2", &Make_record<CGroup22>},
    {true, 23, "Auxiliary 1 GNSS Raw Display Data", &Make_record<CGroup23>},
    {true, 24, "Auxiliary 2 GNSS Raw Display Data", &Make_record<CGroup24>},
    {true, 29, "Onmistar Status", &Make_record<CGroup29>},
    {true, 30, "Event 3", &Make_record<CGroup30>},
    {true, 31, "Event 4", &Make_record<CGroup31>},
    {true, 32, "Event 5", &Make_record<CGroup32>},
    {true, 33, "Event 6", &Make_record<CGroup33>},
    {true, 44, "IMU Fault Status and Temperature", &Make_record<CGroup44>},
    {true, 99, "Version and Statistics", &Make_record<CGroup99>},
};
} // namespace

std::span<const CatalogueEntry> Navigation_group_catalogue()
{
    return kGroups;
}
