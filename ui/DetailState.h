#pragma once

#include "logic/HubItem.h"

namespace hubui
{
// What the detail page's state block says about an item: the two lines, the primary and Open
// labels (empty hides the button) and the installed version its patch notes are built for.
struct DetailState
{
    juce::String versionLine;
    juce::String stateText;
    juce::Colour stateColour;
    juce::String actionLabel;
    juce::String openLabel;
    juce::String notesVersion;
};

DetailState detailStateFor (const HubItem& item, bool manifestOk);
} // namespace hubui
