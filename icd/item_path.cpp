#include "item_path.h"

CItem* Find_item(const CComposite_item& root, std::string_view path)
{
    const CComposite_item* composite = &root;
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        CItem* found = nullptr;
        for (int i = 0; i < composite->Bound_child_count(); ++i) {
            CItem* child = composite->Get_child(i);
            if (name == child->Get_name()) {
                found = child;
                break;
            }
        }
        if (!found || slash == std::string_view::npos)
            return found;
        if (!found->Is_composite())
            return nullptr;
        composite = static_cast<const CComposite_item*>(found);
        path.remove_prefix(slash + 1);
    }
}

namespace {
void Visit(const CComposite_item& composite, std::string& prefix,
           const std::function<void(const std::string&, const CItem&)>& visit)
{
    const size_t mark = prefix.size();
    for (int i = 0; i < composite.Bound_child_count(); ++i) {
        const CItem* child = composite.Get_child(i);
        if (mark)
            prefix += '/';
        prefix += child->Get_name();
        if (child->Is_composite())
            Visit(*static_cast<const CComposite_item*>(child), prefix, visit);
        else
            visit(prefix, *child);
        prefix.resize(mark);
    }
}
}  // namespace

void Visit_leaves(const CComposite_item& root,
                  const std::function<void(const std::string&, const CItem&)>& visit)
{
    std::string prefix;
    Visit(root, prefix, visit);
}
