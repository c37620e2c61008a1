#include "logic/BundleVersion.h"
#include "logic/InstallFlow.h"
#include "logic/UserSettings.h"
#include "support/PublishedSite.h"
#include "ui/ItemMenu.h"
#include "window/UpdatesMenu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Which plugin formats an install puts in, through the whole chain against a site on 127.0.0.1:
// an update keeps the formats the user has, a fresh install takes the ones chosen in the Updates
// menu, the item's menu adds the missing one, and a format that failed is tried again.
namespace
{
class FormatSite : public PublishedSiteTest
{
protected:
    void SetUp() override
    {
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.component"), "1.4.2");
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3"), "1.4.2");
        bundles::make (releases.getChildFile ("Ferrin/2.0.0/Ferrin.component"), "2.0.0");
        publish();
        serve();
    }

    static juce::File au (const juce::String& key)
    {
        return locations::componentsFolder().getChildFile (key + ".component");
    }

    static juce::File vst3 (const juce::String& key) { return locations::vst3Folder().getChildFile (key + ".vst3"); }

    static juce::String versionOf (const juce::File& bundle)
    {
        return bundle.isDirectory() ? bundleVersion (bundle) : juce::String ("absent");
    }
};

enum class Action
{
    update,
    updateAll,
    addVst3,
    addAudioUnit
};

struct FormatRow
{
    const char* name;
    const char* key;
    const char* auBefore; // nullptr: not installed
    const char* vst3Before;
    bool chooseAudioUnits;
    bool chooseVst3;
    Action action;
    const char* auAfter;
    const char* vst3After;
};

std::ostream& operator<< (std::ostream& os, const FormatRow& row)
{
    return os << row.name;
}

class FormatInstall : public FormatSite, public ::testing::WithParamInterface<FormatRow>
{
};

TEST_P (FormatInstall, PutsInTheFormatsItShouldAndNoOther)
{
    const auto& row = GetParam();

    if (row.auBefore != nullptr)
        bundles::make (au (row.key), row.auBefore);

    if (row.vst3Before != nullptr)
        bundles::make (vst3 (row.key), row.vst3Before);

    startHub();

    // The choice as the Updates menu makes it: each item turns its format off.
    if (!row.chooseAudioUnits)
        updatesmenu::perform (*hub, updatesmenu::installAudioUnits);

    if (!row.chooseVst3)
        updatesmenu::perform (*hub, updatesmenu::installVst3);

    auto& plugin = item (row.key);

    switch (row.action)
    {
        case Action::update:
            hub->updateItem (plugin);
            break;
        case Action::updateAll:
            hub->updateAll();
            break;
        case Action::addVst3:
        case Action::addAudioUnit:
        {
            const auto id =
                row.action == Action::addVst3 ? hubui::ItemMenu::installVst3 : hubui::ItemMenu::installAudioUnit;
            const auto menu = hub->moreMenuFor (plugin);
            ASSERT_TRUE (std::any_of (
                menu.entries.begin(), menu.entries.end(), [id] (auto& e) { return e.id == id && e.enabled; }));
            hub->moreMenuChosen (plugin, id);
            break;
        }
    }

    ASSERT_TRUE (plugin.busy) << hub->statusMessage;
    waitForJobs();

    EXPECT_FALSE (plugin.failed) << logOf (row.key);
    EXPECT_EQ (hub->statusMessage, installflow::allDone());
    EXPECT_EQ (versionOf (au (row.key)), row.auAfter);
    EXPECT_EQ (versionOf (vst3 (row.key)), row.vst3After);
    EXPECT_FALSE (plugin.offered());
}

INSTANTIATE_TEST_SUITE_P (
    Formats,
    FormatInstall,
    ::testing::Values (
        FormatRow{ "auOnlyStaysAuOnly", "Korvel", "1.4.0", nullptr, true, true, Action::update, "1.4.2", "absent" },
        FormatRow{
            "vst3OnlyStaysVst3Only", "Korvel", nullptr, "1.4.0", true, true, Action::updateAll, "absent", "1.4.2" },
        FormatRow{ "bothUpdated", "Korvel", "1.4.0", "1.4.0", true, true, Action::updateAll, "1.4.2", "1.4.2" },
        FormatRow{ "anOlderVst3BesideACurrentAu",
                   "Korvel",
                   "1.4.2",
                   "1.4.0",
                   true,
                   true,
                   Action::updateAll,
                   "1.4.2",
                   "1.4.2" },
        // The choice is for fresh installs only: an update keeps the formats there are.
        FormatRow{
            "updateIgnoresTheChoice", "Korvel", "1.4.0", nullptr, false, true, Action::update, "1.4.2", "absent" },
        FormatRow{ "freshTakesBoth", "Korvel", nullptr, nullptr, true, true, Action::update, "1.4.2", "1.4.2" },
        FormatRow{
            "freshTakesTheChosenVst3", "Korvel", nullptr, nullptr, false, true, Action::updateAll, "absent", "1.4.2" },
        FormatRow{
            "freshTakesTheChosenAu", "Korvel", nullptr, nullptr, true, false, Action::update, "1.4.2", "absent" },
        // A site with none of the chosen formats: the install takes what the site has.
        FormatRow{
            "freshOfAnAuOnlyRelease", "Ferrin", nullptr, nullptr, false, true, Action::update, "2.0.0", "absent" },
        FormatRow{ "addTheVst3", "Korvel", "1.4.2", nullptr, true, true, Action::addVst3, "1.4.2", "1.4.2" },
        FormatRow{ "addTheAu", "Korvel", nullptr, "1.4.2", true, true, Action::addAudioUnit, "1.4.2", "1.4.2" }),
    [] (const auto& p) { return std::string (p.param.name); });

// The choice is the settings file's, so a restart keeps it, and the last format on stays on.
TEST_F (FormatSite, TheChosenFormatsAreKeptAndOneStaysOn)
{
    startHub();
    const auto ticks = [&]
    {
        juce::String out;
        const auto menu = updatesmenu::build (hub.get());

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == updatesmenu::installAudioUnits ||
                it.getItem().itemID == updatesmenu::installVst3)
                out << it.getItem().text << (it.getItem().isTicked ? " on" : " off")
                    << (it.getItem().isEnabled ? "" : " fixed") << "; ";

        return out;
    };

