#pragma once

#include "item.h"

#include <unordered_map>
#include <vector>

// Keeps the values of a record's fields across a change of its counts. Taken
// before the arrays' used counts change; Restore() after the record is bound
// again writes each field that was bound before back at its new place and
// gives each newly used array element its default, so that a record built
// with its own buffer keeps its values (and the defaults of the fields behind
// its arrays) whatever counts it is given.
class CKept_values
{
public:
    explicit CKept_values(CComposite_item& root);
    void Restore();

private:
    struct Kept {
        size_t offset;
        unsigned short size;
    };
    CComposite_item& _root;
    std::vector<unsigned char> _bytes;
    std::unordered_map<const CItem*, Kept> _kept;
};
