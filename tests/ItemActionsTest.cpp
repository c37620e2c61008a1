/*
 * Drives the hub's item menu, its open action and the detail page's button on Linux and checks
 * what reaches the user. Each HubActions test gets its own temporary home, a fake opener that
 * records the paths it is given, and a hub. A test puts bundles, logs or scripts on disk, runs an
 * action, then checks the status message, the files and the recorded paths. Opening happens in
 * another process, so recorded paths have to be waited for, while status messages are checked
 * straight after the call.
 */
#include "logic/DrumWispScript.h"
#include "logic/Locations.h"
#include "support/FakeOpener.h"
#include "support/HubTestUtils.h"
#include "support/TempHome.h"
#include "ui/DetailPage.h"
#include "ui/ItemMenu.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <string>

// The item actions as the hub runs them on Linux, where revealing and opening go to xdg-open.
namespace
{
// "2 Show installed plugin -, ---, 3 Reinstall +": id, text, + enabled or - greyed out.
std::string describe (const hubui::ItemMenu& menu)
{
    juce::StringArray parts;

    for (auto& e : menu.entries)
        parts.add (e.id == 0 ? juce::String ("---") : juce::String (e.id) + " " + e.text + (e.enabled ? " +" : " -"));

    return parts.joinIntoString (", ").toStdString();
}

class HubActions : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse, so the home and the opener are in
    // place before the hub starts and outlast it.
    TempHome home;
    FakeOpener opener;
    HubComponent hub;

    void SetUp() override { settle (hub); }

    // The reference points into hub.items, and tests keep it across hub.scan(), so it relies on
    // the items staying where they are in memory. An unknown key is reported as a failure and
    // gives the first item, so the test can go on with a valid reference; the list must not be
    // empty.
    HubItem& withKey (const juce::String& key)
    {
        for (auto& i : hub.items)
            if (i.key == key)
                return i;

        ADD_FAILURE() << "no item " << key;
        return hub.items.front();
    }

    // Returns the paths recorded since the test began, not just the new ones, so count is a
    // running total. After ten seconds it gives up and returns what there is, and the caller's
    // comparison then shows what is missing.
    juce::StringArray openedAfter (int count)
    {
        runUntil ([&] { return opener.opened().size() >= count; }, 10000);
        return opener.opened();
    }

    static juce::String builtInScript()
    {
        return juce::String::fromUTF8 (BinaryData::DrumWisp_js, BinaryData::DrumWisp_jsSize);
    }
};

TEST_F (HubActions, MenuLooksAtTheDiskForTheLogAndTheNotes)
{
    auto& korvel = withKey ("Korvel");
    // Nothing is installed in the fresh home. Of all the entries, just 5 and 6 change in this
    // test, and the menu is asked for again after each change on disk.
    EXPECT_EQ (describe (hub.moreMenuFor (korvel)),
               "2 Show installed plugin -, ---, 3 Reinstall -, 5 Show last install log -, ---, "
               "10 Install Earlier Version -, ---, 6 Patch notes -, ---, 7 Move to Trash -");

    // create() makes an empty file and any missing parent folders, so being there is enough to
    // enable the entry, whatever the file holds.
    ASSERT_TRUE (HubComponent::logFor (korvel).create());
    ASSERT_TRUE (HubComponent::notesFile (korvel).create());
    EXPECT_EQ (describe (hub.moreMenuFor (korvel)),
               "2 Show installed plugin -, ---, 3 Reinstall -, 5 Show last install log +, ---, "
               "10 Install Earlier Version -, ---, 6 Patch notes +, ---, 7 Move to Trash -");

    // A folder where the log should be is no log.
    ASSERT_TRUE (HubComponent::logFor (korvel).deleteFile());
    ASSERT_TRUE (HubComponent::logFor (korvel).createDirectory());
    EXPECT_EQ (describe (hub.moreMenuFor (korvel)),
               "2 Show installed plugin -, ---, 3 Reinstall -, 5 Show last install log -, ---, "
               "10 Install Earlier Version -, ---, 6 Patch notes +, ---, 7 Move to Trash -");
}

