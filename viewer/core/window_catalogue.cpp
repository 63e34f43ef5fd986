/*
 * Runtime QString versions of the catalogue lookups, plus helpers that read one catalogue row.
 * FindCatalogueWindow and StartupIndex scan the fixed tables in order. DisplayGroupsOf trims a
 * row's zero-ended group array. NameWindow stamps a widget with its row's name and caption.
 */
#include "window_catalogue.h"

#include "zel_assert.h"

#include <QWidget>

const CatalogueWindow* FindCatalogueWindow(const QString& name)
{
    for (const CatalogueWindow& window : kWindowCatalogue)
        if (name == QLatin1String(window.name))
            return &window;
    return nullptr;
}

int StartupIndex(const QString& name)
{
    for (int i = 0; i < static_cast<int>(std::size(kStartupWindows)); ++i)
        if (name == QLatin1String(kStartupWindows[i]))
            return i;
    return -1;
}

std::span<const unsigned short> DisplayGroupsOf(const CatalogueWindow& window)
{
    size_t count = 0;
    // The loop stops at the first 0 or at the array's end, so {7, 11, 12, 13} gives a span of 4,
    // and eight nonzero groups give 8.
    while (count < window.groups.size() && window.groups[count] != 0)
        ++count;
    return {window.groups.data(), count};
}

void NameWindow(QWidget& window, const char* name)
{
    const CatalogueWindow* row = FindCatalogueWindow(name);
    ZEL_ASSERT_TEXT(row != nullptr, "window named with a name not in the catalogue");
    window.setObjectName(QLatin1String(row->name));
    window.setWindowTitle(QString::fromUtf8(row->caption));
}
