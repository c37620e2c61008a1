/*
 * Turns a wish to install or update into a script on disk and a job for the runner, then carries
 * the runner's reports back to the item. A job knows its item by the position in items, so that
 * order must hold until the job has ended. busy is set on queueing and cleared in buildFinished(),
 * which keeps an item from being queued twice.
 */
#include "hub/Hub.h"

#include "hub/InstallFlow.h"
#include "hub/InstallScript.h"
#include "hub/Locations.h"

#include <algorithm>

// Installs and updates: the scripts, the runner's queue and what its reports do to the items.

juce::String HubComponent::installScript (const HubItem& item) const
{
    const auto remote = remotes.find (item.key);
    return ::installScript (item, remote != remotes.end() ? remote->second : SiteRemote{}, appFile (item));
}

void HubComponent::queueBuild (HubItem& item)
{
    if (item.busy)
        return;

    const auto script = locations::hubFolder().getChildFile ("install-" + item.key + ".sh");

    if (!script.getParentDirectory().createDirectory())
        return;

    script.replaceWithText (installScript (item), false, false, "\n");
    script.setExecutePermission (true);

    if (!script.existsAsFile())
        return;

    // Set only once the script is there: on the early returns above no job exists that could ever
    // clear busy again.
    item.busy = true;
    item.failed = false;
    item.progress = 0;

    const auto index = static_cast<int> (&item - items.data());
    runner.add (index, script.getFullPathName(), logFor (item).getFullPathName());
}

void HubComponent::updateItem (HubItem& item)
{
    queueBuild (item);
    setStatusMessage (installflow::updatingOne (item));
}

void HubComponent::updateAll()
{
    int count = 0;

    for (auto& item : items)
    {
        if (item.updateAvailable() && !item.busy)
        {
            queueBuild (item);
            ++count;
        }
    }

    setStatusMessage (installflow::updatingMany (count));
}

void HubComponent::buildProgress (int index, int percent)
{
    if (!juce::isPositiveAndBelow (index, static_cast<int> (items.size())))
        return;

    items[static_cast<size_t> (index)].progress = percent;
    // Brings the open detail page along with the list; without a page it does nothing.
    refreshDetail();
    repaint();
}

void HubComponent::buildFinished (int index, bool ok)
{
    if (!juce::isPositiveAndBelow (index, static_cast<int> (items.size())))
        return;

    auto& item = items[static_cast<size_t> (index)];
    // succeeded() judges the item by its fresh state, so the disk is read first.
    scan();

    const bool success = installflow::succeeded (ok, item);
    item.busy = false;
    item.failed = !success;
    setStatusMessage (installflow::finished (item, success));

    // One failed item holds back the closing message, even when the last job went well.
    const bool anyFailed = std::any_of (items.begin(), items.end(), [] (const HubItem& i) { return i.failed; });

    if (success && runner.isIdle() && !anyFailed)
        setStatusMessage (installflow::allDone());

    // The page must not wait for the tick to catch up with the footer.
    refreshDetail();
}
