#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Dotted versions ("1.7.0") read as numbers, token by token: "1.10" is newer than "1.9".
// Each token is read the way C's atoi reads it, so "2.0-beta" is [2, 0, 0].

// All numbers of the text, padded with zeros to at least three.
std::vector<int> parseVersion (const juce::String& text);

// True when installed is older than remote, comparing every number of both.
bool versionLess (const juce::String& installed, const juce::String& remote);

namespace hubui
{
// True when a is newer than b, looking at the first three numbers only.
bool newer (const juce::String& a, const juce::String& b);
} // namespace hubui
