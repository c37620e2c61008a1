/*
 * Runs the hub's window: it paints the list, hosts the detail page and one panel on top, and
 * carries clicks on to installs, menus and files. The timer drives it: a tick rescans the disk,
 * refreshes the open page, fetches the manifest again once it is old enough and follows a running
 * self-update. Downloads happen on a thread of their own and hand their answer to the message
 * thread, where it is stored in remotes and applied by scan(). Jobs, menus and the detail page
 * remember an item by its index, so items must keep its order and size once built.
 */
#include "hub/Hub.h"

#include "hub/BundleVersion.h"
#include "hub/Catalogue.h"
#include "hub/DrumWispScript.h"
#include "hub/HubUpdate.h"
#include "hub/InstallFlow.h"
#include "hub/InstallScript.h"
#include "hub/LocalScan.h"
#include "hub/Locations.h"
#include "hub/Manifest.h"
#include "hub/ManifestFetch.h"
#include "hub/NotesFiles.h"
#include "hub/SiteUrl.h"
#include "hub/StartupTrace.h"
#include "hub/Version.h"
#include "platform/Platform.h"
#include "ui/DetailPage.h"
#include "ui/DetailState.h"
#include "ui/ItemMenu.h"
#include "ui/NotesPanel.h"
#include "ui/Style.h"
#include "ui/VisibleRows.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

HubComponent::HubComponent()
{
    items = makeCatalogue();
    setUpSearchBox();
    runner.onProgress = [this] (int index, int percent) { buildProgress (index, percent); };
    runner.onFinished = [this] (int index, bool ok) { buildFinished (index, ok); };
    setSize (1280, 900);
    // The answer can't be merged before this constructor returns to the message loop, so the scan
    // below runs with remotes still empty and shows what is installed.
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
    search.onTextChange = [this]
    {
        // The detail page lies over the list, so it has to go for the filtered rows to be seen.
        closeDetail();
        repaint();
    };
    // addChildComponent leaves the visible flag as it finds it, so this call is what makes the box
    // appear.
    search.setVisible (true);
    addChildComponent (search);
}

void HubComponent::paint (juce::Graphics& g)
{
    auto frame = hubui::paintList (g, listScene());
    // The clickable areas come from the same frame that was drawn, so they match what is on the
    // screen. The scroll position is taken back from the frame too, and replaces the one handed
    // in.
    hits = std::move (frame.hits);
    sideHits = std::move (frame.sideHits);
    checkRect = frame.checkRect;
    updateAllRect = frame.updateAllRect;
    contentHeight = frame.contentHeight;
    scroll = frame.scroll;
    search.setBounds (frame.searchBounds);
    startuptrace::firstFramePainted ("hub");
}

hubui::ListScene HubComponent::listScene()
{
    hubui::ListScene scene;
    scene.width = getWidth();
    scene.height = getHeight();
    // The scene points at the live items and holds no copy, so it must be used before items
    // changes.
    scene.items = &items;
    const auto visible = visibleItems();
    scene.rows.assign (visible.begin(), visible.end());
    scene.selectedTab = selectedTab;
    scene.hoverRow = hoverRow;
    scene.hoverButton = hoverButton;
    scene.hoverSide = hoverSide;
    scene.scroll = scroll;
    scene.manifestOk = manifestOk;
    scene.hub = { hubUpdating, hubProgress, hubUpdateFailed, hubUpdateReady(), hubRemoteVersion };
    scene.runningVersion = hubupdate::runningVersion();
    scene.statusMessage = statusMessage;
    scene.hasNotes = [] (const HubItem& item) { return notesFile (item).existsAsFile(); };
    return scene;
}

std::vector<HubItem*> HubComponent::visibleItems()
{
    std::vector<HubItem*> visible;

    // The pointers lead into the storage of items and are good only until that vector is resized
    // or reordered.
    for (const auto i : hubui::visibleRows (items, selectedTab, search.getText()))
        visible.push_back (&items[static_cast<size_t> (i)]);

    return visible;
}

