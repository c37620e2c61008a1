/*
 * Sets up the hub's main component, paints its list and keeps it in step with the disk and the
 * site. Painting turns the current state into a scene and stores the areas and clamped scroll that
 * the frame returns, for use between frames. The timer's tick rescans, fetches when due, and
 * compares the present scene's key with that of the last full frame to decide whether to repaint.
 */
#include "window/Hub.h"

#include "window/HubParts.h"

#include "logic/Catalogue.h"
#include "logic/HubUpdate.h"
#include "logic/LocalScan.h"
#include "logic/Locations.h"
#include "logic/StartupTrace.h"
#include "platform/Platform.h"
#include "ui/DetailPage.h"
#include "ui/Panel.h"
#include "ui/Style.h"
#include "ui/VisibleRows.h"

#include <cstdio>

HubComponent::HubComponent() : HubComponent (platform::runningTranslocated()) {}

HubComponent::HubComponent (bool runsTranslocated, std::unique_ptr<ThumbnailDecodes> thumbnailDecodes)
    : translocated (runsTranslocated), pendingThumbnails (std::move (thumbnailDecodes))
{
    // With decodes under way the items start without pictures, and takeThumbnails() fills them in
    // later.
    items = pendingThumbnails != nullptr ? makeCatalogueWithoutThumbnails() : makeCatalogue();
    settings = usersettings::read (locations::settingsFile());
    setUpSearchBox();
    setUpAccessibleParts();
    // The hub holds the focus that leaves the search box: a click elsewhere, a closed page.
    setWantsKeyboardFocus (true);
    // Every frame covers the whole hub, so the window behind it need not be painted first.
    setOpaque (true);
    // Both callbacks capture this, and the runner is a member, so it does not outlive the hub by
    // itself.
    runner.onProgress = [this] (int index, int percent) { buildProgress (index, percent); };
    runner.onFinished = [this] (int index, bool ok) { buildFinished (index, ok); };
    // Calls resized(), which lays out the accessible groups, so their setup comes earlier.
    setSize (1280, 900);
    fetchManifest();
    scan();
    showEarlierHubUpdateFailure();

    // Comes after the earlier failure is shown, so this is the message left standing when the hub
    // is translocated.
    if (translocated)
        setStatusMessage (hubupdate::translocatedMessage());

    startTimer (tickMs);
}

HubComponent::~HubComponent() = default;

void HubComponent::takeThumbnails()
{
    // Only the first call with decodes pending does any work; the pointer is reset below, so later
    // frames return here.
    if (pendingThumbnails == nullptr)
        return;

    const auto thumbnails = pendingThumbnails->take();
    pendingThumbnails.reset();

    // Pictures are matched to items by position, so both lists must keep catalogue order; the
    // shorter one ends the loop.
    for (size_t i = 0; i < items.size() && i < thumbnails.size(); ++i)
    {
        items[i].thumbnail = thumbnails[i].thumbnail;
        items[i].rowThumbnail = thumbnails[i].derived;
    }
}

void HubComponent::setUpSearchBox()
{
    search.setTextToShowWhenEmpty ("Search", palette::text3);
    search.setFont (ui (12.5f, false));
    search.setColour (juce::TextEditor::backgroundColourId, palette::inset);
    search.setColour (juce::TextEditor::outlineColourId, palette::insetEdge);
    search.setColour (juce::TextEditor::focusedOutlineColourId, hubui::focusRing);
    search.setColour (juce::TextEditor::textColourId, palette::text);
    search.setColour (juce::CaretComponent::caretColourId, palette::red);
    search.setIndents (10, 7);
    // Escape and Return go on to the hub, which decides what they close or open.
    search.setEscapeAndReturnKeysConsumed (false);
    search.onDown = [this] { moveFocus (hubui::listkeys::Focus::list); };
    // A new query changes which rows are listed, so an open detail page gives way to the list.
    search.onTextChange = [this]
    {
        closeDetail();
        repaint();
    };
    search.setVisible (true);
    addChildComponent (search);
}

void HubComponent::paint (juce::Graphics& g)
{
    // Comes before the scene is built, so the first frame already has its pictures.
    takeThumbnails();
    auto scene = listScene();
    // The key is taken while hasNotes still asks the disk; the painter then gets its answers
    // through the key, so the frame and its key agree.
    auto key = hubui::keyOf (scene);
    scene.hasNotes = hubui::notesAnswers (key, items);

    auto frame = hubui::paintList (g, scene);
    // Must run before the moves below, which take the vectors out of the frame.
    syncAccessibleParts (scene, frame);
    hits = std::move (frame.hits);
    sideHits = std::move (frame.sideHits);
    checkRect = frame.checkRect;
    updateAllRect = frame.updateAllRect;
    contentHeight = frame.contentHeight;
    scroll = frame.scroll;
    search.setBounds (frame.searchBounds);

    // The frame shows the scroll as clamped, which is what the next scene starts from.
    key.scroll = frame.scroll;

    // Only a clip that covers the whole hub proves that everything on screen matches the key. A
    // partial paint with an equal key changes nothing; with a different one the record is dropped,
    // so the next tick repaints.
    if (g.getClipBounds().contains (getLocalBounds()))
        shownScene = std::move (key);
    else if (shownScene.has_value() && *shownScene != key)
        shownScene.reset();

    startuptrace::firstFramePainted ("hub");
}

