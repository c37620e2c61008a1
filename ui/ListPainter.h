#pragma once

#include "logic/HubItem.h"
#include "ui/RowHit.h"
#include "ui/SidebarState.h"

#include <functional>
#include <utility>
#include <vector>

namespace hubui
{
// Everything one frame of the main view is painted from.
struct ListScene
{
    int width = 0;
    int height = 0;
    const std::vector<HubItem>* items = nullptr;
    std::vector<const HubItem*> rows; // the visible items, pointing into items
    int selectedTab = 0;
    int hoverRow = -1;
    int hoverButton = -1;
    int hoverSide = -1;
    int keyRow = -1;      // the keyboard selection, a catalogue position; -1 none
    int focusButton = -1; // 100 or 101 while Tab rests on a header button
    int focusSide = -1;   // the sidebar entry Tab rests on: a tab 0 to 3, the link 11, the hub line 30
    float scroll = 0.0f;
    bool manifestOk = false;
    HubUpdateState hub;
    juce::String runningVersion;
    juce::String statusMessage;
    std::function<bool (const HubItem&)> hasNotes; // asked only for rows that offer an install
};

// What the frame laid out, for the mouse to hit-test until the next one.
struct ListFrame
{
    std::vector<RowHit> hits;
    std::vector<std::pair<juce::Rectangle<int>, int>> sideHits;
    juce::Rectangle<int> checkRect;
    juce::Rectangle<int> updateAllRect;
    juce::Rectangle<int> searchBounds;
    int contentHeight = 0;
    float scroll = 0.0f;
    int counts[4] = {}; // the sidebar's: all, plugins, scripts, updates
};

ListFrame paintList (juce::Graphics& g, const ListScene& scene);
} // namespace hubui
