#pragma once

#include <juce_core/juce_core.h>

// The CFBundleShortVersionString of an XML property list: in the root's first <dict>, the
// element after each matching <key>; the last one wins. Anything unreadable gives "".
juce::String plistVersion (const juce::String& xmlText);

// The same, read from bundle/Contents/Info.plist.
juce::String bundleVersion (const juce::File& bundle);

// Any other string of bundle/Contents/Info.plist by the same rules ("CFBundleExecutable").
juce::String bundleInfoString (const juce::File& bundle, const juce::String& key);