    EXPECT_EQ (ticks(), "Install Audio Units on; Install VST3 on; ");
    updatesmenu::perform (*hub, updatesmenu::installVst3);
    EXPECT_EQ (ticks(), "Install Audio Units on fixed; Install VST3 off; ");
    updatesmenu::perform (*hub, updatesmenu::installAudioUnits);
    EXPECT_EQ (ticks(), "Install Audio Units on fixed; Install VST3 off; ");

    hub.reset();
    startHub();
    EXPECT_EQ (ticks(), "Install Audio Units on fixed; Install VST3 off; ");
    EXPECT_FALSE (usersettings::read (locations::settingsFile()).installVst3);

    updatesmenu::perform (*hub, updatesmenu::installVst3);
    updatesmenu::perform (*hub, updatesmenu::installAudioUnits);
    EXPECT_EQ (ticks(), "Install Audio Units off; Install VST3 on fixed; ");
}

// A VST3 that did not go in is offered again after a restart, though the Audio Unit is current and
// a missing VST3 is otherwise the user's choice; the install that brings it forgets the failure.
TEST_F (FormatSite, AFailedFormatIsOfferedUntilItGoesIn)
{
    // A file where the VST3 folder belongs: the Audio Unit goes in, the VST3 cannot.
    ASSERT_TRUE (locations::vst3Folder().getParentDirectory().createDirectory());
    ASSERT_TRUE (locations::vst3Folder().replaceWithText ("in the way"));
    startHub();
    hub->updateItem (item ("Korvel"));
    waitForJobs();
    ASSERT_TRUE (item ("Korvel").failed);
    ASSERT_EQ (versionOf (au ("Korvel")), "1.4.2");
    ASSERT_EQ (versionOf (vst3 ("Korvel")), "absent");
    EXPECT_EQ (usersettings::read (locations::settingsFile()).failedFormats["Korvel"],
               std::set<juce::String>{ "vst3" });

    ASSERT_TRUE (locations::vst3Folder().deleteFile());
    hub.reset();
    startHub();
    EXPECT_TRUE (item ("Korvel").offered());
    EXPECT_EQ (offeredCount (hub->items), 2); // and Ferrin, never installed

    hub->updateAll();
    waitForJobs();
    EXPECT_FALSE (item ("Korvel").failed) << logOf ("Korvel");
    EXPECT_EQ (versionOf (vst3 ("Korvel")), "1.4.2");
    EXPECT_FALSE (item ("Korvel").offered());
    EXPECT_TRUE (usersettings::read (locations::settingsFile()).failedFormats.empty());
}
} // namespace
