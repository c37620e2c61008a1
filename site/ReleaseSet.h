#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The folder under which the hub's own releases sit, beside the catalogue keys.
inline constexpr const char* hubReleaseKey = "hub";
inline constexpr const char* hubBundleName = "Orvo Hub.app";

// One checked KEY/VERSION folder of the releases tree.
struct Release
{
    juce::String version;
    juce::File folder;
    juce::File au;   // KEY.component, for a plugin
    juce::File vst3; // KEY.vst3, for a plugin that ships one
    juce::File app;  // TITLE.app for the app, "Orvo Hub.app" for the hub
    std::optional<juce::String> notes;
};

// What gets published for one key: its newest release, the ones before it and the notes shown
// with them.
struct ReleaseItem
{
    juce::String key;
    Release newest;
    std::vector<Release> earlier; // every older release, newest first
    juce::String notes;           // from the newest release that has a notes.txt; "" when none has
};

struct ReleaseSet
{
    std::vector<ReleaseItem> items; // in catalogue order
    std::optional<ReleaseItem> hub;
};

// Reads a releases folder: a folder per catalogue key (or "hub"), in it a folder per version
// holding what the key's kind ships and optionally notes.txt. Every release is checked before
// any is used; the first fault fails the whole set with a message naming the file. Hidden
// files (".DS_Store") are ignored everywhere.
juce::Result readReleaseSet (const juce::File& root, ReleaseSet& set);
