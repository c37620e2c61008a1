#pragma once

#include <juce_core/juce_core.h>

// What signs every published bundle: the codesign tool (on Linux the stand-in in the hub bundle's
// Contents/Resources/bin) and the maker's private key. The key stays where it is; only the
// signatures enter the site.
struct Signer
{
    juce::File codesign;
    juce::File key;

    bool isSet() const { return codesign != juce::File() && key != juce::File(); }
};

// codesign --sign KEY --force BUNDLE
juce::Result signBundle (const Signer& signer, const juce::File& bundle);
