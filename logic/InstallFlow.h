#pragma once

#include "logic/HubItem.h"

// The words and the rule of the install flows, apart from the component that shows them.
namespace installflow
{
// A job succeeded only when its script did and the site's version is now on disk, written
// exactly as the site writes it: for a plugin, in every format the job installed.
bool succeeded (bool scriptOk, const HubItem& itemAfterScan);

// The formats a job for the plugin installs. An installed plugin keeps its formats: those it has
// (and those whose last install failed) that the site publishes, never one more or one less. A
// plugin not installed takes the formats the user chose, or the site's when it publishes none of
// them. None for the app and the script.
PluginFormats formatsToInstall (const HubItem& item, PluginFormats chosen);

// The single format the item's menu offers to add: the one the site publishes that a plugin
// installed in the other format alone lacks; none otherwise.
PluginFormats formatToAdd (const HubItem& item);

juce::String updatingOne (const HubItem& item);
juce::String updatingMany (int count); // "Everything is up to date." for 0
juce::String finished (const HubItem& item, bool success);
juce::String allDone();
juce::String updatesReady (int count);

// What "Check for updates" says: how many updates the site offers, or, while the hub holds no
// usable answer of the site, that it can't reach it, never that everything is up to date.
juce::String checkResult (int updates, bool manifestOk);

// What it says while its fetch has not answered yet.
juce::String checking();

// Why an item was not queued at all.
juce::String badHash (const HubItem& item);
juce::String scriptNotWritten (const HubItem& item);
// "The download site gives no size or checksum for " + what + "." (a title, or "the hub update")
juce::String noSizeOrChecksum (const juce::String& what);
// "Not enough free space to install " + what + ": it needs N MB.", N the bytes in millions,
// rounded up.
juce::String notEnoughSpace (const juce::String& what, juce::int64 bytes);
} // namespace installflow