TEST_F (HubActions, ShowEntriesRevealTheBundleOrOpenTheLog)
{
    auto& korvel = withKey ("Korvel");
    auto& ledra = withKey ("Ledra");
    ASSERT_TRUE (locations::auBundle (korvel).createDirectory());
    ASSERT_TRUE (HubComponent::appFile (ledra).createDirectory());
    ASSERT_TRUE (HubComponent::logFor (korvel).create());

    hub.moreMenuChosen (korvel, hubui::ItemMenu::showInstalled);
    // Waits for each opening before the next is chosen, since separate processes could otherwise
    // record their paths in a different order.
    openedAfter (1);
    hub.moreMenuChosen (ledra, hubui::ItemMenu::showInstalled);
    openedAfter (2);
    hub.moreMenuChosen (korvel, hubui::ItemMenu::showLog);

    // Showing a bundle opens the folder that holds it, while showing the log opens the file
    // itself.
    EXPECT_EQ (openedAfter (3),
               juce::StringArray (locations::componentsFolder().getFullPathName(),
                                  locations::applicationsFolder().getFullPathName(),
                                  HubComponent::logFor (korvel).getFullPathName()));
    EXPECT_EQ (hub.statusMessage, "Ready");
}

// The menu was built while the log was there; what happens when it is chosen is said.
TEST_F (HubActions, ALogThatCannotBeOpenedIsSaidSo)
{
    auto& korvel = withKey ("Korvel");
    const auto log = HubComponent::logFor (korvel);
    // As the whole PATH, a folder without programs leaves no xdg-open to be found.
    const auto emptyFolder = home.path().getChildFile ("no-tools");
    ASSERT_TRUE (emptyFolder.createDirectory());
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");

    struct Row
    {
        const char* name;
        bool logThere;
        bool opener;
    };

    const Row rows[] = {
        { "the log gone since the menu was built", false, true },
        { "no opener for it", true, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Resets the message, so the one from the previous row can't satisfy the check.
        hub.setStatusMessage ("Ready");
        // deleteFile also returns true when there is nothing to delete, as in the first row, where
        // no log has been made yet.
        ASSERT_TRUE (row.logThere ? log.create().wasOk() : log.deleteFile());
        ::setenv ("PATH", (row.opener ? path : emptyFolder.getFullPathName()).toRawUTF8(), 1);
        // PATH belongs to the whole process, so it is changed for this one call and put back at
        // once.
        hub.moreMenuChosen (korvel, hubui::ItemMenu::showLog);
        ::setenv ("PATH", path.toRawUTF8(), 1);

        EXPECT_EQ (hub.statusMessage, "Couldn't open the log: " + log.getFullPathName());
    }

    // An opening would be recorded with some delay, so one started by mistake gets time to show
    // up.
    juce::Thread::sleep (200);
    EXPECT_EQ (opener.opened(), juce::StringArray());
}

TEST_F (HubActions, PatchNotesOpensTheDetailPageAndADismissedMenuDoesNothing)
{
    auto& halvern = withKey ("Halvern");

    // 0 is the result a JUCE menu gives when it is closed without a choice.
    hub.moreMenuChosen (halvern, 0);
    EXPECT_EQ (hub.detailPage, nullptr);
    EXPECT_EQ (hub.statusMessage, "Ready");

    hub.moreMenuChosen (halvern, hubui::ItemMenu::patchNotes);
    ASSERT_NE (hub.detailPage, nullptr);
    EXPECT_EQ (hub.items[static_cast<size_t> (hub.detailIndex)].key, "Halvern");

    // The condition is never true, so the full 300 ms pass and a late opening would still be seen.
    runUntil ([] { return false; }, 300);
    EXPECT_TRUE (opener.opened().isEmpty());
}

TEST_F (HubActions, ShowScriptFileWritesTheFileOnlyWhenItIsMissing)
{
    auto& script = withKey ("DrumWisp");
    const auto saved = drumwisp::savedFile();
    ASSERT_FALSE (saved.exists());

    hub.moreMenuChosen (script, hubui::ItemMenu::showScriptFile);
    EXPECT_EQ (saved.loadFileAsString(), builtInScript());
    EXPECT_EQ (openedAfter (1), juce::StringArray (saved.getParentDirectory().getFullPathName()));

    // Stands for a user's changes: choosing the entry again must keep them and still open the
    // folder, which makes two openings in all.
    ASSERT_TRUE (saved.replaceWithText ("// my edits"));
    hub.moreMenuChosen (script, hubui::ItemMenu::showScriptFile);
    EXPECT_EQ (saved.loadFileAsString(), "// my edits");
    EXPECT_EQ (openedAfter (2).size(), 2);
}

TEST_F (HubActions, SavingTheScriptAlwaysRewritesIt)
{
    const auto saved = drumwisp::savedFile();
    // Nothing has saved the script in this home yet, so its folder has to be made first.
    ASSERT_TRUE (saved.getParentDirectory().createDirectory());
    ASSERT_TRUE (saved.replaceWithText ("// my edits"));

    ASSERT_TRUE (drumwisp::save());
    EXPECT_EQ (saved.loadFileAsString(), builtInScript());
    // Two empty strings would pass the comparison above, so this makes sure the built-in script
    // has content.
    EXPECT_TRUE (builtInScript().contains ("HandleMIDI"));
    EXPECT_EQ (drumwisp::text(), builtInScript());

    // Nothing left beside it from the temporary file.
    EXPECT_EQ (saved.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (HubActions, OpenOnAPluginOnlySaysWhereToFindIt)
{
    // Korvel is not installed here, and the message is the same as for an installed one. The app,
    // in contrast, is told to be installed first.
    hub.openItem (withKey ("Korvel"));

    EXPECT_EQ (hub.statusMessage, "Open Logic and load Korvel from Audio Units > Velquor.");
    runUntil ([] { return false; }, 300);
    EXPECT_TRUE (opener.opened().isEmpty());
}

// A plugin whose VST3 is its only format: found where it is and loaded from a DAW's VST3 list.
TEST_F (HubActions, AVst3AloneIsShownAndOpenedAsTheVst3)
{
    auto& halvern = withKey ("Halvern");
    ASSERT_TRUE (locations::vst3Bundle (halvern).createDirectory());
    // Scans again so that the hub takes in the bundle just made before it is asked to show or open
    // it.
    hub.scan();

    hub.moreMenuChosen (halvern, hubui::ItemMenu::showInstalled);
    EXPECT_EQ (openedAfter (1), juce::StringArray (locations::vst3Folder().getFullPathName()));

    hub.openItem (halvern);
    EXPECT_EQ (hub.statusMessage, "Open your DAW and load Halvern from its VST3 plugins.");

    // With its Audio Unit back, the Audio Unit is the one shown and Logic the place to open it.
    ASSERT_TRUE (locations::auBundle (halvern).createDirectory());
    hub.scan();
    hub.moreMenuChosen (halvern, hubui::ItemMenu::showInstalled);
    // The list still holds the VST3 folder from before, so the second opening is at index 1. If it
    // never came, StringArray gives an empty string there and the comparison fails without a
    // crash.
    EXPECT_EQ (openedAfter (2)[1], locations::componentsFolder().getFullPathName());
    hub.openItem (halvern);
    EXPECT_EQ (hub.statusMessage, "Open Logic and load Halvern from Audio Units > Velquor.");
}

TEST_F (HubActions, OpenOnTheAppLaunchesItsBundleWhenThere)
{
    auto& ledra = withKey ("Ledra");
    hub.openItem (ledra);
    EXPECT_EQ (hub.statusMessage, "Orvo Ledra isn't installed yet. Hit Install first.");

    const auto bundle = HubComponent::appFile (ledra);
    // The bundle's program is a shell script that creates this file, which proves that it was
    // really run and not just announced.
    const auto marker = home.path().getChildFile ("ledra-ran");
    ASSERT_TRUE (bundle.getChildFile ("Contents/MacOS").createDirectory());
    // CFBundleExecutable names the file in Contents/MacOS to run, so it has to match the Ledra
    // written below.
    ASSERT_TRUE (bundle.getChildFile ("Contents/Info.plist")
                     .replaceWithText ("<plist version=\"1.0\"><dict><key>CFBundleExecutable</key>"
                                       "<string>Ledra</string></dict></plist>"));
    const auto exe = bundle.getChildFile ("Contents/MacOS/Ledra");
    ASSERT_TRUE (exe.replaceWithText ("#!/bin/sh\ntouch '" + marker.getFullPathName() + "'\n", false, false, "\n"));
    // A newly written text file is not executable, and the launch would fail without this.
    ASSERT_TRUE (exe.setExecutePermission (true));

    hub.openItem (ledra);
    EXPECT_EQ (hub.statusMessage, "Opening Orvo Ledra...");
    // The message appears at once, but the program starts on its own, so its marker is waited for.
    EXPECT_TRUE (runUntil ([&] { return marker.existsAsFile(); }, 10000));
}

TEST_F (HubActions, DetailPageOpenButtonOpensTheItemShown)
{
    // Korvel is the first item, hence index 0. The page and its button exist once openDetail has
    // run, so it has to come first.
    hub.openDetail (0);
    // Calls the button's handler directly, which needs no window or mouse events.
    hub.detailPage->content->openButton.onClick();
    EXPECT_EQ (hub.statusMessage, "Open Logic and load Korvel from Audio Units > Velquor.");
}
} // namespace
