#pragma once

#include "ui/MouseFrame.h"

namespace hubui
{
// What the mouse is over: the row (a catalogue position), the button (100 check, 101 update
// all, or a row action 0 to 4) and the sidebar entry id; -1 for none.
struct Hover
{
    int row = -1;
    int button = -1;
    int side = -1;

    bool operator== (const Hover& other) const
    {
        return row == other.row && button == other.button && side == other.side;
    }
    bool operator!= (const Hover& other) const { return !operator== (other); }
};

Hover hoverAt (const MouseFrame& frame, juce::Point<int> p);

// Buttons and sidebar entries take the pointing hand; a row alone keeps the normal cursor.
bool showsPointingHand (const Hover& hover);
} // namespace hubui
