#pragma once

#include "logic/HubItem.h"
#include "logic/SiteRemote.h"

#include <vector>

// Going back to an earlier release of a plugin or the app: what the site offers to go back to,
// what one such install puts in and leaves alone, when it has worked and what the hub says.
namespace earlier
{
// The version of each of an item's bundles on disk now, "" where the bundle is not there.
struct OnDisk
{
    juce::String au;
    juce::String vst3;
    juce::String app;
};

OnDisk onDisk (const HubItem& item);

// The version that speaks for the item when its formats differ: the oldest installed one.
juce::String oldest (const OnDisk& now);

// The earlier release of that version the site lists for the item, or nullptr.
const SiteRelease* find (const SiteRemote& remote, const juce::String& version);

// One install of an earlier release, for the formats that are installed.
struct Plan
{
    // The chosen release with only the archives of the installed formats it has; the install
    // script puts in what it names.
    SiteRelease release;

    // The status line's word on a format the release lacks, which stays as it is ("Korvel 1.3.1
    // has no VST3; the VST3 stays at 1.4.2."); "" when every installed format goes back.
    juce::String note;

    bool installsSomething() const;
};

Plan plan (const HubItem& item, const SiteRelease& chosen, const OnDisk& now);

// The install worked when its script did and every format it put in reads the chosen version.
bool succeeded (bool scriptOk, const Plan& plan, const OnDisk& after);

// The headline the patch notes give a version: the last "|" field of its line
// ("1.4.0 | February 2026 | Sidechain filter"), "" when its line has none or there is no line.
juce::String headline (const juce::String& notesText, const juce::String& version);

// A submenu entry: the version, and its headline when there is one.
juce::String menuText (const juce::String& version, const juce::String& headline);

juce::String question (const HubItem& item, const juce::String& version, const juce::String& installedVersion);
juce::String installing (const HubItem& item, const juce::String& version);
juce::String installed (const HubItem& item, const juce::String& version);

// What the question adds: going back holds the product there.
juce::String holdNote (const HubItem& item, const juce::String& version);

juce::String notOnSite (const HubItem& item, const juce::String& version);
juce::String heldMessage (const HubItem& item);
juce::String allowedMessage (const HubItem& item);
} // namespace earlier
