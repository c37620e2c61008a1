#pragma once

#include "logic/ManifestJson.h"
#include "logic/SiteRemote.h"

#include <optional>
#include <utility>
#include <vector>

// What one answer of the download site says, read from the body of manifest.json.
struct Manifest
{
    // The body was a JSON object whose "items" member is an object. When false nothing else
    // here is filled in, and the hub keeps what the last good manifest gave it.
    bool ok = false;

    SiteRemotes remotes;

    // Non-empty patch notes by item key, in document order.
    std::vector<std::pair<juce::String, juce::String>> notes;

    juce::String hubVersion;
    juce::String hubUrl;
    juce::int64 hubSize = 0;
    juce::String hubSha256;
    bool hubBadHash = false; // "sha256" was given but is no hash: the release is not installed

    // When the maker published the list and until when it holds, as the list gives them
    // ("YYYY-MM-DDTHH:MM:SSZ"); "" when missing.
    juce::String published;
    juce::String expires;
};

// Reads a manifest body; every URL in it is resolved against baseUrl.
Manifest parseManifest (const juce::String& body, const juce::String& baseUrl);

// The manifest's value rules: missing or null reads as "" or 0; a number where text belongs
// reads as its decimal text; a fractional size is truncated; a string of digits reads as a size.
juce::String manifestText (const juce::var& value);
juce::int64 manifestSize (const juce::var& value);

// An archive's hash: 64 hex digits, read in lower case; missing, null or "" reads as "" (no
// hash). Anything else is nothing at all, never text that could reach a script as a hash.
std::optional<juce::String> manifestSha256 (const juce::var& value);

// A key can name a notes file only when it is a plain file name.
bool isPlainFileName (const juce::String& key);
