/*
 * Copies a record's bound leaf bytes into one flat buffer, keyed by item address, and writes them
 * back after a relayout. Both passes visit only bound children and skip leaves of zero size.
 */
#include "kept_values.h"

#include <cstring>

namespace {
// Calls visit(leaf) for every bound leaf that occupies bytes.
template <class Visit> void ForEachBoundLeaf(CComposite_item& composite, Visit&& visit)
{
    for (int i = 0; i < composite.BoundChildCount(); ++i) {
        CItem* child = composite.GetChild(i);
        if (child->IsComposite())
            ForEachBoundLeaf(*static_cast<CComposite_item*>(child), visit);
        else if (child->Get_size() > 0)
            visit(*child);
    }
}
} // namespace

CKept_values::CKept_values(CComposite_item& root) : _root(root)
{
    ForEachBoundLeaf(_root, [this](CItem& leaf) {
        // Offsets follow the visiting order, so leaves of 2 and 4 bytes are kept at 0 and 2.
        const size_t offset = _bytes.size();
        _bytes.insert(_bytes.end(), leaf.Get_data_pointer(),
                      leaf.Get_data_pointer() + leaf.Get_size());
        _kept.emplace(&leaf, Kept{offset, leaf.Get_size()});
    });
}

void CKept_values::Restore()
{
    ForEachBoundLeaf(_root, [this](CItem& leaf) {
        const auto found = _kept.find(&leaf);
        // A leaf missing from the snapshot was not bound when it was taken, such as a newly used
        // array element, so it gets its default.
        if (found == _kept.end())
            leaf.Set_default();
        else
            std::memcpy(leaf.Get_data_pointer(), _bytes.data() + found->second.offset,
                        found->second.size);
    });
}
