#include "catalogue.h"

std::span<const CatalogueEntry> Extended_group_catalogue()
{
    return {};
}
