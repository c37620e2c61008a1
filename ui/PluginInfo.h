#pragma once

#include <juce_core/juce_core.h>

namespace hubui
{
// The built-in copy about one catalogue item, shown on its detail page.
struct PluginInfo
{
    juce::String description;
    juce::StringArray features;
};

// The entry for a catalogue key; any other key has an empty description and no features.
PluginInfo infoFor (const juce::String& key);
} // namespace hubui
