#pragma once

#include "logic/BuildRunner.h"
#include "logic/EarlierInstall.h"
#include "logic/HubItem.h"
#include "logic/InfoPlistCache.h"
#include "logic/LargePictures.h"
#include "logic/ListTrust.h"
#include "logic/Manifest.h"
#include "logic/ManifestFetch.h"
#include "logic/SiteRemote.h"
#include "logic/ThumbnailDecodes.h"
#include "logic/UserSettings.h"
#include "ui/ListKeys.h"
#include "ui/ListPainter.h"
#include "ui/ListSceneKey.h"
#include "ui/MouseFrame.h"
#include "ui/SearchBox.h"
#include "window/OneShotTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct HubParts;

namespace hubui
{
class DetailPage;
class Panel;
struct ItemMenu;
} // namespace hubui

// The one component that fills the main window: the catalogue, what the site offers, the
// interface state that painting and the mouse share, and the one-line status message.
// Only the message thread touches it.
class HubComponent final : public juce::Component, private juce::Timer
{
public:
    using Remote = SiteRemote;

    // A clickable region of a list row, recorded while painting.
    using Hit = hubui::RowHit;

    HubComponent();

    // runsTranslocated: the hub runs from a copy the system made (platform::runningTranslocated),
    // so it offers no self-update and says where to move it instead. With thumbnailDecodes the
    // thumbnails are taken from decodes under way when the first frame is painted (or a page
    // first shows one), so they decode while the window is made; without, they are decoded here.
    explicit HubComponent (bool runsTranslocated, std::unique_ptr<ThumbnailDecodes> thumbnailDecodes = nullptr);

    ~HubComponent() override;

    // Draws the list view and records its layout (hits, sideHits, the toolbar rectangles,
    // contentHeight, the clamped scroll) for the mouse handlers.
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The mouse works on the geometry of the last painted frame.
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // Shortcuts and Escape wherever the focus is inside the hub; arrows, Return, Space and Tab
    // for the list and the header buttons.
    bool keyPressed (const juce::KeyPress& key) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    // The search box takes the keyboard, as command-F and the menu's "Search" do.
    void focusSearch();

    // The items the list shows for the selected tab and the search text, in catalogue order.
    std::vector<HubItem*> visibleItems();

    // The site names a hub newer than this one, and this one can replace itself.
    bool hubUpdateReady() const;

    // Re-reads every bundle on disk against the site's records, then repaints.
    void scan();

    // Writes the settings file after a change to settings; a write that fails keeps the change
    // for this run.
    void saveSettings();

    // One turn of the timer: rescans, refreshes the detail page, asks the site again every ten
    // minutes and follows the hub's own update. It asks for a frame only when the list would
    // look different from the one last painted.
    void tick();

    // Asks the download site for its manifest on a thread of its own, unless a fetch is under
    // way; the answer is merged on the message thread.
    void fetchManifest();

    // Takes one answer of the site as fetched: a list used only when its signature holds and it
    // is no older than the newest one accepted before.
    void mergeFetchedList (const FetchedList& fetched, const juce::String& baseUrl);

    // Takes the body of a list already trusted ("" when there was no answer).
    void mergeManifest (const juce::String& body, const juce::String& baseUrl);

    // "Check for updates", from the header and the menu: asks the site again, rescans and says
    // at once what the hub knows; the fetch's answer says it again.
    void checkForUpdates();

    // Writes the item's install script and queues it, unless the item is busy already. An item
    // it cannot queue (a malformed hash from the site, a script that could not be written) is
    // marked failed and the status line says why; false then.
    bool queueBuild (HubItem& item);
    juce::String installScript (const HubItem& item) const;

    // The same for a given release of the item's (the site's newest, or an earlier one).
    // A plugin's script installs the formats given (a VST3 only where the release has one).
    bool queueRelease (HubItem& item, const SiteRelease& release, PluginFormats formats = PluginFormats::both());

