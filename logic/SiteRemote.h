#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

// One release of an item as the site offers it: its version and archives.
struct SiteRelease
{
    juce::String version;
    juce::String au;
    juce::String vst3;
    juce::String app;
    juce::int64 auSize = 0;
    juce::int64 vst3Size = 0;
    juce::int64 appSize = 0;

    // SHA-256 of each archive as 64 lower-case hex digits, or "" when the site gives none.
    juce::String auSha256;
    juce::String vst3Sha256;
    juce::String appSha256;

    // The site gave a hash for one of the archives that is no SHA-256 in hex: the item is not
    // installed at all rather than installed unchecked.
    bool badHash = false;
};

// What the download site offers for one item key: the newest release, and the ones before it
// that a user may go back to.
struct SiteRemote : SiteRelease
{
    // Older than the newest, newest first, each version once.
    std::vector<SiteRelease> earlier;
};

// Keyed exactly as the manifest names the items (case-sensitive).
using SiteRemotes = std::map<juce::String, SiteRemote>;
