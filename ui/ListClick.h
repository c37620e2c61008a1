#pragma once

#include "ui/MouseFrame.h"

namespace hubui
{
// What a click on the main view asks for. The component carries it out.
struct Click
{
    enum class Kind
    {
        none,
        checkForUpdates,
        updateAll,
        tab,        // tab holds the sidebar id
        folderLink, // the Audio Units folder
        hubUpdate,
        rowButton,  // hit is the button's region
        openDetail, // index is the row's catalogue position
    };

    Kind kind = Kind::none;
    int tab = -1;
    RowHit hit;
    int index = -1;
};

// The first of toolbar, sidebar, row buttons and row that holds the point decides. A row opens
// its detail page only while none is open.
Click clickAt (const MouseFrame& frame, juce::Point<int> p, bool detailOpen);
} // namespace hubui
