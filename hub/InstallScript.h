#pragma once

#include "hub/HubItem.h"
#include "hub/SiteRemote.h"

// The bash script that installs or updates one item from what the site offers: downloads with
// progress markers, unpacks, and puts each bundle in place. A bundle is copied next to the
// installed one under a temporary name and only then switched in by renaming, so a failed or
// interrupted install leaves the installed bundle as it was.
juce::String installScript (const HubItem& item, const SiteRemote& remote, const juce::File& appBundle);

// The two renames of a switch as one bash command: the installed bundle (if any) aside, the
// complete copy into its place, the installed one back if that fails. They run in a process of
// their own, so a script killed between them cannot leave no bundle in place; the words are bash
// words already.
juce::String switchCommand (const juce::String& target, const juce::String& copy, const juce::String& aside);
