#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

// A manifest body read as JSON.
struct ManifestJson
{
    juce::var value;

    // The members of the top-level "items" object whose name the body gives more than once, each
    // time it gives it, in document order. The framework's value keeps only the last of each.
    std::vector<std::pair<juce::String, juce::var>> repeatedItems;
};

// The body read as one JSON document whose top level is an object or an array, or nothing when
// it is not one. A number too large for the framework's reader to take as it stands is read as a
// double (infinite, or zero, beyond the double's range) instead of overflowing the reader.
std::optional<ManifestJson> readManifestJson (const juce::String& body);

// The JSON value of the body alone.
std::optional<juce::var> manifestJson (const juce::String& body);
