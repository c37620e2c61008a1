/*
 * Filters the catalogue by tab, then by search text, and returns positions so the caller can reach
 * its own items.
 */
#include "ui/VisibleRows.h"

namespace
{
bool tabKeeps (int tab, const HubItem& item)
{
    // Tab 0 and any number outside 1 to 3 keep every item.
    switch (tab)
    {
        case 1:
            return item.kind == "plugin";
        case 2:
            return item.kind == "script";
        case 3:
            return item.offered();
        default:
            return true;
    }
}
} // namespace

std::vector<int> hubui::visibleRows (const std::vector<HubItem>& items, int tab, const juce::String& query)
{
    const auto q = query.trim().toLowerCase();
    std::vector<int> rows;

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];

        if (!tabKeeps (tab, item))
            continue;

        // The query is one substring, inner spaces included; an empty one keeps every row.
        if (q.isNotEmpty() && !item.title.toLowerCase().contains (q) && !item.subtitle.toLowerCase().contains (q))
            continue;

        rows.push_back (static_cast<int> (i));
    }

    return rows;
}
