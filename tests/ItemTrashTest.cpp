#include "logic/ItemTrash.h"
#include "logic/InstallFlow.h"
#include "logic/UserSettings.h"
#include "support/PublishedSite.h"
#include "ui/ItemMenu.h"
#include "ui/RowState.h"
#include "ui/VisibleRows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

// "Move to Trash" from an item's menu, as the hub does it on Linux: the item's bundles go to the
// freedesktop Trash of the test's home and nothing else in that home changes.
namespace
{
juce::File trashed (const juce::String& name)
{
    return locations::homeFolder().getChildFile (".local/share/Trash/files").getChildFile (name);
}

juce::File infoOf (const juce::String& name)
{
    return locations::homeFolder().getChildFile (".local/share/Trash/info").getChildFile (name + ".trashinfo");
}

// Where the info file says the entry came from.
juce::String originOf (const juce::String& name)
{
    juce::StringArray lines;
    lines.addLines (infoOf (name).loadFileAsString());

    for (auto& line : lines)
        if (line.startsWith ("Path="))
            return juce::URL::removeEscapeChars (line.fromFirstOccurrenceOf ("=", false, false));

    return {};
}

// Every entry under the home folder, one line each (see bundles::digest), leaving out the
// Trash and whatever lies at or below the given paths.
juce::String homeWithout (const std::vector<juce::File>& left)
{
    const auto home = locations::homeFolder();
    juce::StringArray lines;
    lines.addLines (bundles::digest (home));
    juce::StringArray kept;

    // A line is the path, a space and the rest; paths may hold spaces themselves.
    const auto under = [] (const juce::String& line, const juce::String& path)
    { return line.startsWith (path + " ") || line.startsWith (path + "/"); };

    for (auto& line : lines)
    {
        bool skip = under (line, ".local");

        for (auto& f : left)
            skip = skip || under (line, f.getRelativePathFrom (home));

        if (!skip)
            kept.add (line);
    }

    return kept.joinIntoString ("\n");
}

juce::String linkTarget (const juce::File& f)
{
    char target[1024] = {};
    const auto n = ::readlink (f.getFullPathName().toRawUTF8(), target, sizeof (target) - 1);
    return n > 0 ? juce::String (target, static_cast<size_t> (n)) : juce::String();
}

// A different file system from the test's home, for a rename that must fail; "" when there is
// none to be had.
juce::File otherFileSystemFolder()
{
    struct stat here
    {
    }, there{};

    if (::stat (locations::homeFolder().getFullPathName().toRawUTF8(), &here) != 0 ||
        ::stat ("/dev/shm", &there) != 0 || here.st_dev == there.st_dev || ::access ("/dev/shm", W_OK) != 0)
        return {};

    const auto folder = juce::File ("/dev/shm").getNonexistentChildFile ("orvo-trash-test", "", false);
    return folder.createDirectory() ? folder : juce::File();
}

class MoveToTrash : public ::testing::Test
{
protected:
    TempHome home;
    HubComponent hub;

    void SetUp() override { settle (hub); }

    HubItem& withKey (const juce::String& key)
    {
        for (auto& i : hub.items)
            if (i.key == key)
                return i;

        ADD_FAILURE() << "no item " << key;
        return hub.items.front();
    }

    // The files a careless removal would take along: the item's notes and log, its folders,
    // another plugin's bundles, a file of the user's beside the bundles.
    void surround (const HubItem& item)
    {
        ASSERT_TRUE (HubComponent::notesFile (item).create());
        ASSERT_TRUE (HubComponent::notesFile (item).replaceWithText ("1.0.0\r\n- First\r\n"));
        ASSERT_TRUE (HubComponent::logFor (item).create());
        ASSERT_TRUE (HubComponent::logFor (item).replaceWithText ("Installed\r\n"));
        bundles::make (locations::componentsFolder().getChildFile ("Halvern.component"), "2.0.0");
        bundles::make (locations::vst3Folder().getChildFile ("Halvern.vst3"), "2.0.0");
        ASSERT_TRUE (locations::componentsFolder().getChildFile ("Korvel.component.txt").replaceWithText ("mine"));
        ASSERT_TRUE (locations::applicationsFolder().getChildFile ("Orvo Ledra Notes.txt").create());
    }

