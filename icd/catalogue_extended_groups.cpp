/*
 * Holds the extended status groups as a fixed table. Each entry is built by a helper that takes
 * the group's number from its class, so an entry's number cannot drift from the class it builds.
 * Several groups share a title, so a title does not identify a group. FindCatalogueEntry matches
 * on kind and number only, and searches this table after the navigation table.
 */
#include "catalogue.h"
#include "extended_groups.h"

namespace {
// Entry for group class T: kind group, T::kNumber, the given title and MakeRecord<T> as its
// factory. T must declare kNumber and be constructible from (buffer, size).
template <class T> constexpr CatalogueEntry Group(const char* title)
{
    return {true, T::kNumber, title, &MakeRecord<T>};
}

// Titles are the windows that show each group.
const CatalogueEntry kExtendedGroups[] = {
    Group<CGroup20000>("Diagnostic"),
    Group<CGroup20003>("DAHS Error States and RMS"),
    Group<CGroup20004>("DAHS Measurements"),
    Group<CGroup20005>("Statistics"),
    Group<CGroup20006>("Integrated Navigator Status"),
    Group<CGroup20007>("Integrated Navigator Status"),
    Group<CGroup20008>("Integrated Navigator Status"),
    Group<CGroup20009>("Integrated Navigator Status"),
    Group<CGroup20010>("Discrete Processor Status"),
    Group<CGroup20011>("IMU Status"),
    Group<CGroup20012>("Primary GNSS Processor Status"),
    Group<CGroup20013>("Secondary GNSS Processor Status"),
    Group<CGroup20014>("NMEA Processor Status"),
    Group<CGroup20015>("Output Manager Processor Status"),
    Group<CGroup20016>("Input Manager Process Status"),
    Group<CGroup20017>("DAHS Status"),
    Group<CGroup20018>("Status Process"),
    Group<CGroup20019>("Real-time Output"),
    Group<CGroup20020>("Ethernet, Logging and NVM"),
    Group<CGroup20021>("Base 1 Port Status"),
    Group<CGroup20022>("Auxiliary 1 GNSS Processor Status"),
    Group<CGroup20023>("Auxiliary 2 GNSS Processor Status"),
    Group<CGroup20025>("Ethernet, Logging and NVM"),
    Group<CGroup20026>("Ethernet, Logging and NVM"),
    Group<CGroup20027>("Ethernet, Logging and NVM"),
    Group<CGroup20028>("Integrated Navigator Status"),
    Group<CGroup20029>("Integrated Navigator Status"),
    Group<CGroup20030>("Base 2 Port Status"),
    Group<CGroup20031>("IIN Kalman Filter Error State and RMS"),
    Group<CGroup20032>("Kalman Filter Measurements"),
    Group<CGroup20033>("Kalman Filter Measurements"),
    Group<CGroup20035>("IIN Solution Status"),
    Group<CGroup20036>("DAHS Solution Status"),
    Group<CGroup20041>("KAR Kalman Filter Error State and RMS"),
    Group<CGroup20043>("KAR Kalman Filter Measurements"),
    Group<CGroup20044>("Ethernet, Logging and NVM"),
    Group<CGroup20045>("Ethernet, Logging and NVM"),
    Group<CGroup20046>("Geoid Model Status"),
    Group<CGroup20047>("Ethernet, Logging and NVM"),
};
} // namespace

// The span refers to static storage, so it stays valid for the whole program; each call yields the
// same entries in table order.
std::span<const CatalogueEntry> ExtendedGroupCatalogue()
{
    return kExtendedGroups;
}
