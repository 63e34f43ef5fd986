/*
 * Looks a record up by kind and number with linear scans, returning the first match or null.
 */
#include "catalogue.h"

const CatalogueEntry* FindCatalogueEntry(bool isGroup, unsigned short number)
{
    auto search = [&](std::span<const CatalogueEntry> table) -> const CatalogueEntry* {
        for (const CatalogueEntry& entry : table)
            if (entry.isGroup == isGroup && entry.number == number)
                return &entry;
        return nullptr;
    };
    if (!isGroup)
        return search(MessageCatalogue());
    // Navigation groups are searched before extended groups, so a number present in both resolves
    // to the navigation entry.
    if (const CatalogueEntry* entry = search(NavigationGroupCatalogue()))
        return entry;
    return search(ExtendedGroupCatalogue());
}
