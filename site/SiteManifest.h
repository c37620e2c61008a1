#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// One item of manifest.json as published: URLs relative to the site, exact archive sizes and their
// SHA-256 in lower-case hex. Empty URLs and notes are left out of the entry. The releases before
// the newest go in its "earlier" list, newest first, each with its version and archives alone
// (no key, no notes); an item with none has no list.
struct PublishedItem
{
    juce::String key;
    juce::String version;
    juce::String au;
    juce::int64 auSize = 0;
    juce::String vst3;
    juce::int64 vst3Size = 0;
    juce::String app;
    juce::int64 appSize = 0;
    juce::String auSha256;
    juce::String vst3Sha256;
    juce::String appSha256;
    juce::String notes;
    std::vector<PublishedItem> earlier;
};

struct PublishedHub
{
    juce::String version;
    juce::String url;
    juce::int64 size = 0;
    juce::String sha256;
};

// When a list was published and until when a hub takes it as current, UTC to the second
// ("2027-01-02T13:45:00Z").
struct ListDates
{
    juce::String published;
    juce::String expires;

    // Now, and validDays on.
    static ListDates from (juce::Time now, int validDays);
};

// The text of manifest.json: {"published", "expires", "items": {KEY: entry, ...}, "hub": {"version",
// "url", "size", "sha256"}}, items in the given order, "hub" only when there is a hub release.
juce::String
manifestJson (const std::vector<PublishedItem>& items, const std::optional<PublishedHub>& hub, const ListDates& dates);

// A site-relative URL from plain path segments, each percent-encoded ("Orvo Ledra.app.zip"
// becomes "Orvo%20Ledra.app.zip").
juce::String sitePath (const juce::StringArray& segments);
