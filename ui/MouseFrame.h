#pragma once

#include "ui/RowHit.h"

#include <utility>
#include <vector>

namespace hubui
{
// What the mouse handlers test a position against: the regions the last painted frame recorded
// and the rows the list shows now.
struct MouseFrame
{
    int width = 0;
    int height = 0;
    juce::Rectangle<int> checkRect;
    juce::Rectangle<int> updateAllRect;
    std::vector<RowHit> hits;
    std::vector<std::pair<juce::Rectangle<int>, int>> sideHits;
    float scroll = 0.0f;
    std::vector<int> rows; // positions in the catalogue of the listed items, in list order
};

// The catalogue position of the listed item whose grid cell holds the point, or -1. Only the
// grid is asked: a point over the footer still finds the row behind it.
int rowUnder (const MouseFrame& frame, juce::Point<int> p);
} // namespace hubui
