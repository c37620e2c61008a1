#pragma once

#include "ui/SidebarState.h"

#include <utility>
#include <vector>

namespace hubui
{
struct SidebarScene
{
    int height = 0;
    int selectedTab = 0;
    int hoverSide = -1;
    int focusSide = -1; // the entry the keyboard's focus rests on, by its id
    int counts[4] = {}; // all, plugins, scripts, updates
    HubLine hubLine;
};

// Draws the sidebar and appends its clickable entries as (area, id): the tabs 0 to 3, the
// plug-in folder link 11 and, when it can be clicked, the hub line 30.
void paintSidebar (juce::Graphics& g,
                   const SidebarScene& scene,
                   std::vector<std::pair<juce::Rectangle<int>, int>>& sideHits);
} // namespace hubui
