#pragma once

#include <juce_core/juce_core.h>

// The archives are made by ditto, found the way a shell finds a command: the first executable
// file named "ditto" in the folders of PATH. On Linux that is the stand-in the hub's bundle
// carries in Contents/Resources/bin; put that folder on PATH.
juce::File findDittoOnPath();

// The same search over a PATH-style list of folders.
juce::File findDittoIn (const juce::String& searchPath);

// The same search for any tool by name (codesign signs the hub's release the same way).
juce::File findToolIn (const juce::String& name, const juce::String& searchPath);
juce::File findToolOnPath (const juce::String& name);

// ditto SRC DST: a copy of a bundle that keeps modes and links.
juce::Result copyBundle (const juce::File& ditto, const juce::File& bundle, const juce::File& copy);

// ditto -c -k --keepParent bundle zipFile: a zip holding the bundle's folder at its top.
juce::Result zipWithParent (const juce::File& ditto, const juce::File& bundle, const juce::File& zipFile);
