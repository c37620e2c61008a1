#pragma once

#include <juce_core/juce_core.h>

// What check reports about an item's patch notes, as a JSON-ready value and as one line of
// text: the patch-notes versions the hub will find in them, with their labels and how many
// changes each lists.
juce::var summariseNotes (const juce::String& notes);
juce::String notesSummaryText (const juce::var& summary);
