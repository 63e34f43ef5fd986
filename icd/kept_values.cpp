#include "kept_values.h"

#include <cstring>

namespace {
// Calls visit(leaf) for every bound leaf that occupies bytes.
template <class Visit> void For_each_bound_leaf(CComposite_item& composite, Visit&& visit)
{
    for (int i = 0; i < composite.Bound_child_count(); ++i) {
        CItem* child = composite.Get_child(i);
        if (child->Is_composite())
            For_each_bound_leaf(*static_cast<CComposite_item*>(child), visit);
        else if (child->Get_size() > 0)
            visit(*child);
    }
}
} // namespace

CKept_values::CKept_values(CComposite_item& root) : _root(root)
{
    For_each_bound_leaf(_root, [this](CItem& leaf) {
        const size_t offset = _bytes.size();
        _bytes.insert(_bytes.end(), leaf.Get_data_pointer(),
                      leaf.Get_data_pointer() + leaf.Get_size());
        _kept.emplace(&leaf, Kept{offset, leaf.Get_size()});
    });
}

void CKept_values::Restore()
{
    For_each_bound_leaf(_root, [this](CItem& leaf) {
        const auto found = _kept.find(&leaf);
        if (found == _kept.end())
            leaf.Set_default();
        else
            std::memcpy(leaf.Get_data_pointer(), _bytes.data() + found->second.offset,
                        found->second.size);
    });
}