    void choose (HubItem& item)
    {
        hub.scan();
        hub.moreMenuChosen (item, hubui::ItemMenu::moveToTrash);
    }
};

struct MoveRow
{
    const char* name;
    const char* key;
    std::vector<juce::File> (*made) (const HubItem&); // the bundles the item has on disk
    const char* message;
};

std::ostream& operator<< (std::ostream& os, const MoveRow& row)
{
    return os << row.name;
}

class MoveToTrashMoves : public MoveToTrash, public ::testing::WithParamInterface<MoveRow>
{
};

TEST_P (MoveToTrashMoves, TheItemsBundlesAndNothingElse)
{
    const auto& row = GetParam();
    auto& item = withKey (row.key);
    surround (item);
    const auto made = row.made (item);
    juce::StringArray digests;

    for (auto& bundle : made)
        digests.add (bundles::digest (bundles::make (bundle, "1.0.0")));

    const auto untouched = homeWithout (made);
    hub.scan();
    ASSERT_TRUE (item.installed);
    ASSERT_TRUE (hub.moreMenuFor (item).entries.back().enabled);

    choose (item);

    EXPECT_EQ (hub.statusMessage, row.message);
    EXPECT_FALSE (item.installed);
    EXPECT_EQ (hubui::rowStatus (item, false).status, "Offline"); // no site here: not installed, not listed

    for (int i = 0; i < digests.size(); ++i)
    {
        const auto& bundle = made[static_cast<size_t> (i)];
        EXPECT_FALSE (bundle.exists()) << bundle.getFullPathName();
        EXPECT_EQ (bundles::digest (trashed (bundle.getFileName())), digests[i]);
        EXPECT_EQ (originOf (bundle.getFileName()), bundle.getFullPathName());
    }

    // The Trash holds these bundles alone; the home is as it was without them.
    EXPECT_EQ (trashed ("").getNumberOfChildFiles (juce::File::findFilesAndDirectories),
               static_cast<int> (made.size()));
    // Besides them, only the settings file changed: it remembers the move.
    auto madeAndSettings = made;
    madeAndSettings.push_back (locations::settingsFile());
    EXPECT_EQ (homeWithout (madeAndSettings), untouched);
    EXPECT_EQ (usersettings::read (locations::settingsFile()).trashed, std::set<juce::String>{ row.key });
    EXPECT_TRUE (locations::componentsFolder().isDirectory());
    EXPECT_TRUE (locations::vst3Folder().isDirectory());
    EXPECT_TRUE (locations::applicationsFolder().isDirectory());
}

INSTANTIATE_TEST_SUITE_P (
    ItemTrash,
    MoveToTrashMoves,
    ::testing::Values (MoveRow{ "pluginWithBothBundles",
                                "Korvel",
                                [] (const HubItem& i) {
                                    return std::vector{ locations::auBundle (i), locations::vst3Bundle (i) };
                                },
                                "Korvel moved to the Trash. Restart Logic so it forgets it." },
                       MoveRow{ "pluginWithOnlyItsAudioUnit",
                                "Korvel",
                                [] (const HubItem& i) { return std::vector{ locations::auBundle (i) }; },
                                "Korvel moved to the Trash. Restart Logic so it forgets it." },
                       MoveRow{ "theApp",
                                "Ledra",
                                [] (const HubItem& i) { return std::vector{ locations::appBundle (i) }; },
                                "Orvo Ledra moved to the Trash." }),
    [] (const auto& p) { return std::string (p.param.name); });

TEST_F (MoveToTrash, LinkedBundlesGoAsTheLinksAndTheFolderOnePointsAtStays)
{
    auto& korvel = withKey ("Korvel");
    const auto elsewhere = bundles::make (home.path().getChildFile ("Builds/Korvel.component"), "1.0.0");
    const auto before = bundles::digest (elsewhere);
    const auto au = locations::auBundle (korvel);
    const auto vst3 = locations::vst3Bundle (korvel);
    ASSERT_TRUE (au.getParentDirectory().createDirectory());
    ASSERT_TRUE (vst3.getParentDirectory().createDirectory());
    ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), au.getFullPathName().toRawUTF8()), 0);
    // A VST3 link to nowhere is still the item's entry, and goes too.
    ASSERT_EQ (::symlink ("../Gone/Korvel.vst3", vst3.getFullPathName().toRawUTF8()), 0);

    choose (korvel);

    EXPECT_EQ (hub.statusMessage, "Korvel moved to the Trash. Restart Logic so it forgets it.");
    EXPECT_FALSE (au.isSymbolicLink());
    EXPECT_FALSE (vst3.isSymbolicLink());
    EXPECT_EQ (linkTarget (trashed ("Korvel.component")), elsewhere.getFullPathName());
    EXPECT_EQ (linkTarget (trashed ("Korvel.vst3")), "../Gone/Korvel.vst3");
    EXPECT_EQ (bundles::digest (elsewhere), before);
    EXPECT_FALSE (korvel.installed);
}