    // Puts back the site's earlier release of that version, for the formats that are installed,
    // and holds the item there once every one of them reads it. False when nothing was queued;
    // the status line says why.
    bool installEarlier (HubItem& item, const juce::String& version);

    // Asks first, in a message box with Install and Cancel, then installs.
    void askToInstallEarlier (HubItem& item, const juce::String& version);

    // Holding: no update is offered for the item until the hold is released.
    void holdItem (HubItem& item);
    void allowUpdates (HubItem& item);

    // The versions of the site's earlier releases of the item, newest first.
    juce::StringArray earlierVersions (const HubItem& item) const;

    // The same for the given formats of a plugin (ignored for the app).
    bool queueBuild (HubItem& item, PluginFormats formats);
    juce::String installScript (const HubItem& item, PluginFormats formats) const;

    // The formats a fresh install takes, as the Updates menu sets them; at least one stays on, so
    // turning off the only one left does nothing.
    PluginFormats chosenFormats() const;
    void setChosenFormat (bool audioUnits, bool on);

    // Install or update one item; every item the site has something newer of.
    void updateItem (HubItem& item);
    void updateAll();

    // Writes the self-update script and starts it detached; from then on the tick follows it.
    void startHubUpdate();

    // The runner's reports, on the message thread.
    void buildProgress (int index, int percent);
    void buildFinished (int index, bool ok);

    // Replaces the footer's message; it stays until the next one.
    void setStatusMessage (const juce::String& message);

    // Overlay panels: one at a time, over the whole window; a closed one goes on the next turn
    // of the message loop, followed by a rescan.
    void showPanel (std::unique_ptr<hubui::Panel> newPanel);
    void closePanel (hubui::Panel* which);
    void showNotes (HubItem& item);

    // The detail page over the content area: one at a time, pushed the item's state on every
    // tick; the back link closes it on the next turn of the message loop.
    void openDetail (int index);
    void refreshDetail();
    void closeDetail();

    // The item's "..." menu, placed at the button's area; it returns at once and the choice
    // arrives later on the message thread.
    void showMoreMenu (HubItem& item, juce::Rectangle<int> area);
    hubui::ItemMenu moreMenuFor (const HubItem& item) const;
    void moreMenuChosen (HubItem& item, int id);

    // Moves a plugin's or the app's bundles to the Trash, unless a job runs for it, then rescans
    // and says what became of them.
    void moveToTrash (HubItem& item);

    // Launches the app; for a plugin only says where to find it in Logic.
    void openItem (HubItem& item);

    // Puts the Drum Wisp script on the clipboard, saves a copy and explains the paste.
    void copyDrumWisp();

    static juce::File appFile (const HubItem& item);
    // The folder's volume (the nearest folder that exists) has at least bytes free.
    static bool hasRoom (const juce::File& folder, juce::int64 bytes);
    static juce::File notesFile (const HubItem& item);
    static juce::File logFor (const HubItem& item);

    static constexpr int tickMs = 1500;
    static constexpr double refetchMinutes = 10.0;
    // After a list that was refused: soon, with a new stamp, as a cache or a hiccup may be to blame.
    static constexpr double retryMinutes = 1.0;

    std::vector<Hit> hits;
    std::vector<std::pair<juce::Rectangle<int>, int>> sideHits;
    juce::Rectangle<int> checkRect;
    juce::Rectangle<int> updateAllRect;
    int hoverRow = -1;
    int hoverButton = -1;
    int hoverSide = -1;
    int selectedTab = 0;
    float scroll = 0.0f;
    int contentHeight = 0;
    std::vector<HubItem> items;

