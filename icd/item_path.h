#pragma once

#include "item.h"

#include <functional>
#include <string>
#include <string_view>

// Finds an item by its path of names below a composite, joined with '/':
// "Position/Latitude Component", "SV Record/SV Record 0/SV PRN Number".
// Names that hold a slash themselves ("Data/Stop Bits") are found as well.
CItem* Find_item(const CComposite_item& root, std::string_view path);

// Calls visit(path, leaf) for every leaf that is part of the wire image (an
// array's used elements only) and every bit range, depth first, in the order
// the items were added.
void Visit_leaves(const CComposite_item& root,
                  const std::function<void(const std::string& path, const CItem& leaf)>& visit);
