#include "logic/Locations.h"
#include "support/Bundles.h"
#include "support/HubTestUtils.h"
#include "support/RepaintWatch.h"
#include "support/TempHome.h"
#include "ui/DetailPage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace
{
std::string describe (const std::optional<juce::Point<int>>& p)
{
    return p ? "differs at " + p->toString().toStdString() : "the same";
}

// A settled hub in a home of its own, shown at its window size, every repaint it asks for
// counted.
class TickFrame : public ::testing::Test
{
public:
    void SetUp() override
    {
        hub = std::make_unique<HubComponent>();
        settle (*hub);
        repaints = watchRepaints (*hub);
    }

    void TearDown() override { hub = nullptr; }

    HubItem& item (const juce::String& key)
    {
        for (auto& i : hub->items)
            if (i.key == key)
                return i;

        throw std::runtime_error ("no item " + key.toStdString());
    }

    void install (const juce::String& key, const juce::String& version)
    {
        const auto& i = item (key);
        bundles::make (i.kind == "app" ? locations::appBundle (i) : locations::auBundle (i), version);
    }

    // Installed bundles at mixed versions, the site a step ahead for some and silent on one, a
    // notes file for an item that offers an update: most of what a row can show.
    void mixedCatalogue()
    {
        install ("Korvel", "1.0.0");
        install ("Halvern", "2.0.0");
        install ("Movane", "1.4.0");
        install ("Ledra", "3.1.0");
        hub->remotes["Korvel"].version = "1.1.0";
        hub->remotes["Halvern"].version = "2.0.0";
        hub->remotes["Darrow"].version = "0.9.0";
        hub->remotes["Ledra"].version = "3.2.0";
        hub->manifestOk = true;
        HubComponent::notesFile (item ("Korvel")).create();
        hub->scan();
    }

    TempHome home;
    std::unique_ptr<HubComponent> hub;
    std::shared_ptr<RepaintCount> repaints;
};

struct StateRow
{
    const char* name;
    std::function<void (TickFrame&)> set;
};

std::ostream& operator<< (std::ostream& os, const StateRow& row)
{
    return os << row.name;
}

class QuietTick : public TickFrame, public ::testing::WithParamInterface<StateRow>
{
};

// The tick still reads the disk, but when nothing the window shows has changed it asks for no
// frame, and the frame left on screen is the one a fresh paint of the same state gives.
TEST_P (QuietTick, AsksForNoFrameAndTheFrameShownIsCurrent)
{
    GetParam().set (*this);
    const auto shown = frameOf (*hub);

    *repaints = {};
    hub->tick();
    EXPECT_EQ (repaints->whole, 0);
    EXPECT_EQ (repaints->parts, 0);

    EXPECT_EQ (describe (firstDifference (frameOf (*hub), shown)), "the same");
}

INSTANTIATE_TEST_SUITE_P (
    TickFrame,
    QuietTick,
    ::testing::Values (StateRow{ "nothingInstalledSiteUnreachable", [] (TickFrame&) {} },
                       StateRow{ "mixedInstallsAndUpdates", [] (TickFrame& f) { f.mixedCatalogue(); } },
                       StateRow{ "jobsStartingRunningAndFailed",
                                 [] (TickFrame& f)
                                 {
                                     f.mixedCatalogue();
                                     f.item ("Korvel").busy = true;
                                     f.item ("Darrow").busy = true;
                                     f.item ("Darrow").progress = 37;
                                     f.item ("Ledra").failed = true;
                                     f.hub->setStatusMessage ("Updating 2 plugins in the background...");
                                 } },
                       StateRow{ "hoverOnARowButton",
                                 [] (TickFrame& f)
                                 {
                                     f.mixedCatalogue();
                                     f.hub->hoverRow = 0;
                                     f.hub->hoverButton = 1;
                                 } },
                       StateRow{ "scrolledPastTheEndOfAShortWindow",
                                 [] (TickFrame& f)
                                 {
                                     f.mixedCatalogue();
                                     f.hub->setSize (1000, 420);
                                     f.hub->scroll = 5000.0f;
                                 } },
                       StateRow{ "updatesTab",
                                 [] (TickFrame& f)
                                 {
                                     f.mixedCatalogue();
                                     f.hub->selectedTab = 3;
                                 } },
                       StateRow{ "searchText",
                                 [] (TickFrame& f) { f.hub->search.setText ("synth", juce::dontSendNotification); } },
                       StateRow{ "hubUpdateReady", [] (TickFrame& f) { f.hub->hubRemoteVersion = "99.0.0"; } },
                       StateRow{ "hubUpdateRunning",
                                 [] (TickFrame& f)
                                 {
                                     const auto folder = locations::logFolder();
                                     folder.createDirectory();
                                     folder.getChildFile ("hub-update.status").replaceWithText ("running");
                                     folder.getChildFile ("hub-update.log").replaceWithText ("[ 40%]\n");
                                     f.hub->hubUpdating = true;
                                     f.hub->hubProgress = 40;
                                 } },
                       StateRow{ "detailPageOfAnInstalledItem",
                                 [] (TickFrame& f)
                                 {
                                     f.mixedCatalogue();
                                     f.hub->openDetail (0);
                                 } },
                       StateRow{ "detailPageOfARunningJob",
                                 [] (TickFrame& f)
                                 {
                                     f.mixedCatalogue();
                                     f.item ("Darrow").busy = true;
                                     f.item ("Darrow").progress = 37;
                                     f.hub->openDetail (3);
                                 } }),
    [] (const ::testing::TestParamInfo<StateRow>& row) { return std::string (row.param.name); });

struct ChangeRow
{
    const char* name;
    std::function<void (TickFrame&)> change; // made behind the hub's back: no repaint of its own
};

std::ostream& operator<< (std::ostream& os, const ChangeRow& row)
{
    return os << row.name;
}

class ChangedTick : public TickFrame, public ::testing::WithParamInterface<ChangeRow>
{
};

// Whatever the window shows that changed since the last frame, on disk or in the hub, brings a
// frame with the next tick; once that is painted, the tick after it is quiet again.
TEST_P (ChangedTick, AsksForAFrame)
{
    mixedCatalogue();
    item ("Movane").busy = true;
    item ("Movane").progress = 20;
    const auto before = frameOf (*hub);

    GetParam().change (*this);
    *repaints = {};
    hub->tick();
    EXPECT_GE (repaints->any(), 1);

    // Each change is one the frame shows.
    EXPECT_NE (describe (firstDifference (frameOf (*hub), before)), "the same");

    *repaints = {};
    hub->tick();
    EXPECT_EQ (repaints->any(), 0);
}

INSTANTIATE_TEST_SUITE_P (
    TickFrame,
    ChangedTick,
    ::testing::Values (
        ChangeRow{ "aBundleInstalled", [] (TickFrame& f) { f.install ("Pellin", "1.0.0"); } },
        ChangeRow{ "aBundleAtAnotherVersion", [] (TickFrame& f) { f.install ("Korvel", "1.1.0"); } },
        ChangeRow{ "aBundleRemoved",
                   [] (TickFrame& f) { locations::auBundle (f.item ("Halvern")).deleteRecursively(); } },
        ChangeRow{ "theSiteRecords", [] (TickFrame& f) { f.hub->remotes["Halvern"].version = "2.1.0"; } },
        ChangeRow{ "aVst3BesideTheAudioUnit",
                   [] (TickFrame& f) { bundles::make (locations::vst3Bundle (f.item ("Halvern")), "1.9.0"); } },
        ChangeRow{ "theFormatsTheSitePublishes",
                   [] (TickFrame& f) { f.hub->remotes["Halvern"].au = "https://example.com/Halvern.zip"; } },
        ChangeRow{ "aNotesFileAppears", [] (TickFrame& f) { HubComponent::notesFile (f.item ("Darrow")).create(); } },
        ChangeRow{ "aJobStarts", [] (TickFrame& f) { f.item ("Korvel").busy = true; } },
        ChangeRow{ "progressMoves", [] (TickFrame& f) { f.item ("Movane").progress = 60; } },
        ChangeRow{ "aJobFails",
                   [] (TickFrame& f)
                   {
                       f.item ("Movane").busy = false;
                       f.item ("Movane").failed = true;
                   } },
        ChangeRow{ "theKeyboardRow",
                   [] (TickFrame& f)
                   {
                       f.hub->keyDriven = true;
                       f.hub->keyRow = 1;
                   } },
        ChangeRow{ "theFocusedHeaderButton",
                   [] (TickFrame& f)
                   {
                       f.hub->keyDriven = true;
                       f.hub->keyFocus = hubui::listkeys::Focus::updateAll;
                   } },
        ChangeRow{ "theStatusLine", [] (TickFrame& f) { f.hub->statusMessage = "Something else"; } },
        ChangeRow{ "theSiteAnswered", [] (TickFrame& f) { f.hub->manifestOk = false; } },
        ChangeRow{ "theHubLineMoves",
                   [] (TickFrame& f)
                   {
                       const auto folder = locations::logFolder();
                       folder.createDirectory();
                       folder.getChildFile ("hub-update.status").replaceWithText ("running");
                       folder.getChildFile ("hub-update.log").replaceWithText ("[ 55%]\n");
                       f.hub->hubUpdating = true;
                   } }),
    [] (const ::testing::TestParamInfo<ChangeRow>& row) { return std::string (row.param.name); });

// A paint of part of the window (a child's area, the caret) leaves the rest of the screen as it
// was: when that part showed a newer state, the tick must still repaint the whole.
TEST_F (TickFrame, APartialPaintOfANewerStateLeavesTheWholeToTheTick)
{
    mixedCatalogue();
    frameOf (*hub);
    hub->statusMessage = "Newer";

    juce::Image part (juce::Image::ARGB, hub->getWidth(), hub->getHeight(), true);
    {
        juce::Graphics g (part);
        g.reduceClipRegion (0, 0, 300, 60);
        hub->paint (g);
    }

    *repaints = {};
    hub->tick();
    EXPECT_EQ (repaints->whole, 1);

    // The same partial paint of an unchanged state keeps the tick quiet.
    frameOf (*hub);
    {
        juce::Graphics g (part);
        g.reduceClipRegion (0, 0, 300, 60);
        hub->paint (g);
    }

    *repaints = {};
    hub->tick();
    EXPECT_EQ (repaints->any(), 0);
}

// The detail page is told the item's state on every tick; a push that changes nothing paints
// nothing, and the page then looks as a fresh one does.
TEST_F (TickFrame, TheDetailPageRepaintsOnlyWhatItsStateChanged)
{
    mixedCatalogue();
    hub->openDetail (0);
    auto& content = *hub->detailPage->content;
    const auto contentRepaints = watchRepaints (content);
    const auto shown = frameOf (content);

    hub->refreshDetail();
    EXPECT_EQ (contentRepaints->any(), 0);
    EXPECT_EQ (describe (firstDifference (frameOf (content), shown)), "the same");

    item ("Korvel").busy = true;
    hub->refreshDetail();
    EXPECT_GE (contentRepaints->any(), 1);
    EXPECT_NE (describe (firstDifference (frameOf (content), shown)), "the same");
}
} // namespace
