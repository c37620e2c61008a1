#pragma once

#include <juce_graphics/juce_graphics.h>

// One catalogue entry: what is compiled in, what the disk and the site say, and the state of
// its install job. A plain value; copies share the pictures' pixels.
struct HubItem
{
    juce::String key;
    juce::String title;
    juce::String subtitle;
    juce::String kind; // "plugin", "app" or "script"
    juce::Image thumbnail;
    juce::Image picture;
    juce::String installedVersion;
    juce::String remoteVersion;
    bool installed = false;
    bool onSite = false;
    bool busy = false;
    bool failed = false;
    int progress = 0;

    // The site offers something this computer doesn't have yet: a newer version, or the item
    // itself when it isn't installed. Never true for the script.
    bool updateAvailable() const;
};
