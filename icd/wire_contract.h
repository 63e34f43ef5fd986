#pragma once

#include "catalogue.h"

#include <span>
#include <string>

// One line per leaf of every record of the tables, as built: record name,
// path, offset, width and kind. A committed copy of this text freezes the
// wire contract: any renamed or moved field shows up as a difference.
std::string DescribeWireContract(std::span<const CatalogueEntry> entries);