void HubComponent::resized()
{
    // At a width of 1280 this puts the box at x 742. The next paint replaces it with the bounds
    // the frame reports.
    search.setBounds (getWidth() - 538, 12, 220, 28);

    if (panel != nullptr)
        panel->setBounds (getLocalBounds());

    // At 1280 by 900 the page is 1080 by 820 and ends at y 872, which leaves 28 pixels free below
    // it. openDetail() uses the same figures, so change both together.
    if (detailPage != nullptr)
        detailPage->setBounds (200, 52, getWidth() - 200, getHeight() - 80);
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
    // The flag is set and cleared on the message thread alone, so it needs no lock.
    // mergeManifest() clears it, for an empty answer as well.
    if (fetching)
        return;

    const auto baseUrl = siteBaseUrl();

    if (baseUrl.isEmpty())
        return;

    fetching = true;
    // The component may be deleted while the download runs. The thread only carries this pointer
    // along; it is looked into on the message thread, where it reads null once the component is
    // gone.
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
    // Both are set before the answer is judged, so a failed fetch also waits refetchMinutes for
    // the next try and isn't repeated at every tick.
    fetching = false;
    lastFetchMs = juce::Time::currentTimeMillis();

    auto manifest = parseManifest (body, baseUrl);
    manifestOk = manifest.ok;

    // A bad answer changes only manifestOk: the records and the hub version of the last good one
    // stay in use.
    if (manifest.ok)
    {
        remotes = std::move (manifest.remotes);

        for (auto& [key, text] : manifest.notes)
            writeNotesFile (key, text);

        hubRemoteVersion = manifest.hubVersion;
        hubRemoteUrl = manifest.hubUrl;
        hubRemoteSize = manifest.hubSize;
        hubRemoteSha256 = manifest.hubSha256;
    }

    scan();
}

juce::String HubComponent::installScript (const HubItem& item) const
{
    const auto remote = remotes.find (item.key);
    // The leading :: picks the free function; without it the name would find this member. An item
    // the site has no record of gets an empty SiteRemote.
    return ::installScript (item, remote != remotes.end() ? remote->second : SiteRemote{}, appFile (item));
}

void HubComponent::queueBuild (HubItem& item)
{
    // Writing the script again while its job waits or runs would change the file under the shell,
    // which reads a script as it goes.
    if (item.busy)
        return;

    const auto script = locations::hubFolder().getChildFile ("install-" + item.key + ".sh");

    if (!script.getParentDirectory().createDirectory())
        return;

    // Plain UTF-8 without a byte-order mark, and bare line feeds: a mark ahead of "#!" or a
    // carriage return at a line's end would break the script.
    script.replaceWithText (installScript (item), false, false, "\n");
    script.setExecutePermission (true);

    if (!script.existsAsFile())
        return;

    item.busy = true;
    item.failed = false;
    item.progress = 0;

    // The index is worked out from the address, so item must be an element of items and never a
    // copy. The third element gives 2.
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
        // Busy items are neither queued again nor counted: with three updates due and one of them
        // already running, count ends at 2.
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
    // The scan comes before the verdict, so that succeeded() looks at the item as the disk has it
    // now and not as it was before the job.
    scan();

    const bool success = installflow::succeeded (ok, item);
    item.busy = false;
    item.failed = !success;
    setStatusMessage (installflow::finished (item, success));

    // The closing message needs an empty queue and no failed item. If the first of two jobs fails
    // and the second succeeds, the second's own message stays. An old failure counts until
    // queueBuild() clears it on a retry.
    const bool anyFailed = std::any_of (items.begin(), items.end(), [] (const HubItem& i) { return i.failed; });

    if (success && runner.isIdle() && !anyFailed)
        setStatusMessage (installflow::allDone());
}

bool HubComponent::hubUpdateReady() const
{
    // The version is empty until a manifest has named one, and the answer is then false.
    return hubRemoteVersion.isNotEmpty() && hubui::newer (hubRemoteVersion, hubupdate::runningVersion());
}

void HubComponent::startHubUpdate()
{
    // Only ever hand the script a path that is this hub's own bundle: it removes what it is given.
    const auto bundle = platform::runningBundle();

    if (bundle == juce::File() || bundleInfoString (bundle, "CFBundleIdentifier") != ORVO_BUNDLE_ID)
    {
        failHubUpdate();
        return;
    }

    const auto folder = locations::logFolder();
    const auto status = folder.getChildFile ("hub-update.status");
    const auto script = folder.getChildFile ("hub-update.sh");
    const auto log = folder.getChildFile ("hub-update.log");
    folder.createDirectory();

    script.replaceWithText (hubupdate::script (ORVO_BUNDLE_ID, hubRemoteSha256), false, false, "\n");

    if (script.existsAsFile())
        script.setExecutePermission (true);

    // Written before the launch, so that the first poll can't take a "failed" or "done" left by an
    // earlier run for this one's result.
    status.replaceWithText ("running", false, false, "\n");

    const auto command = hubupdate::launchCommand (
        script, status, hubRemoteUrl, hubRemoteSize, static_cast<int> (::getpid()), bundle, log);
    // The result is left unused; pollHubUpdate() learns how the update went from the status file.
    [[maybe_unused]] const auto launched = std::system (command.toRawUTF8());

    hubUpdating = true;
    hubProgress = 0;
    hubUpdateFailed = false;
    setStatusMessage (hubupdate::startedMessage());
}

