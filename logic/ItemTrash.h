#pragma once

#include "logic/HubItem.h"

#include <vector>

// "Move to Trash" for a plugin or the app: which bundles go, in which order, and what the status
// line says. Only the item's own bundles at their fixed places ever move, never a folder above
// them, its notes or its log.
namespace itemtrash
{
// A plugin's Audio Unit, then its VST3; the app's bundle; nothing for the script.
std::vector<juce::File> bundles (const HubItem& item);

// The entry can be chosen: a plugin or the app that is installed and has no job running.
bool available (const HubItem& item);

// Moves each of the item's bundles that is there, a link as the link, to the Trash in order, and
// stops at the first that will not go, trying none after it. Gives the bundle left behind, or
// File() when all went.
juce::File moveBundles (const HubItem& item);

juce::String moved (const HubItem& item);
juce::String notMoved (const HubItem& item, const juce::File& left);
} // namespace itemtrash
