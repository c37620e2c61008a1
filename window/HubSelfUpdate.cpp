#include "window/Hub.h"

#include "logic/BundleVersion.h"
#include "logic/HubUpdate.h"
#include "logic/InstallFlow.h"
#include "logic/InstallScript.h"
#include "logic/Locations.h"
#include "logic/OwnFolder.h"
#include "logic/Version.h"
#include "platform/Platform.h"

#include <unistd.h>

// The hub replacing itself: a detached script does the work and reports through files.

bool HubComponent::hubNewerOnSite() const
{
    return hubRemoteVersion.isNotEmpty() && hubui::newer (hubRemoteVersion, hubupdate::runningVersion());
}

bool HubComponent::hubUpdateReady() const
{
    return !translocated && hubNewerOnSite();
}

void HubComponent::startHubUpdate()
{
    // One update at a time: one that runs (started by a hub before this one) is shown, not doubled.
    const auto lock = hubupdate::lockFolder();

    if (hubupdate::heldByLiveScript (lock))
    {
        hubUpdating = true;
        hubProgress = 0;
        hubUpdateFailed = false;
        setStatusMessage (hubupdate::startedMessage());
        return;
    }

    // A translocated copy is read-only and goes when the hub quits: nothing to replace.
    if (translocated)
    {
        setStatusMessage (hubupdate::translocatedMessage());
        return;
    }

    if (hubRemoteBadHash)
    {
        hubUpdateFailed = true;
        setStatusMessage (hubupdate::badHashMessage());
        return;
    }

    if (hubRemoteSize <= 0 || hubRemoteSha256.isEmpty())
    {
        hubUpdateFailed = true;
        setStatusMessage (installflow::noSizeOrChecksum ("the hub update"));
        return;
    }

    // Only ever hand the script a path that is this hub's own bundle: it removes what it is given.
    const auto bundle = platform::runningBundle();

    if (bundle == juce::File() || bundleInfoString (bundle, "CFBundleIdentifier") != ORVO_BUNDLE_ID)
    {
        // The failure message sends the user to the log: it says why nothing was started.
        const auto folder = locations::logFolder();
        const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        makeOwnFolder (folder);
        folder.getChildFile ("hub-update.log")
            .replaceWithText (hubupdate::notInBundleLine (executable) + "\n", false, false, "\n");
        failHubUpdate();
        return;
    }

    const auto needed = spaceNeeded (juce::jmin (hubRemoteSize, maxArchiveBytes()));

    if (!hasRoom (juce::File ("/tmp"), needed) || !hasRoom (bundle.getParentDirectory(), needed))
    {
        hubUpdateFailed = true;
        setStatusMessage (installflow::notEnoughSpace ("Orvo Hub", needed));
        return;
    }

    const auto folder = locations::logFolder();
    const auto status = folder.getChildFile ("hub-update.status");
    const auto script = folder.getChildFile ("hub-update.sh");
    const auto log = folder.getChildFile ("hub-update.log");
    makeOwnFolder (folder);
    makeOwnFolder (lock.getParentDirectory());
    hubupdate::forgetShownFailure (folder);

    const auto command = hubupdate::launchCommand (script,
                                                   status,
                                                   hubRemoteUrl,
                                                   hubRemoteSize,
                                                   static_cast<int> (::getpid()),
                                                   bundle,
                                                   hubRemoteVersion,
                                                   hubupdate::runningVersion(),
                                                   log,
                                                   lock);

    // A script that cannot be written or does not start fails at once, not after a wait for ever.
    if (!hubupdate::start (
            script,
            hubupdate::script (ORVO_BUNDLE_ID, hubRemoteSha256, platform::signerRequirement (ORVO_BUNDLE_ID)),
            status,
            command,
            lock))
    {
        status.replaceWithText ("failed", false, false, "\n");
        hubupdate::markFailureShown (folder);
        failHubUpdate();
        return;
    }

    hubUpdating = true;
    hubProgress = 0;
    hubUpdateFailed = false;
    setStatusMessage (hubupdate::startedMessage());
}

void HubComponent::failHubUpdate()
{
    hubUpdating = false;
    hubUpdateFailed = true;
    setStatusMessage (hubupdate::failureMessage());
}

void HubComponent::pollHubUpdate()
{
    const auto folder = locations::logFolder();
    const auto status = folder.getChildFile ("hub-update.status").loadFileAsString().trim();

    hubProgress = hubupdate::progressFromLog (hubupdate::logTail (folder.getChildFile ("hub-update.log")), hubProgress);

    if (status == "done")
        hubProgress = 100;

    // No repaint of its own: the tick that polls compares the scene and repaints if the line moved.

    if (status == "failed")
    {
        hubupdate::markFailureShown (folder);
        failHubUpdate();
    }
}

void HubComponent::showEarlierHubUpdateFailure()
{
    const auto folder = locations::logFolder();

    // An update that a hub before this one started and that still runs: this hub watches it.
    if (hubupdate::heldByLiveScript (hubupdate::lockFolder()) &&
        folder.getChildFile ("hub-update.status").loadFileAsString().trim() == "running")
    {
        hubUpdating = true;
        hubProgress = 0;
        return;
    }

    if (!hubupdate::unshownFailure (folder))
        return;

    hubupdate::markFailureShown (folder);
    failHubUpdate();
}
