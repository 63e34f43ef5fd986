#pragma once

#include "icd_base.h"

#include <memory>
#include <span>

// One declared record: how to build it, for generic readers (the decoder, the
// simulator, settings tables) that know only a number.
struct CatalogueEntry {
    bool isGroup;
    unsigned short number;
    const char* title; // the output-selection title, or the record name
    // Builds the record over a buffer (a view), or with its own buffer when
    // buffer is null.
    std::unique_ptr<CIcd_base> (*make)(unsigned char* buffer, unsigned short size);
};

template <class T> std::unique_ptr<CIcd_base> MakeRecord(unsigned char* buffer, unsigned short size)
{
    return std::make_unique<T>(buffer, size);
}

// Each catalogue source contributes its own table.
std::span<const CatalogueEntry> NavigationGroupCatalogue();
std::span<const CatalogueEntry> ExtendedGroupCatalogue();
std::span<const CatalogueEntry> MessageCatalogue();

// Looks a declared record up by kind and number; null when not declared.
const CatalogueEntry* FindCatalogueEntry(bool isGroup, unsigned short number);