struct BlockedRow
{
    const char* name;
    const char* fileInTheWay;
};

std::ostream& operator<< (std::ostream& os, const BlockedRow& row)
{
    return os << row.name;
}

class MoveToTrashBlocked : public MoveToTrash, public ::testing::WithParamInterface<BlockedRow>
{
};

// The first bundle cannot go, so the second is not tried: the plugin stays whole.
TEST_P (MoveToTrashBlocked, ATrashThatCannotBeWrittenLosesNothing)
{
    auto& korvel = withKey ("Korvel");
    const auto au = bundles::make (locations::auBundle (korvel), "1.0.0");
    bundles::make (locations::vst3Bundle (korvel), "1.0.0");
    const auto before = homeWithout ({});
    const auto inTheWay = locations::homeFolder().getChildFile (GetParam().fileInTheWay);
    ASSERT_TRUE (inTheWay.getParentDirectory().createDirectory());
    ASSERT_TRUE (inTheWay.replaceWithText ("not a folder"));

    choose (korvel);

    EXPECT_EQ (hub.statusMessage, "Couldn't move Korvel to the Trash: " + au.getFullPathName());
    EXPECT_EQ (homeWithout ({}), before);
    EXPECT_TRUE (korvel.installed);
}

INSTANTIATE_TEST_SUITE_P (ItemTrash,
                          MoveToTrashBlocked,
                          ::testing::Values (BlockedRow{ "trashIsAFile", ".local/share/Trash" },
                                             BlockedRow{ "filesIsAFile", ".local/share/Trash/files" },
                                             BlockedRow{ "infoIsAFile", ".local/share/Trash/info" }),
                          [] (const auto& p) { return std::string (p.param.name); });

struct StopRow
{
    const char* name;
    bool audioUnitElsewhere; // else the VST3 folder lies on the other file system
};

std::ostream& operator<< (std::ostream& os, const StopRow& row)
{
    return os << row.name;
}

class MoveToTrashStops : public MoveToTrash, public ::testing::WithParamInterface<StopRow>
{
};

