#pragma once

#include "logic/HubItem.h"
#include "logic/SiteRemote.h"

#include <functional>

struct BundleIdentity;

// The codesign requirement a bundle that must carry this CFBundleIdentifier is checked against
// (platform::signerRequirement); "" or no function for none.
using RequirementFor = std::function<juce::String (const juce::String& identifier)>;

// The bash script that installs or updates one item from what the site offers: downloads with
// progress markers, unpacks, and puts each bundle in place. A bundle is copied next to the
// installed one under a temporary name and only then switched in, so a failed or interrupted
// install leaves the installed bundle as it was. Only an unpacked folder of the site's version
// whose Info.plist names the product's identifier and executable (bundleIdentity) and that passes
// the signature check against requirementFor's requirement (platform::signerRequirement; "" on
// Linux, whose codesign checks against the key the running hub's bundle carries) goes in,
// writable by its owner alone; a VST3 that does not go in fails the run once the Audio Unit is in.
// The script's folder in /tmp goes however the script ends.
juce::String installScript (const HubItem& item,
                            const SiteRelease& remote,
                            const juce::File& appBundle,
                            const RequirementFor& requirementFor);

// The scripts' bash functions info (one key of an XML Info.plist) and identity, which fails,
// saying what the bundle is, unless a bundle's Info.plist gives the identifier and executable.
juce::String identityFunctions();

// A call of identity for one bundle (a bash word, already quoted) against an identity.
juce::String identityCheck (const juce::String& bundle, const BundleIdentity& identity);

// curl as the scripts run it, one bash command that fetches url into file: never more than size
// bytes when size is above 0 (refused at once when the site announces more, stopped there when it
// does not), the URL taken as written rather than as a pattern, and an end to a download that
// cannot connect in 30 s or stays under 1 KiB/s for a minute (ORVO_STALL_SECONDS in the
// environment shortens the minute). size is a bash expression for a decimal number, such as $2.
juce::String downloadCommand (const juce::String& url, const juce::String& size, const juce::String& file);

// The names one switch of a bundle uses, as bash words: the installed bundle, the stem of the
// copies' names, this run's copy (the stem and something unique to the run, so a copy left
// running by a killed job never mixes into it), and where the installed bundle waits while it is
// switched. Beside a plugin they are hidden names, which no plugin host scans.
struct BundleSwitch
{
    juce::String target;
    juce::String copyStem;
    juce::String copy;
    juce::String aside;
};

// One bundle put in place, as one line of bash. A bundle that an interrupted switch left aside is
// put back first and stale copies go; then source is copied beside the target and switched in
// (swapped in one step where the file system can), and the old bundle is removed only once the
// new one is in place. The line's status is the switch's: what it removes is made writable first,
// and a removal that fails all the same fails nothing (the next run tries again). When the copy or
// the switch fails, the copy goes, the installed bundle is put back if it was left aside, and fail
// runs.
juce::String switchLine (const BundleSwitch& names, const juce::String& source, const juce::String& fail);
