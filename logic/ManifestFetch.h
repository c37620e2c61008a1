#pragma once

#include <juce_core/juce_core.h>

// The longest manifest body the hub reads; a longer one counts as a failed fetch.
constexpr size_t maxManifestBytes = 8 * 1024 * 1024;

// The address of the manifest, with a fresh time stamp so no cache answers for the site.
juce::String manifestAddress (const juce::String& baseUrl, juce::int64 nowMs);

// The text of a body as fetched: UTF-8 (a byte-order mark dropped), or Windows-1252 when the
// bytes are not UTF-8.
juce::String manifestBodyText (juce::MemoryBlock body);

// Blocking: fetches the manifest under baseUrl and gives its body, or "" when there is no
// answer (no network, refused, timed out) or the body is longer than maxManifestBytes.
// Runs on a background thread; touches nothing but its arguments.
juce::String downloadManifest (const juce::String& baseUrl);