// One bundle on another file system than the Trash stays; the message names it, an Audio Unit
// already moved stays in the Trash, and a VST3 after a failed Audio Unit is not tried.
TEST_P (MoveToTrashStops, AtTheFirstBundleThatWillNotGo)
{
    const auto other = otherFileSystemFolder();

    if (other == juce::File())
        GTEST_SKIP() << "no writable /dev/shm on a file system of its own";

    const bool auElsewhere = GetParam().audioUnitElsewhere;
    auto& korvel = withKey ("Korvel");
    const auto linked = auElsewhere ? locations::componentsFolder() : locations::vst3Folder();
    ASSERT_TRUE (linked.getParentDirectory().createDirectory());
    ASSERT_EQ (::symlink (other.getFullPathName().toRawUTF8(), linked.getFullPathName().toRawUTF8()), 0);
    const auto au = bundles::make (locations::auBundle (korvel), "1.0.0");
    const auto vst3 = bundles::make (locations::vst3Bundle (korvel), "1.0.0");
    const auto auBefore = bundles::digest (au);
    const auto vst3Before = bundles::digest (vst3);

    choose (korvel);

    const auto left = auElsewhere ? au : vst3;
    const auto auAfter = bundles::digest (auElsewhere ? au : trashed ("Korvel.component"));
    const auto vst3After = bundles::digest (vst3);
    const bool vst3Trashed = trashed ("Korvel.vst3").exists() || infoOf ("Korvel.vst3").exists();
    other.deleteRecursively();

    EXPECT_EQ (hub.statusMessage, "Couldn't move Korvel to the Trash: " + left.getFullPathName());
    EXPECT_EQ (auAfter, auBefore);
    EXPECT_EQ (vst3After, vst3Before);
    EXPECT_FALSE (vst3Trashed);
    // Either bundle left keeps the plugin installed, and so unmarked.
    EXPECT_TRUE (korvel.installed);
    EXPECT_FALSE (korvel.trashed);
}

