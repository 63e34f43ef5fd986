/*
 * Renders the catalogue as text. Each entry's record is built with no buffer; one header line
 * gives its kind, number, name and size, then one indented line per leaf gives its offset, size,
 * kind and path.
 */
#include "wire_contract.h"

#include "item_path.h"

#include <cstdio>

namespace {
const char* KindName(const CItem& item)
{
    switch (item.ValueKind()) {
    case EValue_kind::Unsigned:
        // An unsigned leaf of size zero is listed as bits rather than uint.
        return item.Get_size() == 0 ? "bits" : "uint";
    case EValue_kind::Signed:
        return "int";
    case EValue_kind::Real:
        return "float";
    case EValue_kind::Text:
        return "text";
    case EValue_kind::Bytes:
        return "bytes";
    case EValue_kind::None:
        break;
    }
    return "?";
}
} // namespace

std::string DescribeWireContract(std::span<const CatalogueEntry> entries)
{
    std::string out;
    char line[512];
    for (const CatalogueEntry& entry : entries) {
        auto record = entry.make(nullptr, 0);
        std::snprintf(line, sizeof line, "%s %u \"%s\" size %u\n",
                      entry.isGroup ? "group" : "message", entry.number, record->Get_name(),
                      record->Get_size());
        out += line;
        const unsigned char* start = record->Get_data_pointer();
        VisitLeaves(*record, [&](const std::string& path, const CItem& leaf) {
            // The offset is the leaf's data pointer minus the record's, so a leaf 12 bytes in
            // prints 12. snprintf cuts any line longer than 511 characters.
            std::snprintf(line, sizeof line, "  %4ld %4u %-5s %s\n",
                          static_cast<long>(leaf.Get_data_pointer() - start), leaf.Get_size(),
                          KindName(leaf), path.c_str());
            out += line;
        });
    }
    return out;
}
