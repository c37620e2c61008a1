/*
 * Turns an item into the lines, colour and button labels of the detail page's state block. A
 * script gets fixed words at once; for other items detailStateFor builds the version line and
 * stateWords picks the rest. Nothing is kept between calls, so the result depends on the arguments
 * alone.
 */
#include "ui/DetailState.h"

#include "ui/Style.h"

namespace
{
struct Words
{
    juce::String text;
    juce::Colour colour;
    juce::String action;
};

// The first state that applies: a running job, a failure, then what the site and disk say.
Words stateWords (const HubItem& item, bool manifestOk)
{
    // Progress 0 reads "Starting..." and 1 reads "Updating 1%". The empty action hides the button
    // while the job runs.
    if (item.busy)
        return { item.progress < 1 ? juce::String ("Starting...") : "Updating " + juce::String (item.progress) + "%",
                 palette::amber,
                 {} };

    if (item.failed)
        return { "Update failed, see the log in the list's ... menu", hubui::red, {} };

    // Tested before the update check, so a held item is never offered an update.
    if (item.installed && item.heldVersion.isNotEmpty())
        return { "Held at " + item.heldVersion, hubui::text2, {} };

    if (item.onSite && item.installed)
        return item.updateAvailable() ? Words{ "Update available", hubui::red, "Update" }
                                      : Words{ "Up to date", hubui::text2, {} };

    if (item.onSite)
        return { "Not installed", hubui::red, "Install" };

    // Reached when the item isn't on the site, whether installed or not.
    return { manifestOk ? "Not on the website yet" : "Can't reach the download site", hubui::text3, {} };
}
} // namespace

namespace hubui
{
DetailState detailStateFor (const HubItem& item, bool manifestOk)
{
    const auto notesVersion = item.installed ? item.installedVersion : juce::String();

    if (item.kind == "script")
        return { "Version 1.0", "Copy it into Logic's Scripter", text2, "Copy script", {}, notesVersion };

    auto versionLine = !item.installed        ? juce::String ("Not installed")
                       : item.formatsDiffer() ? "Installed AU " + item.auVersion + ", VST3 " + item.vst3Version
                                              : "Installed " + item.installedVersion;

    // Gives, for example, "Installed 1.2 · 1.3 ready". A running or failed job doesn't matter
    // here, so the new version stays in view beside either state.
    if (item.updateAvailable() && item.onSite && item.heldVersion.isEmpty())
        versionLine << juce::String::fromUTF8 ("   \xc2\xb7   ") << item.remoteVersion << " ready";

    const auto words = stateWords (item, manifestOk);
    return { versionLine, words.text, words.colour, words.action, "Open", notesVersion };
}
} // namespace hubui
