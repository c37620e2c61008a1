#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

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

    // The user moved it to the Trash and has not installed it since (UserSettings::trashed).
    bool trashed = false;

    // The version the user holds the installed product at (UserSettings::held); "" when it is not
    // held. A held product is never offered an update.
    juce::String heldVersion;

    // The site has something this computer doesn't have yet: a newer version, or the item itself
    // when it isn't installed. Never true for the script. What the row and the page say of the
    // item itself.
    bool updateAvailable() const;

    // What the hub offers as an update: the site has something newer and the user has not turned
    // it away (moved it to the Trash, or held it at its version). The one rule behind "Update all", the header's count,
    // the Updates tab and what "Check for updates" counts.
    bool offered() const;
};

// How many items are offered as updates: the count "Update all", the sidebar and "Check for
// updates" show.
int offeredCount (const std::vector<HubItem>& items);
