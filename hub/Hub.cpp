#include "hub/Hub.h"

#include "hub/BundleVersion.h"
#include "hub/Catalogue.h"
#include "hub/HubUpdate.h"
#include "hub/InstallFlow.h"
#include "hub/InstallScript.h"
#include "hub/LocalScan.h"
#include "hub/Locations.h"
#include "hub/Manifest.h"
#include "hub/ManifestFetch.h"
#include "hub/NotesFiles.h"
#include "hub/SiteUrl.h"
#include "hub/Version.h"
#include "platform/Platform.h"
#include "ui/Style.h"

#include <cstdlib>
#include <unistd.h>

HubComponent::HubComponent()
{
    items = makeCatalogue();
    setUpSearchBox();
    runner.onProgress = [this] (int index, int percent) { buildProgress (index, percent); };
    runner.onFinished = [this] (int index, bool ok) { buildFinished (index, ok); };
    setSize (1280, 900);
    fetchManifest();
    scan();
    startTimer (tickMs);
}

HubComponent::~HubComponent() = default;

void HubComponent::setUpSearchBox()
{
    search.setTextToShowWhenEmpty ("Search", palette::text3);
    search.setFont (ui (12.5f, false));
    search.setColour (juce::TextEditor::backgroundColourId, palette::inset);
    search.setColour (juce::TextEditor::outlineColourId, palette::insetEdge);
    search.setColour (juce::TextEditor::focusedOutlineColourId, palette::thumb);
    search.setColour (juce::TextEditor::textColourId, palette::text);
    search.setColour (juce::CaretComponent::caretColourId, palette::red);
    search.setIndents (10, 7);
    search.onTextChange = [this] { repaint(); };
    search.setVisible (true);
    addChildComponent (search);
}

void HubComponent::paint (juce::Graphics& g)
{
    g.fillAll (palette::bg);
}

void HubComponent::resized()
{
    search.setBounds (getWidth() - 538, 12, 220, 28);
}

void HubComponent::scan()
{
    scanItems (items, remotes);
    repaint();
}

void HubComponent::setStatusMessage (const juce::String& message)
{
    statusMessage = message;
    repaint();
}

juce::File HubComponent::appFile (const HubItem& item)
{
    return locations::appBundle (item);
}

juce::File HubComponent::notesFile (const HubItem& item)
{
    return locations::notesFile (item.key);
}

juce::File HubComponent::logFor (const HubItem& item)
{
    return locations::logFile (item.key);
}

void HubComponent::fetchManifest()
{
    if (fetching)
        return;

    const auto baseUrl = siteBaseUrl();

    if (baseUrl.isEmpty())
        return;

    fetching = true;
    juce::Component::SafePointer<HubComponent> self (this);

    const bool started = juce::Thread::launch (
        [self, baseUrl]
        {
            auto body = downloadManifest (baseUrl);

            juce::MessageManager::callAsync (
                [self, body = std::move (body), baseUrl]
                {
                    if (auto* hub = self.getComponent())
                        hub->mergeManifest (body, baseUrl);
                });
        });

    // No thread, no answer: let the next attempt start.
    if (!started)
        fetching = false;
}

void HubComponent::mergeManifest (const juce::String& body, const juce::String& baseUrl)
{
    fetching = false;
    lastFetchMs = juce::Time::currentTimeMillis();

    auto manifest = parseManifest (body, baseUrl);
    manifestOk = manifest.ok;

    if (manifest.ok)
    {
        remotes = std::move (manifest.remotes);

        for (auto& [key, text] : manifest.notes)
            writeNotesFile (key, text);

        hubRemoteVersion = manifest.hubVersion;
        hubRemoteUrl = manifest.hubUrl;
        hubRemoteSize = manifest.hubSize;
    }

    scan();
}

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
    repaint();
}

void HubComponent::buildFinished (int index, bool ok)
{
    if (!juce::isPositiveAndBelow (index, static_cast<int> (items.size())))
        return;

    auto& item = items[static_cast<size_t> (index)];
    scan();

    const bool success = installflow::succeeded (ok, item);
    item.busy = false;
    item.failed = !success;
    setStatusMessage (installflow::finished (item, success));

    const bool anyFailed = std::any_of (items.begin(), items.end(), [] (const HubItem& i) { return i.failed; });

    if (success && runner.isIdle() && !anyFailed)
        setStatusMessage (installflow::allDone());
}

bool HubComponent::hubUpdateReady() const
{
    return hubRemoteVersion.isNotEmpty() && hubui::newer (hubRemoteVersion, hubupdate::runningVersion());
}

void HubComponent::startHubUpdate()
{
    // Only ever hand the script a path that is this hub's own bundle: it removes what it is given.
    const auto bundle = platform::runningBundle();

    if (bundle == juce::File() || bundleInfo (bundle, "CFBundleIdentifier") != ORVO_BUNDLE_ID)
    {
        failHubUpdate();
        return;
    }

    const auto folder = locations::logFolder();
    const auto status = folder.getChildFile ("hub-update.status");
    const auto script = folder.getChildFile ("hub-update.sh");
    const auto log = folder.getChildFile ("hub-update.log");
    folder.createDirectory();

    script.replaceWithText (hubupdate::script (ORVO_BUNDLE_ID), false, false, "\n");

    if (script.existsAsFile())
        script.setExecutePermission (true);

    status.replaceWithText ("running", false, false, "\n");

    const auto command = hubupdate::launchCommand (
        script, status, hubRemoteUrl, hubRemoteSize, static_cast<int> (::getpid()), bundle, log);
    [[maybe_unused]] const auto launched = std::system (command.toRawUTF8());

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

    repaint();

    if (status == "failed")
        failHubUpdate();
}

void HubComponent::timerCallback()
{
    scan();

    if (!fetching)
    {
        const auto minutes = static_cast<double> (juce::Time::currentTimeMillis() - lastFetchMs) * 0.001 / 60.0;

        if (minutes >= refetchMinutes)
            fetchManifest();
    }

    if (hubUpdating)
        pollHubUpdate();
}
