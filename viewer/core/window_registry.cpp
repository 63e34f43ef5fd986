/*
 * Keeps the built windows as name-to-factory entries, each tied to its catalogue row, and creates
 * windows from them. Add checks the name against the catalogue and replaces an earlier factory of
 * the same name in place, so that entry keeps its position. Find and StartupEntries only read the
 * list. CreateRegisteredWindow runs a factory and prepares the new window, and SplitMenuPath
 * parses menu paths.
 */
#include "window_registry.h"

#include "form_zel_base.h"
#include "zel_assert.h"

#include <algorithm>

void WindowRegistry::Add(const QString& name, WindowFactory factory)
{
    const CatalogueWindow* window = FindCatalogueWindow(name);
    ZEL_ASSERT_TEXT(window != nullptr, "window registered under a name not in the catalogue");
    for (WindowEntry& existing : _entries) {
        if (existing.name == name) {
            existing.factory = std::move(factory);
            return;
        }
    }
    _entries.push_back({name, std::move(factory), window});
}

const WindowEntry* WindowRegistry::Find(const QString& name) const
{
    for (const WindowEntry& entry : _entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::vector<const WindowEntry*> WindowRegistry::StartupEntries() const
{
    // Entries come in registration order. Pairing each with its kStartupWindows index and sorting
    // on it gives start order: kFormMessageLog registered before kFormScsiLogging still comes out
    // after it, since their indices are 8 and 0.
    std::vector<std::pair<int, const WindowEntry*>> ordered;
    for (const WindowEntry& entry : _entries) {
        const int order = StartupIndex(entry.name);
        if (order >= 0)
            ordered.emplace_back(order, &entry);
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const WindowEntry*> result;
    for (const auto& item : ordered)
        result.push_back(item.second);
    return result;
}

TFormZelBase* CreateRegisteredWindow(const WindowEntry& entry, ViewerContext& context,
                                     QWidget* owner)
{
    if (!entry.factory)
        return nullptr;
    TFormZelBase* window = entry.factory(context, owner);
    if (!window)
        return nullptr;
    // A factory may name the window itself; only an empty name is filled in.
    if (window->objectName().isEmpty())
        window->setObjectName(entry.name);
    window->ResetData(0);
    return window;
}

QStringList SplitMenuPath(const QString& path)
{
    QStringList levels;
    QString current;
    for (int i = 0; i < path.size(); ++i) {
        if (path[i] == QLatin1Char('/')) {
            // A doubled slash stays inside the level, so "a//b/c" gives "a/b" and "c".
            if (i + 1 < path.size() && path[i + 1] == QLatin1Char('/')) {
                current += QLatin1Char('/');
                ++i;
                continue;
            }
            levels << current;
            current.clear();
            continue;
        }
        current += path[i];
    }
    // An empty path gives no levels. A trailing slash, as in "File/", adds an empty last level:
    // "File" and "".
    if (!current.isEmpty() || !levels.isEmpty())
        levels << current;
    return levels;
}
