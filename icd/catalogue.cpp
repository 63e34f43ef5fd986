#include "catalogue.h"

const CatalogueEntry* Find_catalogue_entry(bool isGroup, unsigned short number)
{
    auto search = [&](std::span<const CatalogueEntry> table) -> const CatalogueEntry* {
        for (const CatalogueEntry& entry : table)
            if (entry.isGroup == isGroup && entry.number == number)
                return &entry;
        return nullptr;
    };
    if (!isGroup)
        return search(Message_catalogue());
    if (const CatalogueEntry* entry = search(Navigation_group_catalogue()))
        return entry;
    return search(Extended_group_catalogue());
}