    // The user's choices and the marks kept between runs, read once at the start.
    UserSettings settings;
    hubui::SearchBox search;
    BuildRunner runner;
    juce::String statusMessage{ "Ready" };
    std::unique_ptr<hubui::Panel> panel;
    bool hubUpdating = false;
    const bool translocated;
    SiteRemotes remotes;
    juce::String hubRemoteVersion;
    juce::String hubRemoteUrl;
    juce::int64 hubRemoteSize = 0;
    juce::String hubRemoteSha256;
    bool hubRemoteBadHash = false;
    bool manifestOk = false;
    // Some manifest was accepted since the start, so the site's word on the hub is known.
    bool manifestAccepted = false;
    bool fetching = false;
    juce::int64 lastFetchMs = 0;
    double nextFetchMinutes = refetchMinutes;
    listtrust::Tracker listTrust;
    int hubProgress = 0;
    bool hubUpdateFailed = false;
    std::unique_ptr<hubui::DetailPage> detailPage;
    int detailIndex = -1;

    // The list's keyboard selection (a catalogue position, -1 none) and where Tab has put the
    // focus; both are drawn only while keyDriven, which the mouse clears.
    int keyRow = -1;
    hubui::listkeys::Focus keyFocus = hubui::listkeys::Focus::list;
    bool keyDriven = false;

    // What the quit shortcuts do; unset, the application quits as the system's quit does.
    std::function<void()> onQuit;

    // A sidebar tab's click: shows its list and closes a detail page.
    void selectTab (int tab);

    // A row button's click, by its action: 0 Open, 1 Install or Update, 2 the "···" menu, 3 Copy
    // script, 4 What's new.
    void pressRowButton (int index, int action);

    // The row's "···" menu, at its button; false when the row is not listed.
    bool showRowMenu (int index);

    // Each status line, as it is announced to screen readers.
    std::function<void (const juce::String&)> onAnnouncement;

    // The painted parts, as the accessibility tree holds them.
    std::unique_ptr<HubParts> parts;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void timerCallback() override;

    // ORVO_HUB_TRACE_TICKS set: each tick's wall-clock time goes to stderr, for the soak run.
    const bool traceTicks = juce::SystemStats::getEnvironmentVariable ("ORVO_HUB_TRACE_TICKS", {}).isNotEmpty();
    void pollHubUpdate();
    bool hubNewerOnSite() const;
    void failHubUpdate();
    // An update that failed once this hub's predecessor had quit for it is told at the start.
    void showEarlierHubUpdateFailure();
    void setUpSearchBox();
    hubui::ListScene listScene();
    hubui::MouseFrame mouseFrame();
    void showPluginFolder();
    void sayCheckResult();
    void scanDisk();
    void earlierFinished (HubItem& item, const earlier::Plan& plan, bool ok);

    // The plans of the earlier installs queued or running, by item position.
    std::map<int, earlier::Plan> earlierJobs;
    void mergeParsed (Manifest manifest);

    // After a plugin's job: each format it installed is failed until it reads the site's version.
    void rememberFailedFormats (HubItem& item);
    void moveFocus (hubui::listkeys::Focus to);
    void moveKeySelection (int step);
    bool activateKeyFocus (bool space);
    void stopKeyDriving();
    hubui::listkeys::Stops focusStops() const;
    void showCoverFocus();
    juce::Button* focusedChildButton() const;

    void setUpAccessibleParts();
    void layOutAccessibleGroups();
    void showAccessibleGroups();
    void syncAccessibleParts (const hubui::ListScene& scene, const hubui::ListFrame& frame);
    void tellAccessibilityFocus();
    void announce (const juce::String& words);

    // Where the last mouse move was, on the screen.
    juce::Point<int> lastMouse{ -1, -1 };

    // Decodes the row's picture if the pointer is still on it after restMs.
    void decodePictureOnRest (int row);
    static constexpr int restMs = 150;
    OneShotTimer restTimer;

    // A check is waiting for the site's answer, and its message is still the one shown.
    bool checkAwaitsAnswer = false;

    InfoPlistCache plistVersions;
    LargePictures pictures;
    std::unique_ptr<ThumbnailDecodes> pendingThumbnails;

    // Waits for the decodes under way, if any, and gives the items their thumbnails.
    void takeThumbnails();

    // What the last frame that covered the whole component was painted from; none until then,
    // and none again once a partial paint showed something else in part of it.
    std::optional<hubui::ListSceneKey> shownScene;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HubComponent)
};
