#pragma once

#include "logic/ListTrust.h"
#include "logic/ManifestSignature.h"

#include <juce_core/juce_core.h>

// The longest manifest body the hub reads; a longer one counts as a failed fetch.
constexpr size_t maxManifestBytes = 8 * 1024 * 1024;

// The address of the signed manifest, with a fresh time stamp so no cache answers for the site.
juce::String manifestAddress (const juce::String& baseUrl, juce::int64 nowMs);

// The text of a body as fetched: UTF-8 (a byte-order mark dropped), or Windows-1252 when the
// bytes are not UTF-8.
juce::String manifestBodyText (juce::MemoryBlock body);

// One answer of the site: what it was, and for a list whose signature holds its text and the
// SHA-256 of its bytes.
struct FetchedList
{
    listtrust::Fetched kind = listtrust::Fetched::unreachable;
    juce::String body;
    juce::String sha256;
};

// What a signed form checked against keys gives.
FetchedList checkSignedList (const juce::MemoryBlock& signedForm, const std::vector<ManifestKey>& keys);

// Blocking: fetches manifest.json.signed under baseUrl and checks it against keys. Unreachable
// when there is no answer (no network, refused, timed out, a status other than 2xx) or the body
// is longer than a signature line and maxManifestBytes. Runs on a background thread; touches
// nothing but its arguments.
FetchedList downloadManifest (const juce::String& baseUrl,
                              const std::vector<ManifestKey>& keys = trustedManifestKeys());
