#pragma once

#include "logic/HubItem.h"
#include "logic/SiteRemote.h"

#include <functional>
#include <vector>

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
// The script's folder in /tmp goes however the script ends. A plugin's script installs the
// formats given that the site publishes, and leaves the other format's bundle as it is.
juce::String installScript (const HubItem& item,
                            const SiteRelease& remote,
                            const juce::File& appBundle,
                            const RequirementFor& requirementFor,
                            PluginFormats formats = PluginFormats::both());

// The scripts' bash functions info (one key of an XML Info.plist) and identity, which fails,
// saying what the bundle is, unless a bundle's Info.plist gives the identifier and executable.
juce::String identityFunctions();

// A call of identity for one bundle (a bash word, already quoted) against an identity.
juce::String identityCheck (const juce::String& bundle, const BundleIdentity& identity);

// The most any one archive may be, whatever the site says: the build setting
// ORVO_MAX_ARCHIVE_BYTES, 4 GiB unless set.
juce::int64 maxArchiveBytes();

// curl as the scripts run it, one bash command that fetches url into file: never more than size
// bytes, nor than the ceiling (the ceiling alone when size is not above 0; refused at once when the
// site announces more, stopped there when it does not), the URL taken as written rather than as a
// pattern, and an end to a download that cannot connect in 30 s, stays under 1 KiB/s for a minute
// (ORVO_STALL_SECONDS in the environment shortens the minute) or takes longer than 120 s plus a
// second per 256 KiB of that size (ORVO_TIME_LIMIT_SECONDS replaces the 120). size is a bash
// expression for a decimal number, such as $2.
juce::String downloadCommand (const juce::String& url,
                              const juce::String& size,
                              const juce::String& file,
                              juce::int64 ceiling = maxArchiveBytes());

// The progress of a download, as one bash command to start in the background beside it: every
// 0.4 s while process pid runs, "[ percent%]" (percent a bash expression of S, the file's size so
// far, 0 while it does not exist) when size is above 0. Its end never ends the script.
juce::String
progressPoll (const juce::String& pid, const juce::String& percent, const juce::String& file, const juce::String& size);

// One archive an install fetches, as the site names it.
struct Archive
{
    juce::String url;
    juce::int64 size = 0;
    juce::String sha256;
};

// What an install of the item fetches: the Audio Unit's archive and the VST3's, each when the
// release names it (the Audio Unit's when it names neither); the app's archive for the app.
std::vector<Archive> archivesOf (const HubItem& item, const SiteRelease& remote);

// Every archive has a size above 0 and a SHA-256: without both nothing is installed.
bool haveSizesAndChecksums (const std::vector<Archive>& archives);

// Their sizes added up, each at most maxArchiveBytes.
juce::int64 archiveBytes (const std::vector<Archive>& archives);

// The free space an install of archives of that many bytes needs on the temporary folder's volume
// and on the target's: the downloads, what they unpack to, and 64 MiB to spare.
juce::int64 spaceNeeded (juce::int64 archiveBytes);

// The scripts' bash function room BYTES PRODUCT FOLDER...: ends the script, saying how much space
// the install needs, unless each folder's volume has twice BYTES (the archives) and 64 MiB free.
juce::String roomFunction();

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
// check, when given, makes the condition the copy must meet (given the copy's bash word) before it
// is switched in: what is checked is what goes in.
juce::String switchLine (const BundleSwitch& names,
                         const juce::String& source,
                         const juce::String& fail,
                         const std::function<juce::String (const juce::String&)>& check = {});
