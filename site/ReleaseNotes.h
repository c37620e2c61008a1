#pragma once

#include <juce_core/juce_core.h>

// Reads a release's notes.txt: UTF-8 (a leading byte-order mark is dropped), CR LF read as LF.
// Anything that is not a readable file of well-formed UTF-8 fails, naming the file.
juce::Result readReleaseNotes (const juce::File& file, juce::String& text);

// Well-formed UTF-8 without NUL bytes: no stray continuation bytes, overlong forms, surrogates
// or code points past U+10FFFF. The framework's own check passes overlong forms and surrogates,
// and stops looking at the first NUL.
bool isStrictUtf8 (const void* data, size_t size);
