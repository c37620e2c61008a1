/*
 * Drives a hub against a locally served site and checks four places after each step: the bundles
 * on disk, the item, the settings file and the words the interface would show. SetUp writes the
 * releases, publishes and serves them and installs Korvel; a test then makes its own changes to
 * the disk or the site before startHub. Installs run as jobs, so waitForJobs has to come between
 * queueing one and reading its outcome. A hold lives both in the item and in the settings file,
 * and the tests check that the two agree.
 */
#include "logic/BundleVersion.h"
#include "logic/InstallFlow.h"
#include "logic/UserSettings.h"
#include "support/PublishedSite.h"
#include "ui/DetailState.h"
#include "ui/ItemMenu.h"
#include "ui/RowState.h"
#include "ui/Style.h"

// Going back to an earlier version through the whole chain: the publisher's site with three
// Korvel releases, the real scripts and curl, the hold that follows and its release.
class EarlierEndToEnd : public PublishedSiteTest
{
protected:
    // The installed Korvel bundles, both at 1.4.2 when a test begins.
    juce::File au, vst3;

    void SetUp() override
    {
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.component"), "1.4.2");
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3"), "1.4.2");
        // Only 1.4.0 has a headline in its line; 1.3.1 has none, so the submenu must show its bare
        // number.
        releases.getChildFile ("Korvel/1.4.2/notes.txt")
            .replaceWithText ("1.4.2\n- Fix\n1.4.0 | February 2026 | Sidechain filter\n- High-pass\n1.3.1\n- Meters\n");
        bundles::make (releases.getChildFile ("Korvel/1.4.0/Korvel.component"), "1.4.0");
        bundles::make (releases.getChildFile ("Korvel/1.4.0/Korvel.vst3"), "1.4.0");
        bundles::make (releases.getChildFile ("Korvel/1.3.1/Korvel.component"), "1.3.1"); // no VST3 then
        // Halvern is published but not installed here, so it is the one item on offer while Korvel
        // is up to date or held.
        bundles::make (releases.getChildFile ("Halvern/2.0.0/Halvern.component"), "2.0.0");
        bundles::make (releases.getChildFile ("Halvern/1.9.0/Halvern.component"), "1.9.0");
        // The releases must all be written before this. A test that needs a damaged archive
        // changes the site's copy afterwards.
        publish();
        serve();

        au = bundles::make (locations::componentsFolder().getChildFile ("Korvel.component"), "1.4.2");
        vst3 = bundles::make (locations::vst3Folder().getChildFile ("Korvel.vst3"), "1.4.2");
    }

    // Reads the file anew on each call, so it shows what was really saved, not what the hub has in
    // memory. "(none)" tells a missing entry from one saved with an empty version.
    juce::String heldInFile (const juce::String& key)
    {
        const auto settings = usersettings::read (locations::settingsFile());
        const auto held = settings.held.find (key);
        return held != settings.held.end() ? held->second : juce::String ("(none)");
    }

    juce::String rowWords (const HubItem& i)
    {
        const auto row = hubui::rowStatus (i, true);
        return row.status + " / " + row.detail;
    }
};

