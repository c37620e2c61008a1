#pragma once

#include "logic/HubItem.h"

#include <vector>

namespace hubui
{
// Positions in items of what the list shows for a tab (0 all, 1 plugins, 2 scripts, 3 updates)
// and a search text, in catalogue order. The text is trimmed and matched case-blind against
// titles and subtitles.
std::vector<int> visibleRows (const std::vector<HubItem>& items, int tab, const juce::String& query);
} // namespace hubui
