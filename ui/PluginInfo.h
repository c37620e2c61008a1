#pragma once

#include <juce_core/juce_core.h>

namespace hubui
{
// What the detail page says about one catalogue item under "ABOUT" and "FEATURES".
struct PluginInfo
{
    juce::String description;
    juce::StringArray features;
};

// The built-in text for a catalogue key (matched exactly); any other key gives an empty
// description and no feature lines.
PluginInfo infoFor (const juce::String& key);
} // namespace hubui
