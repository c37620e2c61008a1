/*
 * Builds the short state-dependent texts of the main view from the values passed in, keeping no
 * state.
 */
#include "ui/ListTexts.h"

namespace hubui::listtexts
{
juce::String updateAllLabel (int updates)
{
    return updates > 0 ? "Update all (" + juce::String (updates) + ")" : juce::String ("Update all");
}

juce::String footer (int itemCount, const juce::String& statusMessage)
{
    // The two bytes are the UTF-8 form of the middle dot.
    return juce::String (itemCount) + " items   " + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) + "   " +
           statusMessage;
}

juce::String emptyList (int selectedTab)
{
    return selectedTab == 3 ? "Everything is up to date." : "Nothing matches that search.";
}
} // namespace hubui::listtexts
