/*
 * Decides which formats a plugin job installs, judges afterwards whether the job worked, and
 * builds the sentences the user reads about it. Nothing here keeps state: each answer comes from
 * the item or count passed in. formatsToInstall belongs before a job, and succeeded after a new
 * scan, since it compares the item's jobFormats with the versions found on disk. Its verdict is
 * the kind of flag finished turns into words.
 */
#include "logic/InstallFlow.h"

namespace installflow
{
bool succeeded (bool scriptOk, const HubItem& item)
{
    if (!scriptOk || !item.installed)
        return false;

    // Equality, not versionLess: "1.2" on disk against "1.2.0" from the site counts as a failure.
    if (item.kind != "plugin" || !item.jobFormats.any())
        return item.installedVersion == item.remoteVersion;

    const auto current = [&item] (bool installed, const juce::String& version)
    { return installed && version == item.remoteVersion; };

    // A format outside the job can't fail it: after an AU-only job, an older VST3 is ignored.
    return (!item.jobFormats.au || current (item.installedFormats.au, item.auVersion)) &&
           (!item.jobFormats.vst3 || current (item.installedFormats.vst3, item.vst3Version));
}

PluginFormats formatsToInstall (const HubItem& item, PluginFormats chosen)
{
    if (item.kind != "plugin")
        return {};

    const auto published = item.formatsShown();

    if (item.installed)
    {
        // With AU installed, VST3 failed and both published, both are installed, so the failed one
        // is retried.
        const auto kept = (item.installedFormats | item.failedFormats) & published;

        if (kept.any())
            return kept;
    }

    // Also reached when the site publishes none of an installed plugin's formats. published is
    // never empty, so neither is the result.
    const auto wanted = chosen & published;
    return wanted.any() ? wanted : published;
}

PluginFormats formatToAdd (const HubItem& item)
{
    // A held plugin takes nothing of the site's newest, not even its other format, until its
    // updates are allowed again.
    if (item.kind != "plugin" || !item.onSite || !item.installed || item.heldVersion.isNotEmpty())
        return {};

    // Reads siteFormats, not formatsShown(), so nothing is offered until the site has named its
    // formats.
    const auto missing = item.siteFormats & PluginFormats{ !item.installedFormats.au, !item.installedFormats.vst3 };
    // Both missing means the installed formats weren't read, so neither is offered.
    return missing.au != missing.vst3 ? missing : PluginFormats{};
}

juce::String updatingOne (const HubItem& item)
{
    return "Updating " + item.title + "...";
}

juce::String updatingMany (int count)
{
    if (count <= 0)
        return "Everything is up to date.";

    return "Updating " + juce::String (count) + (count == 1 ? " plugin" : " plugins") + " in the background...";
}

juce::String finished (const HubItem& item, bool success)
{
    if (!success)
        return item.title + " didn't build. Use the ... menu to see what went wrong.";

    if (item.kind == "app")
        return item.title + " updated. Open it from here or your Applications folder.";

    return item.title + " updated. Restart Logic to load it.";
}

juce::String allDone()
{
    return "All done. Restart Logic so it loads the new versions.";
}

juce::String updatesReady (int count)
{
    return count > 0 ? juce::String (count) + " update(s) ready." : juce::String ("Everything is up to date.");
}

juce::String checkResult (int updates, bool manifestOk)
{
    return manifestOk ? updatesReady (updates) : juce::String ("Can't reach the download site.");
}

juce::String checking()
{
    return "Checking for updates...";
}

juce::String badHash (const HubItem& item)
{
    return item.title + " wasn't installed: the download site's checksum for it isn't valid.";
}

juce::String noSizeOrChecksum (const juce::String& what)
{
    return "The download site gives no size or checksum for " + what + ".";
}

juce::String notEnoughSpace (const juce::String& what, juce::int64 bytes)
{
    // Adding 999999 before the integer division rounds up: 2000001 bytes gives 3 MB.
    return "Not enough free space to install " + what + ": it needs " + juce::String ((bytes + 999999) / 1000000) +
           " MB.";
}

juce::String scriptNotWritten (const HubItem& item)
{
    return item.title + " wasn't installed: its install script couldn't be written.";
}
} // namespace installflow
