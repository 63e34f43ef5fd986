#include "item_path.h"

namespace {
// Depth first in wire order; `skip` counts down the occurrences to pass.
CItem* FindBelow(const CComposite_item& composite, std::string_view path, int& skip)
{
    for (int i = 0; i < composite.BoundChildCount(); ++i) {
        CItem* child = composite.GetChild(i);
        const std::string_view name = child->Get_name();
        if (path == name) {
            if (skip-- == 0)
                return child;
            continue;
        }
        // A name may itself hold a slash ("Data/Stop Bits"), so every
        // composite child whose name leads the path is tried, not only the
        // first segment.
        if (!child->IsComposite() || path.size() <= name.size() || !path.starts_with(name) ||
            path[name.size()] != '/')
            continue;
        if (CItem* found = FindBelow(*static_cast<const CComposite_item*>(child),
                                     path.substr(name.size() + 1), skip))
            return found;
    }
    return nullptr;
}
} // namespace

CItem* FindItem(const CComposite_item& root, std::string_view path, int index)
{
    if (index < 0)
        return nullptr;
    return FindBelow(root, path, index);
}

namespace {
void Visit(const CComposite_item& composite, std::string& prefix,
           const std::function<void(const std::string&, const CItem&)>& visit)
{
    const size_t mark = prefix.size();
    for (int i = 0; i < composite.BoundChildCount(); ++i) {
        const CItem* child = composite.GetChild(i);
        if (mark)
            prefix += '/';
        prefix += child->Get_name();
        if (child->IsComposite())
            Visit(*static_cast<const CComposite_item*>(child), prefix, visit);
        else
            visit(prefix, *child);
        prefix.resize(mark);
    }
}
} // namespace

void VisitLeaves(const CComposite_item& root,
                 const std::function<void(const std::string&, const CItem&)>& visit)
{
    std::string prefix;
    Visit(root, prefix, visit);
}