// Gathers the state a frame depends on. Both paint() and tick() use it, so a value left out here
// would neither be drawn nor cause a repaint.
hubui::ListScene HubComponent::listScene()
{
    hubui::ListScene scene;
    scene.width = getWidth();
    scene.height = getHeight();
    // The scene points into the hub's own items, so it must not outlive them or a change in their
    // number.
    scene.items = &items;
    const auto visible = visibleItems();
    scene.rows.assign (visible.begin(), visible.end());
    scene.selectedTab = selectedTab;
    scene.hoverRow = hoverRow;
    scene.hoverButton = hoverButton;
    scene.hoverSide = hoverSide;
    scene.keyRow = keyDriven && keyFocus == hubui::listkeys::Focus::list ? keyRow : -1;
    // Focus marks exist only while the keyboard drives. With the focus on the check button this is
    // 100 and focusSide is -1.
    scene.focusButton = !keyDriven                                      ? -1
                        : keyFocus == hubui::listkeys::Focus::check     ? 100
                        : keyFocus == hubui::listkeys::Focus::updateAll ? 101
                                                                        : -1;
    // Tabs use their own numbers, 11 is the plug-in folder link and 30 the hub line, the same ids
    // the sidebar records for clicks.
    scene.focusSide = !keyDriven                                       ? -1
                      : hubui::listkeys::tabOf (keyFocus) >= 0         ? hubui::listkeys::tabOf (keyFocus)
                      : keyFocus == hubui::listkeys::Focus::audioUnits ? 11
                      : keyFocus == hubui::listkeys::Focus::hubUpdate  ? 30
                                                                       : -1;
    scene.scroll = scroll;
    scene.manifestOk = manifestOk;
    scene.hub = { hubUpdating,      hubProgress,  hubUpdateFailed, hubNewerOnSite(),
                  hubRemoteVersion, translocated, manifestAccepted };
    scene.runningVersion = hubupdate::runningVersion();
    scene.statusMessage = statusMessage;
    scene.hasNotes = [] (const HubItem& item) { return notesFile (item).existsAsFile(); };
    return scene;
}

// The pointers lead into items and stay valid only while that vector is not resized.
std::vector<HubItem*> HubComponent::visibleItems()
{
    std::vector<HubItem*> visible;

    for (const auto i : hubui::visibleRows (items, selectedTab, search.getText()))
        visible.push_back (&items[static_cast<size_t> (i)]);

    return visible;
}

void HubComponent::resized()
{
    // At a width of 1280 the box runs from 742 to 962. The next paint() replaces these bounds with
    // the frame's.
    search.setBounds (getWidth() - 538, 12, 220, 28);

    if (panel != nullptr)
        panel->setBounds (getLocalBounds());

    // Leaves 200 pixels on the left, 52 above and 28 below: a 1280 by 900 hub gives a page of 1080
    // by 820.
    if (detailPage != nullptr)
        detailPage->setBounds (200, 52, getWidth() - 200, getHeight() - 80);

    layOutAccessibleGroups();
}

void HubComponent::scan()
{
    scanDisk();
    repaint();
}

// Does not repaint, so that tick() can rescan often and ask for a frame only when the scene
// differs.
void HubComponent::scanDisk()
{
    scanItems (items, remotes, plistVersions);

    // The settings file is written only when followSettings() returns true, not on every scan.
    if (followSettings (items, settings))
        saveSettings();
}

void HubComponent::saveSettings()
{
    usersettings::write (settings, locations::settingsFile());
}

void HubComponent::setStatusMessage (const juce::String& message)
{
    // Any new message ends the wait for a check's answer, so code that starts such a wait must set
    // the flag after calling this.
    checkAwaitsAnswer = false;
    statusMessage = message;
    repaint();
    announce (message);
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

void HubComponent::timerCallback()
{
    if (traceTicks)
        std::fprintf (stderr, "orvo-tick %lld\n", static_cast<long long> (juce::Time::currentTimeMillis()));

    tick();
}

void HubComponent::tick()
{
    // The scan comes first, so the detail page is refreshed from what was just read.
    scanDisk();
    refreshDetail();

    if (!fetching)
    {
        // Milliseconds to minutes: 600000 gives 10, which meets the usual refetchMinutes. While a
        // fetch is under way the age is not looked at.
        const auto minutes = static_cast<double> (juce::Time::currentTimeMillis() - lastFetchMs) * 0.001 / 60.0;

        if (minutes >= nextFetchMinutes)
            fetchManifest();
    }

    if (hubUpdating)
        pollHubUpdate();

    // Whatever changed without a frame of its own, on disk or here, shows in the scene.
    if (!shownScene.has_value() || *shownScene != hubui::keyOf (listScene()))
        repaint();
}
