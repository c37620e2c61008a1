#pragma once

#include <juce_core/juce_core.h>

// The scripts' check that an unpacked bundle is the maker's, as one bash command: codesign,
// strictly and in depth, with -R="requirement" when the platform names one (the Mac's designated
// requirement of the maker's team). Without one it is the Linux stand-in's check, against the key
// the running hub's bundle carries. bundle is a bash word, already quoted; the requirement is
// written inside double quotes, anything bash would expand there escaped.
juce::String signatureCheck (const juce::String& bundle, const juce::String& requirement);
