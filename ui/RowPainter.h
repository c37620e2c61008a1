#pragma once

#include "logic/HubItem.h"
#include "ui/RowHit.h"

#include <functional>
#include <vector>

namespace hubui
{
struct RowScene
{
    const HubItem& item;
    int index = -1; // position in the catalogue
    int top = 0;
    int width = 0;
    int hoverRow = -1;
    int hoverButton = -1;
    int keyRow = -1; // the keyboard selection: highlighted as a hover is, and outlined
    bool manifestOk = false;
    const std::function<bool (const HubItem&)>& hasNotes;
};

// Draws one 96-pixel row and appends a hit for each of its buttons, in drawing order.
void paintRow (juce::Graphics& g, const RowScene& row, std::vector<RowHit>& hits);
} // namespace hubui
