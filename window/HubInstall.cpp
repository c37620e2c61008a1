#include "window/Hub.h"

#include "logic/EarlierInstall.h"
#include "logic/InstallFlow.h"
#include "logic/InstallScript.h"
#include "logic/Locations.h"
#include "logic/OwnFolder.h"
#include "platform/Platform.h"

#include <algorithm>

// Installs and updates: the scripts, the runner's queue and what its reports do to the items.

bool HubComponent::hasRoom (const juce::File& folder, juce::int64 bytes)
{
    // The framework looks up from a folder not made yet to the nearest one that is.
    return folder.getBytesFreeOnVolume() >= bytes;
}

juce::String HubComponent::installScript (const HubItem& item) const
{
    return installScript (item, installflow::formatsToInstall (item, chosenFormats()));
}

juce::String HubComponent::installScript (const HubItem& item, PluginFormats formats) const
{
    const auto remote = remotes.find (item.key);
    return ::installScript (item,
                            remote != remotes.end() ? remote->second : SiteRemote{},
                            appFile (item),
                            platform::signerRequirement,
                            formats);
}

PluginFormats HubComponent::chosenFormats() const
{
    return { settings.installAudioUnits, settings.installVst3 };
}

void HubComponent::setChosenFormat (bool audioUnits, bool on)
{
    auto chosen = chosenFormats();
    (audioUnits ? chosen.au : chosen.vst3) = on;

    if (!chosen.any() || chosen == chosenFormats())
        return;

    settings.installAudioUnits = chosen.au;
    settings.installVst3 = chosen.vst3;
    saveSettings();
}

bool HubComponent::queueBuild (HubItem& item)
{
    return queueBuild (item, installflow::formatsToInstall (item, chosenFormats()));
}

bool HubComponent::queueBuild (HubItem& item, PluginFormats formats)
{
    const auto remote = remotes.find (item.key);
    return queueRelease (item, remote != remotes.end() ? remote->second : SiteRelease{}, formats);
}

namespace
{
// The release as one job of a plugin takes it: the archives of the formats it leaves out are none
// of its business, neither to check nor to make room for.
SiteRelease withFormats (SiteRelease release, PluginFormats formats)
{
    if (!formats.au)
    {
        release.au = {};
        release.auSize = 0;
        release.auSha256 = {};
    }

    if (!formats.vst3)
    {
        release.vst3 = {};
        release.vst3Size = 0;
        release.vst3Sha256 = {};
    }

    return release;
}
} // namespace

bool HubComponent::queueRelease (HubItem& item, const SiteRelease& siteRelease, PluginFormats formats)
{
    const auto release = item.kind == "plugin" ? withFormats (siteRelease, formats) : siteRelease;

    if (item.busy)
        return true;

    const auto refuse = [&] (const juce::String& why)
    {
        item.failed = true;
        setStatusMessage (why);
        return false;
    };

    if (release.badHash)
        return refuse (installflow::badHash (item));

    // Limits no manifest lifts: a size and a checksum for every archive, and room for the
    // downloads and what they unpack to, both in /tmp and where the bundles go.
    const auto archives = archivesOf (item, release);

    if (!haveSizesAndChecksums (archives))
        return refuse (installflow::noSizeOrChecksum (item.title));

    const auto needed = spaceNeeded (archiveBytes (archives));
    const auto targets = item.kind == "app"
                             ? juce::Array<juce::File>{ appFile (item).getParentDirectory() }
                             : juce::Array<juce::File>{ locations::componentsFolder(), locations::vst3Folder() };

    for (auto& folder : targets)
        if (!hasRoom (folder, needed))
            return refuse (installflow::notEnoughSpace (item.title, needed));

    if (!hasRoom (juce::File ("/tmp"), needed))
        return refuse (installflow::notEnoughSpace (item.title, needed));

    const auto script = locations::hubFolder().getChildFile ("install-" + item.key + ".sh");
    const auto text = ::installScript (item, release, appFile (item), platform::signerRequirement, formats);

    // The framework's replaceWithText can report a write that failed (a full disk, a read-only
    // folder) as done, or leave the last install's script in place: only the text read back
    // counts. Written with line feeds alone, the file holds no carriage return.
    if (!makeOwnFolder (script.getParentDirectory()) || !script.replaceWithText (text, false, false, "\n") ||
        script.loadFileAsString() != text.removeCharacters ("\r"))
        return refuse (installflow::scriptNotWritten (item));

    script.setExecutePermission (true);

    item.busy = true;
    item.failed = false;
    item.progress = 0;
    item.jobFormats = formats;

    const auto index = static_cast<int> (&item - items.data());
    runner.add (index, script.getFullPathName(), logFor (item).getFullPathName());
    return true;
}

