#pragma once

#include "logic/HubItem.h"

#include <vector>

// What one list row says about its item, as plain values: the row painter draws these and the
// tests read them without a window.
namespace hubui
{
struct RowStatus
{
    juce::String status;
    juce::Colour colour;
    juce::String detail;
    bool showsProgress = false;
};

// The first matching line of the row's state table; manifestOk tells an item the site has not
// listed yet from a site that could not be reached.
RowStatus rowStatus (const HubItem& item, bool manifestOk);

// The state as a screen reader says it: the state word, and the version an update brings.
juce::String spokenState (const HubItem& item, bool manifestOk);

// The version column's lines: the installed version, or where a plugin's formats differ each
// format's whole on a line of its own ("AU 1.4.2" over "VST3 1.4.0"). versionText joins them.
juce::StringArray versionLines (const HubItem& item);
juce::String versionText (const HubItem& item);
juce::String readyText (const HubItem& item);   // empty when there is no update
juce::String kindCaption (const HubItem& item); // a plugin's formats as the site publishes them

// The row offers Install or Update: the site has something the disk lacks and no job runs.
bool offersInstall (const HubItem& item);

struct RowButton
{
    juce::String label;
    int action = -1;
    bool primary = false;
    bool flat = false;
};

// The row's buttons from the right edge leftwards, "···" first. hasNotes only matters when the
// row offers an install, so callers can skip the file test otherwise.
std::vector<RowButton> rowButtons (const HubItem& item, bool hasNotes);
} // namespace hubui
