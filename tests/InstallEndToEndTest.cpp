/*
 * Runs a hub against a freshly published site and compares the bundles it leaves on disk, by
 * digest, with the releases they came from. The fixture fills the releases folder, publishes and
 * serves it; a test then puts whatever should already be installed into the temporary home and
 * calls startHub() after that, so the hub finds it. Asking for an update just queues a job, so
 * results, logs and messages are read after waitForJobs(). Digests are compared besides versions
 * because a half-copied bundle can carry the right version.
 */
#include "logic/InstallFlow.h"
#include "support/PublishedSite.h"
#include "ui/ItemMenu.h"

#include <algorithm>
#include <atomic>
#include <thread>

// Installs through the whole chain: a site made by the publisher, served on 127.0.0.1, the
// generated scripts run by the runner with the real curl and the ditto layer, into a temporary
// home.
namespace
{
// Puts a backslash before each character with a meaning in an extended regular expression, so
// "install-Korvel.sh" becomes "install-Korvel\.sh". pkill -f takes a pattern, in which a bare dot
// would match any character.
juce::String regexEscaped (const juce::String& text)
{
    juce::String out;
    for (auto c : text)
    {
        if (juce::String (".^$*+?()[]{}|\\").containsChar (c))
            out << "\\";
        out << juce::String::charToString (c);
    }
    return out;
}
} // namespace

class InstallEndToEnd : public PublishedSiteTest
{
protected:
    // Korvel has two bundles under one item, Halvern has one, and Ledra is an app with a space in
    // its file name. publish() has to follow them, since it builds the site from this folder.
    void SetUp() override
    {
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.component"), "1.4.2", 400);
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3"), "1.4.2");
        bundles::make (releases.getChildFile ("Halvern/2.0.0/Halvern.component"), "2.0.0");
        bundles::make (releases.getChildFile ("Ledra/1.3.0/Orvo Ledra.app"), "1.3.0");
        publish();
        serve();
    }
};

