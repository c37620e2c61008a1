#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <optional>

// A manifest body read as JSON.
struct ManifestJson
{
    juce::var value;

    // For an item key that the body gives more than once: the "notes" of the last of its entries
    // before the last whose notes are a string that is not empty, or a number. The framework's
    // value keeps only the key's last entry.
    std::map<juce::String, juce::var> earlierNotes;
};

// The body read as one JSON document whose top level is an object or an array, or nothing when
// it is not one. Values are the framework's: an integer is an int when it fits 31 bits and an
// int64 when it fits 64, any other number a double as the framework reads one (infinite, or zero,
// beyond the double's range); of a name given twice the last value counts, in the first's place.
std::optional<ManifestJson> readManifestJson (const juce::String& body);

// The JSON value of the body alone.
std::optional<juce::var> manifestJson (const juce::String& body);
