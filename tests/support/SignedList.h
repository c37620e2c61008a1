#pragma once

#include "logic/ManifestSignature.h"

#include <juce_core/juce_core.h>

// Lists as the maker's site serves them, signed with the development key of the build under test
// (BUILD/signing/dev-key.pem, which such a build trusts), for tests that stand in for the site.
namespace signedlist
{
// The seed of the build's development key; the test fails to start without it.
const ManifestKey& devSeed();

// A JSON object's text with "published" now (and at least a second after any list stamped before,
// so each new list is newer than the last) and "expires" 30 days on: put first in the object, or
// written over the values already there. Any other text comes back unchanged.
juce::String stamped (const juce::String& json);

// The signed form of the text's bytes exactly as given.
juce::MemoryBlock signedBytes (const juce::String& text, const ManifestKey& seed = devSeed());

// stamped, then signed: what a site serves as manifest.json.signed.
juce::MemoryBlock signedList (const juce::String& json);
} // namespace signedlist
