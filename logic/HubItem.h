#pragma once

#include "logic/PluginFormats.h"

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
    // The thumbnail at the size a list row shows it, made ahead of the first frame; null when not.
    juce::Image rowThumbnail;
    juce::Image picture;
    juce::String installedVersion;
    juce::String remoteVersion;
    bool installed = false;
    bool onSite = false;
    bool busy = false;
    bool failed = false;
    int progress = 0;

    // A plugin's formats as the scan found them: each bundle that is there with the version its
    // Info.plist gives. installed is either of them, installedVersion the older one's.
    PluginFormats installedFormats;
    juce::String auVersion;
    juce::String vst3Version;

    // The formats the site publishes for the plugin; none while the site has not said, when the
    // catalogue's two stand in (formatsShown).
    PluginFormats siteFormats;

    // The formats whose last install failed (UserSettings::failedFormats): offered again even
    // when they are missing, until one install of them succeeds.
    PluginFormats failedFormats;

    // The formats the running or last job installs.
    PluginFormats jobFormats;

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

    // The formats the row names: the site's, or both while the site has not said.
    PluginFormats formatsShown() const;

    // The installed formats' versions differ, so one version would not tell the truth.
    bool formatsDiffer() const;
};

// How many items are offered as updates: the count "Update all", the sidebar and "Check for
// updates" show.
int offeredCount (const std::vector<HubItem>& items);
