#pragma once

#include <juce_core/juce_core.h>

// A manifest file's body as the hub would take it from the site: the same size limit and the
// same text decoding. False when the file cannot be read.
bool readManifestBody (const juce::File& file, juce::String& body);

// What the hub makes of a manifest body, read with its own parseManifest and every URL resolved
// against baseUrl: {"manifestOk", "base", "hub": {...}, "items": {KEY: {...}}}.
juce::var checkManifest (const juce::String& body, const juce::String& baseUrl);

// The same report as lines of text for a person.
juce::String checkReportText (const juce::var& report);
