#pragma once

#include "hub/BuildRunner.h"
#include "hub/HubItem.h"
#include "hub/SiteRemote.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

// The one component that fills the main window: the catalogue, what the site offers, the
// interface state that painting and the mouse share, and the one-line status message.
// Only the message thread touches it.
class HubComponent final : public juce::Component, private juce::Timer
{
public:
    using Remote = SiteRemote;

    // A clickable region of a list row, recorded while painting.
    struct Hit
    {
        juce::Rectangle<int> area;
        int index = -1;
        int action = -1; // 0 Open, 1 Install or Update, 2 the "···" menu, 3 Copy script, 4 What's new
    };

    HubComponent();
    ~HubComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Re-reads every bundle on disk against the site's records, then repaints.
    void scan();

    // Asks the download site for its manifest on a thread of its own, unless a fetch is under
    // way; the answer is merged on the message thread.
    void fetchManifest();

    // Takes one answer of the site (the body, "" when there was none).
    void mergeManifest (const juce::String& body, const juce::String& baseUrl);

    // Writes the item's install script and queues it, unless the item is busy already.
    void queueBuild (HubItem& item);
    juce::String installScript (const HubItem& item) const;

    // Install or update one item; every item the site has something newer of.
    void updateItem (HubItem& item);
    void updateAll();

    // The site names a newer hub than the one running.
    bool hubUpdateReady() const;

    // Writes the self-update script and starts it detached; from then on the tick follows it.
    void startHubUpdate();

    // The runner's reports, on the message thread.
    void buildProgress (int index, int percent);
    void buildFinished (int index, bool ok);

    // Replaces the footer's message; it stays until the next one.
    void setStatusMessage (const juce::String& message);

    static juce::File appFile (const HubItem& item);
    static juce::File notesFile (const HubItem& item);
    static juce::File logFor (const HubItem& item);

    static constexpr int tickMs = 1500;
    static constexpr double refetchMinutes = 10.0;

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
    juce::TextEditor search;
    BuildRunner runner;
    juce::String statusMessage{ "Ready" };
    bool hubUpdating = false;
    SiteRemotes remotes;
    juce::String hubRemoteVersion;
    juce::String hubRemoteUrl;
    juce::int64 hubRemoteSize = 0;
    bool manifestOk = false;
    bool fetching = false;
    juce::int64 lastFetchMs = 0;
    int hubProgress = 0;
    bool hubUpdateFailed = false;
    int detailIndex = -1;

private:
    void timerCallback() override;
    void pollHubUpdate();
    void failHubUpdate();
    void setUpSearchBox();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HubComponent)
};