void HubComponent::failHubUpdate()
{
    // Clearing this also ends the polling, so the same "failed" isn't reported again at the next
    // tick.
    hubUpdating = false;
    hubUpdateFailed = true;
    setStatusMessage (hubupdate::failureMessage());
}

void HubComponent::pollHubUpdate()
{
    const auto folder = locations::logFolder();
    const auto status = folder.getChildFile ("hub-update.status").loadFileAsString().trim();

    hubProgress = hubupdate::progressFromLog (hubupdate::logTail (folder.getChildFile ("hub-update.log")), hubProgress);

    // This only fills the bar: hubUpdating stays set, and the tick goes on polling.
    if (status == "done")
        hubProgress = 100;

    repaint();

    if (status == "failed")
        failHubUpdate();
}

void HubComponent::timerCallback()
{
    if (traceTicks)
        std::fprintf (stderr, "orvo-tick %lld\n", static_cast<long long> (juce::Time::currentTimeMillis()));

    // The page is built from the items, so the scan has to come first or the page would lag one
    // tick behind.
    scan();
    refreshDetail();

    if (!fetching)
    {
        // For example, 630000 ms since the last answer makes 10.5 minutes, which is past the limit
        // of 10.
        const auto minutes = static_cast<double> (juce::Time::currentTimeMillis() - lastFetchMs) * 0.001 / 60.0;

        if (minutes >= refetchMinutes)
            fetchManifest();
    }

    if (hubUpdating)
        pollHubUpdate();
}

void HubComponent::showPanel (std::unique_ptr<hubui::Panel> newPanel)
{
    // This destroys the panel shown before, if there is one. Passing null just closes it.
    panel = std::move (newPanel);

    if (panel == nullptr)
        return;

    // The close button is inside the panel, so the panel goes once its click is over; a close
    // that arrives after this panel was replaced leaves the new one alone.
    juce::Component::SafePointer<HubComponent> self (this);
    juce::Component::SafePointer<hubui::Panel> which (panel.get());
    panel->onClose = [self, which]
    {
        juce::MessageManager::callAsync (
            [self, which]
            {
                auto* hub = self.getComponent();
                auto* closing = which.getComponent();

                if (hub != nullptr && closing != nullptr)
                    hub->closePanel (closing);
            });
    };

    addAndMakeVisible (*panel);
    panel->setBounds (getLocalBounds());
    panel->toFront (true);
}

void HubComponent::closePanel (hubui::Panel* which)
{
    // The pointer is only compared. The reset below destroys the panel, so this must not run from
    // inside one of the panel's own callbacks; onClose puts it off for that reason.
    if (panel == nullptr || panel.get() != which)
        return;

    panel.reset();
    scan();
}

void HubComponent::showNotes (HubItem& item)
{
    // An item that isn't installed passes an empty version, whatever installedVersion still holds.
    const auto installed = item.installed ? item.installedVersion : juce::String();
    const auto status = hubui::NotesPanel::statusLineFor (installed, item.remoteVersion);
    showPanel (std::make_unique<hubui::NotesPanel> (item.title + " patch notes", notesFile (item), installed, status));
}

void HubComponent::openDetail (int index)
{
    if (!juce::isPositiveAndBelow (index, static_cast<int> (items.size())))
        return;

    // Set before refreshDetail() is called below, which reads it to find the item.
    detailIndex = index;
    const auto& item = items[static_cast<size_t> (index)];
    auto content = std::make_unique<hubui::DetailContent> (
        item.key, item.title, item.subtitle, item.picture.isValid() ? item.picture : item.thumbnail, notesFile (item));

    juce::Component::SafePointer<HubComponent> self (this);
    content->onBack = [self]
    {
        // The link is inside the page: the page goes once its click is over.
        juce::MessageManager::callAsync (
            [self]
            {
                if (auto* hub = self.getComponent())
                    hub->closeDetail();
            });
    };
    // The component owns the page, so capturing this is enough. The item is looked up through
    // detailIndex at the click, and the check turns away the -1 that closeDetail() leaves.
    content->onAction = [this]
    {
        if (!juce::isPositiveAndBelow (detailIndex, static_cast<int> (items.size())))
            return;

        auto& shown = items[static_cast<size_t> (detailIndex)];

        if (shown.kind == "script")
            copyDrumWisp();
        else
            updateItem (shown);

        // Shows the new state at once; otherwise the page would keep the old one until the next
        // tick, up to 1.5 seconds later.
        refreshDetail();
    };
    content->onOpen = [this]
    {
        if (juce::isPositiveAndBelow (detailIndex, static_cast<int> (items.size())))
            openItem (items[static_cast<size_t> (detailIndex)]);
    };

    detailPage = std::make_unique<hubui::DetailPage> (std::move (content));
    addAndMakeVisible (*detailPage);
    detailPage->setBounds (200, 52, getWidth() - 200, getHeight() - 80);
    refreshDetail();

    // The page was just added above its siblings, so an open panel has to be raised over it again;
    // false leaves the keyboard focus where it is.
    if (panel != nullptr)
        panel->toFront (false);

    repaint();
}