TEST_F (EarlierEndToEnd, GoesBackHoldsThereAndUpdatesOnceAllowed)
{
    startHub();
    auto& korvel = item ("Korvel");
    // The newest release, 1.4.2, is not in the list, and the rest come newest first.
    ASSERT_EQ (hub->earlierVersions (korvel), juce::StringArray ("1.4.0", "1.3.1"));

    // The submenu names each version with its headline where the notes give one.
    const auto menu = hub->moreMenuFor (korvel);
    const auto entry = std::find_if (
        menu.entries.begin(), menu.entries.end(), [] (auto& e) { return e.id == hubui::ItemMenu::earlierMenu; });
    ASSERT_NE (entry, menu.entries.end());
    ASSERT_EQ (entry->submenu.size(), 2u);
    // The three escaped bytes are an en dash in UTF-8, hence the fromUTF8.
    EXPECT_EQ (entry->submenu[0].text, juce::String::fromUTF8 ("1.4.0 \xe2\x80\x93 Sidechain filter"));
    EXPECT_EQ (entry->submenu[1].text, "1.3.1");

    ASSERT_TRUE (hub->installEarlier (korvel, "1.4.0"));
    waitForJobs();

    EXPECT_FALSE (korvel.failed) << logOf ("Korvel");
    // Comparing digests shows that the contents are the published release's, which a version
    // number alone would not.
    EXPECT_EQ (bundles::digest (au), publishedDigest (releases.getChildFile ("Korvel/1.4.0/Korvel.component")));
    EXPECT_EQ (bundles::digest (vst3), publishedDigest (releases.getChildFile ("Korvel/1.4.0/Korvel.vst3")));
    EXPECT_EQ (
        messages,
        juce::StringArray ("Installing Korvel 1.4.0...", "Korvel 1.4.0 installed. Restart Logic so it loads it."));

    // Held: the row and the page say so, nothing offers the newest, and Update all leaves it.
    EXPECT_EQ (korvel.heldVersion, "1.4.0");
    EXPECT_EQ (heldInFile ("Korvel"), "1.4.0");
    EXPECT_EQ (rowWords (korvel), "Held at 1.4.0 / Installed");
    EXPECT_EQ (hubui::rowStatus (korvel, true).colour, hubui::text2);
    EXPECT_EQ (hubui::readyText (korvel), "");
    EXPECT_FALSE (hubui::offersInstall (korvel));
    const auto page = hubui::detailStateFor (korvel, true);
    EXPECT_EQ (page.stateText, "Held at 1.4.0");
    EXPECT_EQ (page.versionLine, "Installed 1.4.0");
    EXPECT_EQ (page.actionLabel, "");
    EXPECT_EQ (offeredCount (hub->items), 1); // Halvern, not installed

    hub->updateAll();
    // Checked before the wait, because a job that had wrongly been queued for Korvel could be
    // over, and busy cleared, afterwards.
    EXPECT_FALSE (korvel.busy);
    waitForJobs();
    EXPECT_EQ (bundleVersion (au), "1.4.0");
    EXPECT_EQ (item ("Halvern").installedVersion, "2.0.0");
    hub->checkForUpdates();
    // The check runs in the background, so its status message can be read only once fetching has
    // ended.
    ASSERT_TRUE (runUntil ([&] { return !hub->fetching; }));
    EXPECT_EQ (hub->statusMessage, "Everything is up to date.");

    // The hold outlives the hub.
    hub.reset();
    startHub();
    // The items belonged to the old hub, so the korvel reference is dead from here on and the item
    // has to be looked up again.
    auto& again = item ("Korvel");
    EXPECT_EQ (rowWords (again), "Held at 1.4.0 / Installed");

    // Allowed again, the update shows as usual and Update all takes it.
    hub->allowUpdates (again);
    EXPECT_EQ (heldInFile ("Korvel"), "(none)");
    EXPECT_EQ (rowWords (again), "Update available / Installed");
    EXPECT_EQ (hubui::readyText (again), "1.4.2 ready");
    EXPECT_EQ (offeredCount (hub->items), 1);

    // Drops the messages gathered so far, so the comparison below sees only this run's.
    messages.clear();
    hub->updateAll();
    waitForJobs();
    EXPECT_EQ (bundleVersion (au), "1.4.2");
    EXPECT_EQ (bundleVersion (vst3), "1.4.2");
    // One plugin, not two: Halvern already reached 2.0.0 in the first Update all.
    EXPECT_EQ (messages, juce::StringArray ("Updating 1 plugin in the background...", installflow::allDone()));
}

TEST_F (EarlierEndToEnd, AFormatTheReleaseLacksStaysAndTheStatusLineSaysSo)
{
    startHub();
    auto& korvel = item ("Korvel");
    const juce::String note = "Korvel 1.3.1 has no VST3; the VST3 stays at 1.4.2.";

    ASSERT_TRUE (hub->installEarlier (korvel, "1.3.1"));
    waitForJobs();

    EXPECT_FALSE (korvel.failed) << logOf ("Korvel");
    EXPECT_EQ (bundleVersion (au), "1.3.1");
    // The reference bundle is made afresh with the same name and version, so equal digests mean
    // the installed VST3 was left untouched. This relies on make giving identical bundles for
    // identical input.
    EXPECT_EQ (bundles::digest (vst3),
               bundles::digest (bundles::make (work.getChildFile ("ref/Korvel.vst3"), "1.4.2")));
    // The note comes twice: alone when the install is queued, and again at the end of the closing
    // message.
    EXPECT_EQ (messages, juce::StringArray (note, "Korvel 1.3.1 installed. Restart Logic so it loads it. " + note));
    // The hold takes the chosen version even though the VST3 stays at 1.4.2.
    EXPECT_EQ (korvel.heldVersion, "1.3.1");
}

