#pragma once

#include <juce_graphics/juce_graphics.h>

namespace hubui
{
// A clickable region of a list row, recorded while painting and hit-tested by the mouse.
struct RowHit
{
    juce::Rectangle<int> area;
    int index = -1;  // position in the catalogue, not on screen
    int action = -1; // 0 Open, 1 Install or Update, 2 the "···" menu, 3 Copy script, 4 What's new
};
} // namespace hubui