bool HubComponent::installEarlier (HubItem& item, const juce::String& version)
{
    if (item.busy)
        return false;

    const auto remote = remotes.find (item.key);
    const auto* chosen = remote != remotes.end() ? earlier::find (remote->second, version) : nullptr;

    if (chosen == nullptr)
    {
        setStatusMessage (earlier::notOnSite (item, version));
        return false;
    }

    const auto plan = earlier::plan (item, *chosen, earlier::onDisk (item));

    if (!plan.installsSomething())
    {
        setStatusMessage (plan.note);
        return false;
    }

    // The plan names the archives of the formats it puts back, and only those.
    if (!queueRelease (item, plan.release, { plan.release.au.isNotEmpty(), plan.release.vst3.isNotEmpty() }))
        return false;

    earlierJobs[static_cast<int> (&item - items.data())] = plan;
    setStatusMessage (plan.note.isNotEmpty() ? plan.note : earlier::installing (item, version));
    return true;
}

void HubComponent::updateItem (HubItem& item)
{
    if (queueBuild (item))
        setStatusMessage (installflow::updatingOne (item));
}

void HubComponent::updateAll()
{
    int count = 0;
    bool refused = false;

    for (auto& item : items)
    {
        if (item.offered() && !item.busy)
        {
            if (queueBuild (item))
                ++count;
            else
                refused = true;
        }
    }

    // A refusal's message stays: the queued items show their progress in their rows.
    if (!refused)
        setStatusMessage (installflow::updatingMany (count));
}

void HubComponent::buildProgress (int index, int percent)
{
    if (!juce::isPositiveAndBelow (index, static_cast<int> (items.size())))
        return;

    items[static_cast<size_t> (index)].progress = percent;
    refreshDetail();
    repaint();
}

void HubComponent::buildFinished (int index, bool ok)
{
    if (!juce::isPositiveAndBelow (index, static_cast<int> (items.size())))
        return;

    auto& item = items[static_cast<size_t> (index)];
    scan();

    if (const auto job = earlierJobs.find (index); job != earlierJobs.end())
    {
        const auto plan = job->second;
        earlierJobs.erase (job);
        earlierFinished (item, plan, ok);
        return;
    }

    const bool success = installflow::succeeded (ok, item);
    item.busy = false;
    item.failed = !success;
    rememberFailedFormats (item);
    setStatusMessage (installflow::finished (item, success));

    // The site's newest is what the user asked for: a hold at an older version has gone with it.
    if (success && settings.held.erase (item.key) > 0)
    {
        item.heldVersion = {};
        saveSettings();
    }

    const bool anyFailed = std::any_of (items.begin(), items.end(), [] (const HubItem& i) { return i.failed; });

    if (success && runner.isIdle() && !anyFailed)
        setStatusMessage (installflow::allDone());

    // The page must not wait for the tick to catch up with the footer.
    refreshDetail();
}

void HubComponent::earlierFinished (HubItem& item, const earlier::Plan& plan, bool ok)
{
    const auto& version = plan.release.version;
    const bool success = earlier::succeeded (ok, plan, earlier::onDisk (item));
    item.busy = false;
    item.failed = !success;

    if (!success)
    {
        setStatusMessage (installflow::finished (item, false));
        refreshDetail();
        return;
    }

    // Gone back on purpose: held there, so that no update undoes it.
    settings.held[item.key] = version;
    saveSettings();
    scan();

    // This message stays in place of "All done": the user restarts for this version.
    setStatusMessage (earlier::installed (item, version) + (plan.note.isNotEmpty() ? " " + plan.note : juce::String()));
    refreshDetail();
}

void HubComponent::rememberFailedFormats (HubItem& item)
{
    if (item.kind != "plugin" || !item.jobFormats.any())
        return;

    auto failed = item.failedFormats;
    const auto current = [&item] (bool installed, const juce::String& version)
    { return installed && version == item.remoteVersion; };

    if (item.jobFormats.au)
        failed.au = !current (item.installedFormats.au, item.auVersion);

    if (item.jobFormats.vst3)
        failed.vst3 = !current (item.installedFormats.vst3, item.vst3Version);

    if (failed == item.failedFormats)
        return;

    item.failedFormats = failed;

    if (failed.any())
        settings.failedFormats[item.key] = failed.names();
    else
        settings.failedFormats.erase (item.key);

    saveSettings();
}