TEST_F (InstallEndToEnd, InstallAMissingPlugin)
{
    startHub();
    auto& korvel = item ("Korvel");
    ASSERT_TRUE (korvel.updateAvailable());

    std::vector<int> progress;
    // This replaces the handler the hub set, so each report is passed on to buildProgress();
    // without that the item's own progress would stay still.
    hub->runner.onProgress = [&] (int index, int percent)
    {
        progress.push_back (percent);
        hub->buildProgress (index, percent);
    };

    hub->updateItem (korvel);
    EXPECT_TRUE (korvel.busy);
    waitForJobs();

    EXPECT_FALSE (korvel.failed) << logOf ("Korvel");
    EXPECT_EQ (korvel.installedVersion, "1.4.2");
    EXPECT_EQ (bundles::digest (locations::auBundle (korvel)),
               publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.component")));
    EXPECT_EQ (bundles::digest (locations::vst3Bundle (korvel)),
               publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3")));
    ASSERT_FALSE (progress.empty());
    EXPECT_EQ (progress.back(), 100);
    // With no other job waiting, "All done" takes the place of "Korvel updated.", so one install
    // gives exactly two messages.
    EXPECT_EQ (messages, juce::StringArray ("Updating Korvel...", installflow::allDone()));
    // The line end belongs to the check: without it, a log that says 1.4.20 would match too.
    EXPECT_TRUE (logOf ("Korvel").contains ("Installed Korvel 1.4.2\r\n"));

    // Nothing is left beside the installed bundles.
    EXPECT_EQ (locations::componentsFolder().getNumberOfChildFiles (
                   juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
               1);
    // New copies are built under names with a leading dot, such as .Korvel.component.orvo-new.*,
    // which the count above leaves out.
    EXPECT_EQ (locations::componentsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*"), 0);
}

TEST_F (InstallEndToEnd, UpdateTheApp)
{
    bundles::make (locations::applicationsFolder().getChildFile ("Orvo Ledra.app"), "1.2.0");
    startHub();
    auto& ledra = item ("Ledra");
    ASSERT_TRUE (ledra.installed);
    ASSERT_TRUE (ledra.updateAvailable());

    hub->updateItem (ledra);
    waitForJobs();

    EXPECT_FALSE (ledra.failed) << logOf ("Ledra");
    EXPECT_EQ (ledra.installedVersion, "1.3.0");
    EXPECT_EQ (bundles::digest (HubComponent::appFile (ledra)),
               publishedDigest (releases.getChildFile ("Ledra/1.3.0/Orvo Ledra.app")));
    EXPECT_EQ (messages, juce::StringArray ("Updating Orvo Ledra...", installflow::allDone()));
}

TEST_F (InstallEndToEnd, UpdateAllRunsEachJobAndReportsInOrder)
{
    bundles::make (locations::componentsFolder().getChildFile ("Halvern.component"), "1.9.0");
    startHub();

    hub->updateAll();
    waitForJobs();

    EXPECT_EQ (item ("Korvel").installedVersion, "1.4.2");
    EXPECT_EQ (item ("Halvern").installedVersion, "2.0.0");
    EXPECT_EQ (item ("Ledra").installedVersion, "1.3.0");
    // Korvel and Ledra are missing and Halvern is older; missing items count as updates too, hence
    // 3. Ledra is the last to finish, so it gets "All done" in place of a line of its own.
    EXPECT_EQ (messages,
               juce::StringArray ("Updating 3 plugins in the background...",
                                  "Korvel updated. Restart Logic to load it.",
                                  "Halvern updated. Restart Logic to load it.",
                                  installflow::allDone()));
}

TEST_F (InstallEndToEnd, FailuresLeaveTheInstalledBundleAsItWas)
{
    const auto installed = bundles::make (locations::componentsFolder().getChildFile ("Halvern.component"), "1.9.0");
    const auto before = bundles::digest (installed);
    startHub();
    auto& halvern = item ("Halvern");
    const auto archive = site.getChildFile ("Halvern/2.0.0/Halvern.component.zip");
    ASSERT_TRUE (archive.existsAsFile());

    struct Case
    {
        const char* name;
        std::function<void()> breakSite;
    };

    const Case cases[] = {
        { "404", [&] { archive.deleteFile(); } },
        { "archive without the bundle",
          [&]
          {
              auto other = work.getChildFile ("other/Other.component");
              bundles::make (other, "2.0.0");
              archive.deleteFile();
              runCommand ({ "ditto", "-c", "-k", "--keepParent", other.getFullPathName(), archive.getFullPathName() });
          } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Publishing again puts back the archive that the round before deleted or replaced, so
        // each case has just its own fault. It must come before breakSite(), which it would
        // otherwise undo.
        publish();
        c.breakSite();
        messages.clear();

        hub->updateItem (halvern);
        waitForJobs();

        EXPECT_TRUE (halvern.failed);
        EXPECT_EQ (hub->statusMessage, "Halvern didn't build. Use the ... menu to see what went wrong.");
        EXPECT_EQ (bundles::digest (installed), before);
        EXPECT_EQ (halvern.installedVersion, "1.9.0");
        EXPECT_EQ (locations::componentsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*"), 0);
    }
}

TEST_F (InstallEndToEnd, ReinstallFromTheMenuPutsBackAnUpToDatePluginThatWasDamaged)
{
    // Both bundles at the site's version, so nothing offers an update; one lost a file, the
    // other had one changed.
    const auto au = locations::componentsFolder().getChildFile ("Korvel.component");
    const auto vst3 = locations::vst3Folder().getChildFile ("Korvel.vst3");
    ASSERT_EQ (bundles::copy (releases.getChildFile ("Korvel/1.4.2/Korvel.component"), au), "");
    ASSERT_EQ (bundles::copy (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3"), vst3), "");
    // The version is read from Contents/Info.plist, which both kinds of damage leave alone, so the
    // hub still sees 1.4.2 and offers no update. The digests at the end are what show the repair.
    ASSERT_TRUE (au.getChildFile ("Contents/Resources/wave7.dat").deleteFile());
    ASSERT_TRUE (vst3.getChildFile ("Contents/Resources/presets.txt").replaceWithText ("damaged"));
    startHub();
    auto& korvel = item ("Korvel");
    ASSERT_FALSE (korvel.updateAvailable());

    const auto menu = hub->moreMenuFor (korvel);
    const auto entry = std::find_if (
        menu.entries.begin(), menu.entries.end(), [] (auto& e) { return e.id == hubui::ItemMenu::reinstall; });
    ASSERT_NE (entry, menu.entries.end());
    ASSERT_TRUE (entry->enabled);

    hub->moreMenuChosen (korvel, hubui::ItemMenu::reinstall);
    EXPECT_TRUE (korvel.busy);
    waitForJobs();

    EXPECT_FALSE (korvel.failed) << logOf ("Korvel");
    EXPECT_EQ (bundles::digest (au), publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.component")));
    EXPECT_EQ (bundles::digest (vst3), publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3")));
    EXPECT_EQ (messages, juce::StringArray ("Updating Korvel...", installflow::allDone()));
}

TEST_F (InstallEndToEnd, AVersionWrittenDifferentlyIsAFailure)
{
    // The site says 1.2, the bundle says 1.2.0: equal as numbers, but not what the site promised.
    releases.getChildFile ("Halvern").deleteRecursively();
    bundles::make (releases.getChildFile ("Halvern/1.2.0/Halvern.component"), "1.2.0");
    publish();
    const auto manifest = site.getChildFile ("manifest.json");
    // The quotes limit the replacement to the version value: "1.2.0" becomes "1.2", while a path
    // such as Halvern/1.2.0/Halvern.component.zip is left alone and the archive can still be
    // fetched. The edit has to be done before startHub(), which takes in the manifest.
    manifest.replaceWithText (manifest.loadFileAsString().replace ("\"1.2.0\"", "\"1.2\""), false, false, "\n");
    startHub();
    ASSERT_EQ (item ("Halvern").remoteVersion, "1.2");

    hub->updateItem (item ("Halvern"));
    waitForJobs();

    // The script checks the unpacked bundle's version as text too, and installs nothing.
    EXPECT_TRUE (item ("Halvern").failed);
    EXPECT_FALSE (item ("Halvern").installed);
    EXPECT_TRUE (logOf ("Halvern").contains ("Halvern.component in the archive is not version 1.2\r\n"))
        << logOf ("Halvern");
    EXPECT_EQ (hub->statusMessage, "Halvern didn't build. Use the ... menu to see what went wrong.");
}

TEST_F (InstallEndToEnd, AJobKilledDuringTheCopyLeavesOldOrNewNeverAMix)
{
    const auto installed =
        bundles::make (locations::componentsFolder().getChildFile ("Korvel.component"), "1.4.0", 400);
    const auto oldDigest = bundles::digest (installed);
    const auto newDigest = publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.component"));
    startHub();

    // Kill the script the moment its copy of the new bundle appears.
    const auto folder = locations::componentsFolder();
    // Only this test's own script: other tests may be installing Korvel at the same time.
    const auto script = locations::hubFolder().getChildFile ("install-Korvel.sh");
    // Ends the polling if the copy is never caught: it may come and go within one sleep, or the
    // job may fail before making it. Without this flag join() would wait for ever.
    std::atomic<bool> done{ false };
    std::thread killer (
        [&]
        {
            while (!done &&
                   folder.getNumberOfChildFiles (juce::File::findDirectories, ".Korvel.component.orvo-new.*") == 0)
                juce::Thread::sleep (1);
            // KILL can't be caught, so the script gets no chance to tidy up after itself.
            if (!done)
                runCommand ({ "pkill", "-KILL", "-f", regexEscaped (script.getFullPathName()) });
        });

    hub->updateItem (item ("Korvel"));
    waitForJobs();
    done = true;
    killer.join();

    const auto after = bundles::digest (installed);
    // The kill may land before or after the new bundle is switched into place, so either digest is
    // right; a mix of files would give a third one.
    EXPECT_TRUE (after == oldDigest || after == newDigest) << after;
    // A job that reports success must have left the new version. The reverse isn't required:
    // killed after the switch, a job has failed with the new bundle already there.
    EXPECT_TRUE (item ("Korvel").failed || after == newDigest);

    // The next install cleans up whatever the killed one left and succeeds.
    hub->updateItem (item ("Korvel"));
    waitForJobs();
    EXPECT_FALSE (item ("Korvel").failed) << logOf ("Korvel");
    EXPECT_EQ (bundles::digest (installed), newDigest);
    EXPECT_EQ (locations::componentsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*"), 0);
}
