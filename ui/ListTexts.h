#pragma once

#include <juce_core/juce_core.h>

// The main view's own words that depend on its state.
namespace hubui::listtexts
{
juce::String updateAllLabel (int updates);                              // "Update all (3)", "Update all"
juce::String footer (int itemCount, const juce::String& statusMessage); // "10 items   ·   Ready"
juce::String emptyList (int selectedTab);
} // namespace hubui::listtexts
