#pragma once

#include <juce_core/juce_core.h>

// Replaces the patch-notes file of an item key with the text (CR LF line ends, through a
// temporary file in the same folder). Keys that are not plain file names are refused.
bool writeNotesFile (const juce::String& key, const juce::String& text);