TEST_F (EarlierEndToEnd, AFailedGoingBackLeavesTheNewestAndNoHold)
{
    // The site's archive of 1.4.0's VST3 is not the one the manifest describes, at the same size.
    const auto archive = site.getChildFile ("Korvel/1.4.0/Korvel.vst3.zip");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (archive.loadFileAsData (bytes));
    // XOR with a value other than zero always changes the byte, and the size stays the same, so
    // only the checksum can tell the archives apart.
    bytes[bytes.getSize() / 2] = static_cast<char> (bytes[bytes.getSize() / 2] ^ 0x5a);
    ASSERT_TRUE (archive.replaceWithData (bytes.getData(), bytes.getSize()));
    startHub();
    auto& korvel = item ("Korvel");

    ASSERT_TRUE (hub->installEarlier (korvel, "1.4.0"));
    waitForJobs();

    EXPECT_TRUE (korvel.failed);
    // The Audio Unit's archive was intact, yet it stays at 1.4.2 too: one bad archive keeps both
    // formats from changing.
    EXPECT_EQ (bundleVersion (au), "1.4.2");
    EXPECT_EQ (bundleVersion (vst3), "1.4.2");
    EXPECT_EQ (hub->statusMessage, installflow::finished (korvel, false));
    // A hold is recorded only for an install that succeeded, so the item can still follow the
    // newest release.
    EXPECT_EQ (korvel.heldVersion, "");
    EXPECT_EQ (heldInFile ("Korvel"), "(none)");
    EXPECT_TRUE (logOf ("Korvel").contains ("Checksum failed"));

    // A version the site does not list is never queued.
    EXPECT_FALSE (hub->installEarlier (korvel, "1.0.0"));
    EXPECT_EQ (hub->statusMessage, "Korvel 1.0.0 isn't on the download site any more.");
}

TEST_F (EarlierEndToEnd, HoldFromTheMenuAndTheTrashTakesTheHold)
{
    // Put on disk before the hub starts, so the hub finds it installed and offers 2.0.0.
    bundles::make (locations::componentsFolder().getChildFile ("Halvern.component"), "1.9.0");
    startHub();
    auto& halvern = item ("Halvern");
    ASSERT_TRUE (halvern.offered());

    hub->moreMenuChosen (halvern, hubui::ItemMenu::hold);
    EXPECT_EQ (rowWords (halvern), "Held at 1.9.0 / Installed");
    EXPECT_FALSE (halvern.offered());
    EXPECT_EQ (heldInFile ("Halvern"), "1.9.0");

    // Reinstall takes the site's newest, which the user asked for: the hold goes with it.
    hub->moreMenuChosen (halvern, hubui::ItemMenu::reinstall);
    waitForJobs();
    EXPECT_EQ (halvern.installedVersion, "2.0.0");
    EXPECT_EQ (halvern.heldVersion, "");
    EXPECT_EQ (heldInFile ("Halvern"), "(none)");

    // Sets a hold again, since the reinstall removed the first one and moving to the trash would
    // otherwise have nothing to clear.
    hub->moreMenuChosen (halvern, hubui::ItemMenu::hold);
    EXPECT_EQ (heldInFile ("Halvern"), "2.0.0");
    hub->moveToTrash (halvern);
    // Moving to the trash takes effect before the call returns, so no waitForJobs is needed here.
    ASSERT_FALSE (halvern.installed);
    EXPECT_EQ (heldInFile ("Halvern"), "(none)");
    EXPECT_EQ (halvern.heldVersion, "");
}

TEST_F (EarlierEndToEnd, AVst3AloneGoesBackAloneAndAReleaseWithoutOneQueuesNothing)
{
    // Leaves only the VST3 installed; it has to happen before startHub, so the hub sees it that
    // way from the start.
    ASSERT_TRUE (au.deleteRecursively());
    startHub();
    auto& korvel = item ("Korvel");
    ASSERT_TRUE (korvel.installed);

    // 1.3.1 has no VST3, and the Audio Unit the user removed is not put back.
    EXPECT_FALSE (hub->installEarlier (korvel, "1.3.1"));
    // With nothing to install no job is queued, so the note is already the status message without
    // any waiting.
    EXPECT_FALSE (korvel.busy);
    EXPECT_EQ (hub->statusMessage, "Korvel 1.3.1 has no VST3; the VST3 stays at 1.4.2.");

    ASSERT_TRUE (hub->installEarlier (korvel, "1.4.0"));
    waitForJobs();
    EXPECT_FALSE (korvel.failed) << logOf ("Korvel");
    EXPECT_EQ (bundles::digest (vst3), publishedDigest (releases.getChildFile ("Korvel/1.4.0/Korvel.vst3")));
    // The 1.4.0 release does have an Audio Unit, but a format that isn't installed must not come
    // back.
    EXPECT_FALSE (au.exists());
    EXPECT_EQ (hub->statusMessage, "Korvel 1.4.0 installed. Restart Logic so it loads it.");
    EXPECT_EQ (korvel.heldVersion, "1.4.0");
}
