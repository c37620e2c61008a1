#pragma once

#include <juce_core/juce_core.h>

// The Drum Wisp script for Logic's Scripter: the text compiled into the hub, and the copy of it
// that the hub keeps on disk for the user to find.
namespace drumwisp
{
// The built-in script as UTF-8 text; empty if the resource is missing.
juce::String text();

// Library/Application Support/Velquor/Hub/DrumWisp.js
juce::File savedFile();

// Writes the built-in script over the saved file, through a temporary file so a reader never
// sees half of it.
bool save();

// Writes it only when there is no saved file yet, so a copy the user edited stays as it is.
bool saveIfMissing();
} // namespace drumwisp
