#include "catalogue.h"

std::span<const CatalogueEntry> Message_catalogue()
{
    return {};
}
