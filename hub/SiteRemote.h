#pragma once

#include <juce_core/juce_core.h>

#include <map>

// What the download site offers for one item key.
struct SiteRemote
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
};

// Keyed exactly as the manifest names the items (case-sensitive).
using SiteRemotes = std::map<juce::String, SiteRemote>;
