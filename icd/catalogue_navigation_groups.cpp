#include "catalogue.h"

std::span<const CatalogueEntry> Navigation_group_catalogue()
{
    return {};
}