INSTANTIATE_TEST_SUITE_P (ItemTrash,
                          MoveToTrashStops,
                          ::testing::Values (StopRow{ "audioUnitMovedVst3Left", false },
                                             StopRow{ "audioUnitLeftVst3NotTried", true }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST_F (MoveToTrash, ABusyItemIsLeftAlone)
{
    auto& korvel = withKey ("Korvel");
    const auto au = bundles::make (locations::auBundle (korvel), "1.0.0");
    const auto before = bundles::digest (au);
    hub.scan();
    korvel.busy = true;

    EXPECT_FALSE (hub.moreMenuFor (korvel).entries.back().enabled);
    hub.moreMenuChosen (korvel, hubui::ItemMenu::moveToTrash);

    EXPECT_EQ (bundles::digest (au), before);
    EXPECT_FALSE (trashed ("").exists());
    EXPECT_EQ (hub.statusMessage, "Ready");
}

TEST_F (MoveToTrash, TheScriptHasNothingToMove)
{
    auto& script = withKey ("DrumWisp");
    EXPECT_TRUE (itemtrash::bundles (script).empty());

    hub.moreMenuChosen (script, hubui::ItemMenu::moveToTrash);
    EXPECT_FALSE (trashed ("").exists());
    EXPECT_EQ (hub.statusMessage, "Ready");
}

// After the Trash, the item is as on a machine that never had it: the row offers Install and an
// install puts the site's bundles back; a second removal keeps both in the Trash.
class MoveToTrashThenInstall : public PublishedSiteTest
{
protected:
    void SetUp() override
    {
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.component"), "1.4.2");
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3"), "1.4.2");
        publish();
        serve();
    }

    void install (HubItem& korvel)
    {
        messages.clear();
        hub->updateItem (korvel);
        waitForJobs();
        ASSERT_FALSE (korvel.failed) << logOf ("Korvel");
        EXPECT_EQ (messages, juce::StringArray ("Updating Korvel...", installflow::allDone()));
        EXPECT_EQ (bundles::digest (locations::auBundle (korvel)),
                   publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.component")));
        EXPECT_EQ (bundles::digest (locations::vst3Bundle (korvel)),
                   publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3")));
    }
};

TEST_F (MoveToTrashThenInstall, InstallWorksAsOnAFreshMachine)
{
    startHub();
    auto& korvel = item ("Korvel");
    install (korvel);
    const auto installed = bundles::digest (locations::auBundle (korvel));

    hub->moreMenuChosen (korvel, hubui::ItemMenu::moveToTrash);

    EXPECT_EQ (hub->statusMessage, "Korvel moved to the Trash. Restart Logic so it forgets it.");
    EXPECT_EQ (hubui::rowStatus (korvel, hub->manifestOk).status, "Not installed");
    EXPECT_TRUE (hubui::offersInstall (korvel));
    EXPECT_EQ (hubui::rowButtons (korvel, false).back().label, "Install");
    EXPECT_FALSE (hub->moreMenuFor (korvel).entries.back().enabled);

    install (korvel);
    EXPECT_EQ (korvel.installedVersion, "1.4.2");
    EXPECT_EQ (bundles::digest (trashed ("Korvel.component")), installed);

    hub->moreMenuChosen (korvel, hubui::ItemMenu::moveToTrash);
    EXPECT_EQ (bundles::digest (trashed ("Korvel.2.component")), installed);
    EXPECT_TRUE (trashed ("Korvel.2.vst3").isDirectory());
    EXPECT_EQ (originOf ("Korvel.2.component"), locations::auBundle (korvel).getFullPathName());
    EXPECT_FALSE (locations::auBundle (korvel).exists());
}

// A product the user moved to the Trash is not offered again, across restarts, until one of its
// bundles is back; a product that was never installed is offered as before.
class TrashMarks : public PublishedSiteTest
{
protected:
    void SetUp() override
    {
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.component"), "1.4.2");
        bundles::make (releases.getChildFile ("Halvern/2.0.0/Halvern.component"), "2.0.0");
        publish();
        serve();
        bundles::make (locations::componentsFolder().getChildFile ("Korvel.component"), "1.4.2");
    }

    // Every count of what is offered, and what the Korvel row still offers.
    void expectOnlyHalvernOffered()
    {
        auto& korvel = item ("Korvel");
        EXPECT_TRUE (korvel.trashed);
        EXPECT_EQ (offeredCount (hub->items), 1);
        EXPECT_EQ (hubui::visibleRows (hub->items, 3, ""),
                   std::vector<int>{ static_cast<int> (&item ("Halvern") - hub->items.data()) });
        EXPECT_EQ (hubui::rowStatus (korvel, hub->manifestOk).status, "Not installed");
        EXPECT_EQ (hubui::rowButtons (korvel, false).back().label, "Install");

        hub->checkForUpdates();
        ASSERT_TRUE (runUntil ([&] { return !hub->fetching; }));
        EXPECT_EQ (hub->statusMessage, "1 update(s) ready.");
    }

    juce::String korvelTrashed() { return item ("Korvel").trashed ? "trashed" : "offered"; }
};

TEST_F (TrashMarks, KeepAMovedProductOutOfUpdateAllUntilItIsInstalledAgain)
{
    startHub();
    EXPECT_EQ (offeredCount (hub->items), 1);
    hub->moreMenuChosen (item ("Korvel"), hubui::ItemMenu::moveToTrash);
    ASSERT_FALSE (item ("Korvel").installed);
    expectOnlyHalvernOffered();

    hub.reset();
    startHub();
    expectOnlyHalvernOffered();

    hub->updateAll();
    EXPECT_FALSE (item ("Korvel").busy);
    EXPECT_TRUE (item ("Halvern").busy);
    EXPECT_EQ (hub->statusMessage, "Updating 1 plugin in the background...");
    waitForJobs();
    EXPECT_FALSE (locations::componentsFolder().getChildFile ("Korvel.component").exists());
    EXPECT_EQ (item ("Halvern").installedVersion, "2.0.0");

    // From its row: in again, and the mark is gone from the file as well.
    hub->updateItem (item ("Korvel"));
    waitForJobs();
    EXPECT_EQ (item ("Korvel").installedVersion, "1.4.2") << logOf ("Korvel");
    EXPECT_FALSE (item ("Korvel").trashed);
    EXPECT_TRUE (usersettings::read (locations::settingsFile()).trashed.empty());
}

TEST_F (TrashMarks, GoWhenTheBundleComesBackByAnyMeans)
{
    startHub();
    hub->moreMenuChosen (item ("Korvel"), hubui::ItemMenu::moveToTrash);
    ASSERT_EQ (korvelTrashed(), "trashed");

    // Put back by hand, from a backup say: found by the next scan.
    bundles::make (locations::componentsFolder().getChildFile ("Korvel.component"), "1.4.1");
    hub->tick();
    EXPECT_EQ (korvelTrashed(), "offered");
    EXPECT_TRUE (item ("Korvel").offered());
    EXPECT_EQ (usersettings::read (locations::settingsFile()), UserSettings{});
}
} // namespace
