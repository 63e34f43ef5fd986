#pragma once

#include "item.h"

#include <functional>
#include <string>
#include <string_view>

// Finds an item by its path of names below a composite, joined with '/':
// "Position/Latitude Component", "SV Record/SV Record 0/SV PRN Number".
// Names that hold a slash themselves ("Data/Stop Bits") are found as well.
// Where a record repeats a name ("No. of mgs from imgr" twice, "Data" ten
// times), `index` picks the occurrence, counted from 0 in wire order.
CItem* FindItem(const CComposite_item& root, std::string_view path, int index = 0);

// Calls visit(path, leaf) for every leaf that is part of the wire image (an
// array's used elements only) and every bit range, depth first, in the order
// the items were added.
void VisitLeaves(const CComposite_item& root,
                 const std::function<void(const std::string& path, const CItem& leaf)>& visit);
