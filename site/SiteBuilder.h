#pragma once

#include "site/ReleaseSet.h"
#include "site/Signer.h"

// Publishes a release set into the folder out: each key's newest bundles zipped by ditto as
// KEY/VERSION/BUNDLE.zip, and manifest.json naming them. out ends up complete or not at all:
// the site is built in a hidden sibling folder (".NAME.partial") and renamed into place.
// An out that already exists is refused unless it is an empty folder; a site is never
// published over another one. Every bundle (each plugin's Audio Unit and VST3, the app, the hub)
// is signed before it is zipped, a copy of it outside the release folder; without a signer
// nothing is published.
juce::Result
buildSite (const ReleaseSet& releases, const juce::File& ditto, const Signer& signer, const juce::File& out);