void HubComponent::refreshDetail()
{
    // Callers needn't know whether a page is open: the tick calls this either way.
    if (detailPage == nullptr || !juce::isPositiveAndBelow (detailIndex, static_cast<int> (items.size())))
        return;

    const auto s = hubui::detailStateFor (items[static_cast<size_t> (detailIndex)], manifestOk);
    detailPage->content->setState (
        s.versionLine, s.stateText, s.stateColour, s.actionLabel, s.openLabel, s.notesVersion);
}

void HubComponent::closeDetail()
{
    detailPage.reset();
    detailIndex = -1;
    repaint();
}

hubui::ItemMenu HubComponent::moreMenuFor (const HubItem& item) const
{
    return hubui::ItemMenu::forItem (item, logFor (item).existsAsFile(), notesFile (item).existsAsFile());
}

void HubComponent::showMoreMenu (HubItem& item, juce::Rectangle<int> area)
{
    // The menu answers later, when the reference to item could be stale. The callback therefore
    // keeps the index and checks both the component and the range before it looks the item up
    // again.
    const auto index = static_cast<int> (&item - items.data());
    juce::Component::SafePointer<HubComponent> self (this);

    moreMenuFor (item).toPopupMenu().showMenuAsync (
        juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (area)),
        [self, index] (int id)
        {
            auto* hub = self.getComponent();

            if (hub != nullptr && juce::isPositiveAndBelow (index, static_cast<int> (hub->items.size())))
                hub->moreMenuChosen (hub->items[static_cast<size_t> (index)], id);
        });
}

void HubComponent::moreMenuChosen (HubItem& item, int id)
{
    switch (id)
    {
        case hubui::ItemMenu::showInstalled:
            platform::revealFile (item.kind == "app" ? appFile (item) : locations::auBundle (item));
            break;
        case hubui::ItemMenu::reinstall:
            updateItem (item);
            break;
        case hubui::ItemMenu::showScriptFile:
            // The file has to exist before it can be revealed.
            drumwisp::saveIfMissing();
            platform::revealFile (drumwisp::savedFile());
            break;
        case hubui::ItemMenu::showLog:
            platform::openFile (logFor (item));
            break;
        case hubui::ItemMenu::patchNotes:
            openDetail (static_cast<int> (&item - items.data()));
            break;
        // A menu dismissed without a choice reports 0 and ends here.
        default:
            break;
    }
}

void HubComponent::openItem (HubItem& item)
{
    if (item.kind != "app")
    {
        setStatusMessage ("Open Logic and load " + item.title + " from Audio Units > Velquor.");
        return;
    }

    const auto bundle = appFile (item);

    // Asks the disk at the click, since item.installed is only as fresh as the last scan.
    if (!bundle.exists())
    {
        setStatusMessage (item.title + " isn't installed yet. Hit Install first.");
        return;
    }

    platform::launchBundle (bundle);
    setStatusMessage ("Opening " + item.title + "...");
}

void HubComponent::copyDrumWisp()
{
    juce::SystemClipboard::copyTextToClipboard (drumwisp::text());

    // A failed save goes unreported: the clipboard is what the user came for.
    drumwisp::save();

    juce::AlertWindow::showMessageBoxAsync (
        juce::MessageBoxIconType::InfoIcon,
        "Drum Wisp copied",
        "The script is on your clipboard.\n\nIn Logic: drum track > MIDI FX > Scripter > Open Script in Editor, "
        "select everything, paste, then Run Script. Save it from the Scripter preset menu so it's always there.");

    setStatusMessage ("Drum Wisp copied to the clipboard (also saved in the Drum Wisp folder).");
}
