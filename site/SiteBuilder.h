#pragma once

#include "logic/ManifestSignature.h"
#include "site/ReleaseSet.h"
#include "site/Signer.h"
#include "site/SiteManifest.h"

// The list's own signing: the seed of the maker's manifest key and the dates the list carries.
struct ListSigning
{
    ManifestKey seed{};
    ListDates dates;
};

// Writes manifest.json with json and beside it manifest.json.signed, its signed form (one line of
// signature, then the same bytes), each through a temporary file.
juce::Result writeLists (const juce::File& folder, const juce::String& json, const ManifestKey& seed);

// How many releases of each product a site offers unless the maker says otherwise.
inline constexpr int defaultKeep = 3;

// Publishes a release set into the folder out: the bundles of each key's newest keep releases
// zipped by ditto as KEY/VERSION/BUNDLE.zip, and manifest.json naming them (the newest as the
// entry itself, the others in its "earlier" list) with its signed form beside it. out ends up
// complete or not at all: the site is built in a hidden sibling folder (".NAME.partial") and
// renamed into place. An out that already exists is refused unless it is an empty folder; a site
// is never published over another one. Every bundle (each plugin's Audio Unit and VST3, the app,
// the hub) is signed before it is zipped, a copy of it outside the release folder; without a
// signer nothing is published.
juce::Result buildSite (const ReleaseSet& releases,
                        const juce::File& ditto,
                        const Signer& signer,
                        const ListSigning& list,
                        const juce::File& out,
                        int keep = defaultKeep);
