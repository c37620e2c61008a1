/*
 * Checks the hub's install logic without a download site: the texts and the success rule as plain
 * functions, then how HubComponent handles queued and finished jobs. A fixture holds a hub in a
 * temporary home and merges a manifest from a string; tests write small bundles there and either
 * report a job's end by hand or put short scripts into the hub's runner. The version on disk is
 * looked at when a job ends, so a bundle has to be in place before finish() is called. A second
 * fixture builds on the first and spoils the folder that install scripts are written to.
 */
#include "logic/InstallFlow.h"
#include "logic/Locations.h"
#include "support/HubTestUtils.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace
{
// Makes the least a version can be read from, an Info.plist with one key, and overwrites an
// earlier one, which lets a test change the version on disk. Contents is created first because
// replaceWithText() makes no folders.
void installBundle (const juce::File& bundle, const juce::String& version)
{
    bundle.getChildFile ("Contents").createDirectory();
    bundle.getChildFile ("Contents/Info.plist")
        .replaceWithText ("<plist><dict><key>CFBundleShortVersionString</key><string>" + version +
                          "</string></dict></plist>");
}

// Gives the position by which the runner and the build callbacks name an item, or -1 for an
// unknown key. The fixture's item() casts the result without a check, so its keys must be among
// the hub's items.
int indexOf (const HubComponent& hub, const juce::String& key)
{
    for (size_t i = 0; i < hub.items.size(); ++i)
        if (hub.items[i].key == key)
            return static_cast<int> (i);
    return -1;
}
} // namespace

TEST (InstallFlowWords, Messages)
{
    HubItem plugin;
    plugin.title = "Korvel";
    plugin.kind = "plugin";
    HubItem app;
    app.title = "Orvo Ledra";
    app.kind = "app";

    EXPECT_EQ (installflow::updatingOne (plugin), "Updating Korvel...");
    EXPECT_EQ (installflow::updatingMany (0), "Everything is up to date.");
    EXPECT_EQ (installflow::updatingMany (1), "Updating 1 plugin in the background...");
    EXPECT_EQ (installflow::updatingMany (2), "Updating 2 plugins in the background...");
    EXPECT_EQ (installflow::finished (plugin, true), "Korvel updated. Restart Logic to load it.");
    EXPECT_EQ (installflow::finished (app, true), "Orvo Ledra updated. Open it from here or your Applications folder.");
    EXPECT_EQ (installflow::finished (app, false), "Orvo Ledra didn't build. Use the ... menu to see what went wrong.");
    EXPECT_EQ (installflow::allDone(), "All done. Restart Logic so it loads the new versions.");
    EXPECT_EQ (installflow::updatesReady (2), "2 update(s) ready.");
    EXPECT_EQ (installflow::updatesReady (0), "Everything is up to date.");
}

TEST (InstallFlowWords, SuccessNeedsTheSitesVersionOnDisk)
{
    struct Row
    {
        bool scriptOk;
        bool installed;
        const char* installedVersion;
        const char* remoteVersion;
        bool success;
    };

    // Success takes a good script result, an installed bundle and two versions equal as text. So
    // "1.2.0" against "1.2" fails, as does "1.4.2 " with its trailing space, while two empty
    // versions are equal and pass.
    const Row rows[] = {
        { true, true, "1.4.2", "1.4.2", true },   { false, true, "1.4.2", "1.4.2", false },
        { true, false, "", "1.4.2", false },      { true, true, "1.2.0", "1.2", false },
        { true, true, "1.4.1", "1.4.2", false },  { true, true, "", "", true },
        { true, true, "1.4.2 ", "1.4.2", false },
    };

    for (auto& row : rows)
    {
        HubItem item;
        item.installed = row.installed;
        item.installedVersion = row.installedVersion;
        item.remoteVersion = row.remoteVersion;
        EXPECT_EQ (installflow::succeeded (row.scriptOk, item), row.success)
            << row.installedVersion << " vs " << row.remoteVersion;
    }
}

class Finishing : public ::testing::Test
{
protected:
    // Declared before hub, so the temporary home is in place when the hub is constructed and
    // outlives it.
    TempHome home;
    HubComponent hub;

    void SetUp() override
    {
        settle (hub);
        // Each with an archive, its size and its hash, without which nothing is queued.
        const juce::String archive = R"("auSize": 10, "auSha256": ")" + juce::String::repeatedString ("a", 64) + "\"";
        // Korvel and Halvern share the same archive fields. For Ledra the replace turns auSize
        // into appSize and auSha256 into appSha256; the hash is all a's, holds no "au" and stays
        // whole.
        hub.mergeManifest (R"({"items": {
            "Korvel": {"version": "1.4.2", "au": "Korvel.zip", )" +
                               archive + R"(}, "Halvern": {"version": "1.2", "au": "Halvern.zip", )" + archive +
                               R"(}, "Ledra": {"version": "1.3.0", "app": "Ledra.zip", )" +
                               archive.replace ("au", "app") + "}}}",
                           "http://127.0.0.1:9");
    }

    HubItem& item (const char* key) { return hub.items[static_cast<size_t> (indexOf (hub, key))]; }

    // Does the runner's part: marks the item busy, as queueing does, then reports the end of a job
    // without running one. ok is the script's result alone; the hub still compares the bundle on
    // disk with the site's version and may call the item failed.
    void finish (const char* key, bool ok)
    {
        item (key).busy = true;
        hub.buildFinished (indexOf (hub, key), ok);
    }
};

TEST_F (Finishing, ASuccessWithNothingElseWaitingEndsAllDone)
{
    installBundle (locations::auBundle (item ("Korvel")), "1.4.2");
    // Halvern and Ledra are on the site but not installed. Neither is busy or failed, so they
    // don't hold back "All done".
    finish ("Korvel", true);
    EXPECT_FALSE (item ("Korvel").busy);
    EXPECT_FALSE (item ("Korvel").failed);
    EXPECT_EQ (hub.statusMessage, installflow::allDone());
}

TEST_F (Finishing, FailuresAndWhatTheyHoldBack)
{
    // Equal as numbers, written differently: the site's version is not what is on disk.
    installBundle (locations::auBundle (item ("Halvern")), "1.2.0");
    finish ("Halvern", true);
    EXPECT_TRUE (item ("Halvern").failed);
    EXPECT_FALSE (item ("Halvern").busy);
    EXPECT_EQ (hub.statusMessage, "Halvern didn't build. Use the ... menu to see what went wrong.");

    // Another item succeeds, but one is still failed: its own message, no "All done".
    installBundle (HubComponent::appFile (item ("Ledra")), "1.3.0");
    finish ("Ledra", true);
    EXPECT_EQ (hub.statusMessage, "Orvo Ledra updated. Open it from here or your Applications folder.");

    // The script said no even though the bundle is right.
    installBundle (locations::auBundle (item ("Korvel")), "1.4.2");
    finish ("Korvel", false);
    EXPECT_TRUE (item ("Korvel").failed);

    // Fixing both failures brings "All done" back on the last success.
    installBundle (locations::auBundle (item ("Halvern")), "1.2");
    finish ("Halvern", true);
    EXPECT_EQ (hub.statusMessage, "Halvern updated. Restart Logic to load it.");
    finish ("Korvel", true);
    EXPECT_EQ (hub.statusMessage, installflow::allDone());
}

TEST_F (Finishing, UpdateAllCountsWhatTheSiteHasNewer)
{
    installBundle (locations::auBundle (item ("Korvel")), "1.4.2"); // up to date
    installBundle (locations::auBundle (item ("Halvern")), "1.1");  // older
    // Both bundles were written after the hub last looked, and no job has ended since to make it
    // look again.
    hub.scan();                                                     // Ledra: on the site, not installed
    item ("Ledra").busy = true;                                     // busy items are skipped

    hub.updateAll();
    // Korvel is level at 1.4.2 and Ledra is busy, which leaves Halvern, 1.1 against 1.2. A missing
    // item counts as well, so without the busy flag Ledra would make it 2.
    EXPECT_EQ (hub.statusMessage, "Updating 1 plugin in the background...");
    EXPECT_TRUE (item ("Halvern").busy);
    EXPECT_FALSE (item ("Korvel").busy);
    EXPECT_TRUE (locations::hubFolder().getChildFile ("install-Halvern.sh").existsAsFile());
    EXPECT_FALSE (locations::hubFolder().getChildFile ("install-Korvel.sh").exists());

    // Asking again while it runs queues nothing new: the script runs once.
    const int halvern = indexOf (hub, "Halvern");
    int halvernEnds = 0;
    bool lastEnded = false;
    // Counts the ends of Halvern's job and notes the end of the job queued last, which carries
    // index -1. It replaces the hub's own handler, so each end is passed on to buildFinished(),
    // which clears busy.
    hub.runner.onFinished = [&] (int index, bool ok)
    {
        halvernEnds += index == halvern ? 1 : 0;
        lastEnded = lastEnded || index == -1;
        hub.buildFinished (index, ok);
    };

    hub.updateItem (item ("Halvern"));
    EXPECT_EQ (hub.statusMessage, "Updating Halvern...");
    ASSERT_TRUE (runUntil ([&] { return halvernEnds > 0; }));

    // A job queued now ends after any second run of Halvern's, which would have been queued first.
    const auto last = home.path().getChildFile ("last.sh");
    ASSERT_TRUE (last.replaceWithText ("exit 0\n"));
    hub.runner.add (-1, last.getFullPathName(), home.path().getChildFile ("last.log").getFullPathName());
    ASSERT_TRUE (runUntil ([&] { return lastEnded; }));
    EXPECT_EQ (halvernEnds, 1);
}

TEST_F (Finishing, ProgressReportsSetTheItemsProgress)
{
    const int korvel = indexOf (hub, "Korvel");
    const int count = static_cast<int> (hub.items.size());

    auto progressOfAll = [&]
    {
        std::vector<int> all;
        for (auto& i : hub.items)
            all.push_back (i.progress);
        return all;
    };

    // Stored as reported, lower or not; a report for no item changes none.
    const std::pair<int, int> reports[] = { { korvel, 45 }, { korvel, 20 }, { -1, 70 }, { count, 70 } };

    for (const auto& [index, percent] : reports)
    {
        SCOPED_TRACE (juce::String (index) + " " + juce::String (percent));
        auto expected = progressOfAll();

        // -1 and count lie just outside the list on either side, so nothing is expected to change
        // for them. Their 70 differs from the 45 and 20 reported before, so a stray write would
        // show.
        if (juce::isPositiveAndBelow (index, count))
            expected[static_cast<size_t> (index)] = percent;

        hub.buildProgress (index, percent);
        EXPECT_EQ (progressOfAll(), expected);
    }

    // A running script's marker reaches the item through the runner the hub set up. The script
    // waits for the marker to be seen, then ends.
    const auto script = home.path().getChildFile ("marker.sh");
    const auto seen = home.path().getChildFile ("seen");
    // The "\n" matters: replaceWithText() writes \r\n unless told otherwise, and the shell would
    // trip over the carriage returns in the loop. The wait is bounded at 400 x 0.05 = 20 seconds,
    // after which the script fails instead of holding up the runner.
    ASSERT_TRUE (script.replaceWithText ("echo '[ 37%]'\nfor i in $(seq 1 400); do [ -e '" + seen.getFullPathName() +
                                             "' ] && exit 0; sleep 0.05; done\nexit 1\n",
                                         false,
                                         false,
                                         "\n"));
    item ("Korvel").busy = true;
    hub.runner.add (korvel, script.getFullPathName(), HubComponent::logFor (item ("Korvel")).getFullPathName());

    // An EXPECT lets the test go on to create the file, so the script is released even if the
    // marker was missed.
    EXPECT_TRUE (runUntil ([&] { return item ("Korvel").progress == 37; }));
    ASSERT_TRUE (seen.create());
    EXPECT_TRUE (runUntil ([&] { return !item ("Korvel").busy; }));
}

// An item that cannot be queued is failed at once and the status line says why; nothing is
// queued, least of all a script an earlier install left behind.
class Queueing : public Finishing
{
protected:
    juce::File script = locations::hubFolder().getChildFile ("install-Korvel.sh");
    juce::File mounted;

    void TearDown() override { restore(); }

    // The hub's folder back to an empty, writable folder.
    void restore()
    {
        // The mount has to go first, since a folder can't be removed while a file system sits on
        // it. Write permission comes next, as an ordinary user can't delete the contents of a
        // read-only folder. The delete also takes away the plain file that one case puts in the
        // folder's place.
        if (mounted != juce::File())
            run ({ "umount", mounted.getFullPathName() });

        mounted = juce::File();
        locations::hubFolder().setReadOnly (false);
        locations::hubFolder().deleteRecursively();
        locations::hubFolder().createDirectory();
    }

    static juce::String run (const juce::StringArray& args)
    {
        juce::ChildProcess child;

        if (!child.start (args))
            return "could not start " + args[0];

        // Read before waiting: a child with a lot of output would stall on a full pipe and not
        // end.
        const auto output = child.readAllProcessOutput();
        child.waitForProcessToFinish (10000);
        return child.getExitCode() == 0 ? juce::String() : output;
    }

    // A small file system over the hub's folder, holding what it held; "" when it worked.
    juce::String mountOverHubFolder()
    {
        if (::geteuid() != 0)
            return "mounting needs root";

        const auto folder = locations::hubFolder();
        const auto saved = home.path().getChildFile ("saved");

        // The mount hides what lies beneath it, an earlier script included, so the contents are
        // kept aside and copied back on top.
        if (!folder.copyDirectoryTo (saved))
            return "could not copy the hub's folder";

        if (auto why = run ({ "mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", folder.getFullPathName() });
            why.isNotEmpty())
            return why;

        // Set between the mount and the copy back, so restore() unmounts only what was mounted,
        // and does so even when the copy fails.
        mounted = folder;
        return saved.copyDirectoryTo (folder) ? juce::String() : "could not copy back";
    }

    void expectRefused (const juce::String& message)
    {
        EXPECT_FALSE (item ("Korvel").busy);
        EXPECT_TRUE (item ("Korvel").failed);
        EXPECT_TRUE (hub.runner.isIdle());
        EXPECT_EQ (hub.statusMessage, message);
    }
};

TEST_F (Queueing, AMalformedChecksumIsRefusedBeforeAnyScript)
{
    hub.mergeManifest (R"({"items": {"Korvel": {"version": "1.4.2", "au": "Korvel.zip", "auSha256": "not-a-hash"},
                                     "Halvern": {"version": "1.2", "au": "Halvern.zip", "auSize": 10,
                                                 "auSha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}}})",
                       "http://127.0.0.1:9");

    hub.updateItem (item ("Korvel"));
    expectRefused ("Korvel wasn't installed: the download site's checksum for it isn't valid.");
    EXPECT_FALSE (script.exists());

    // Updating everything queues the rest; the refusal is what the status line keeps.
    item ("Korvel").failed = false;
    // failed was cleared just before, so its being set again comes from this call. Halvern's valid
    // entry goes through while Korvel's is refused.
    hub.updateAll();
    EXPECT_FALSE (item ("Korvel").busy);
    EXPECT_TRUE (item ("Korvel").failed);
    EXPECT_TRUE (item ("Halvern").busy);
    EXPECT_EQ (hub.statusMessage, "Korvel wasn't installed: the download site's checksum for it isn't valid.");
    EXPECT_FALSE (script.exists());

    // An upper-case digest is a digest.
    hub.mergeManifest (
        R"({"items": {"Korvel": {"version": "1.4.2", "au": "Korvel.zip", "auSize": 10,
                                 "auSha256": "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08"}}})",
        "http://127.0.0.1:9");
    hub.updateItem (item ("Korvel"));
    EXPECT_TRUE (item ("Korvel").busy);
    EXPECT_EQ (hub.statusMessage, "Updating Korvel...");
    // The digest goes into the script in lower case, whatever the manifest used: 9F86... is
    // written as 9f86...
    EXPECT_TRUE (
        script.loadFileAsString().contains ("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"));
}

TEST_F (Queueing, AScriptThatCannotBeWrittenIsNeverQueued)
{
    const juce::String stale = "#!/bin/bash\necho \"Installed Korvel 1.0.0\"\n";
    const juce::String notWritten = "Korvel wasn't installed: its install script couldn't be written.";

    struct Case
    {
        const char* name;
        std::function<juce::String()> spoil; // "" when the fault is in place
        bool staleKept;                      // a full disk takes the earlier script's bytes
    };

    const Case cases[] = {
        { "the hub's folder is a file",
          [&]
          {
              // A script can't be created below a plain file. An earlier script would be gone with
              // the folder, so there is none to keep.
              locations::hubFolder().deleteRecursively();
              return locations::hubFolder().replaceWithText ("a file") ? "" : "could not make the file";
          },
          false },
        { "the folder is read-only, an earlier script in it",
          [&]
          {
              script.replaceWithText (stale, false, false, "\n");

              // Clearing the write permission stops an ordinary user but not root, who gets a
              // read-only mount instead.
              if (::geteuid() != 0)
                  return locations::hubFolder().setReadOnly (true) ? juce::String() : "could not make it read-only";

              if (auto why = mountOverHubFolder(); why.isNotEmpty())
                  return why;

              return run ({ "mount", "-o", "remount,ro", mounted.getFullPathName() });
          },
          true },
        { "the disk is full, an earlier script on it",
          [&]
          {
              script.replaceWithText (stale, false, false, "\n");

              if (auto why = mountOverHubFolder(); why.isNotEmpty())
                  return why;

              const auto filler = locations::hubFolder().getChildFile ("filler");
              // dd is given no count and is meant to stop on a write error, so its result is
              // ignored. The 64k mount holds at most 16 blocks of 4096 bytes, and the free space
              // shows whether it filled.
              run ({ "dd", "if=/dev/zero", "of=" + filler.getFullPathName(), "bs=4096" }); // ends when full
              return locations::hubFolder().getBytesFreeOnVolume() == 0 ? juce::String() : "the disk did not fill";
          },
          false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restore();
        item ("Korvel").failed = false;

        // A fault that can't be set up here, for want of root or of a working mount, skips its
        // case and doesn't fail the test.
        if (const auto why = c.spoil(); why.isNotEmpty())
        {
            std::printf ("skipped \"%s\": %s\n", c.name, why.toRawUTF8());
            continue;
        }

        hub.updateItem (item ("Korvel"));
        expectRefused (notWritten);

        // Nothing ran the earlier script.
        if (c.staleKept)
        {
            EXPECT_EQ (script.loadFileAsString(), stale);
        }

        EXPECT_FALSE (locations::logFile ("Korvel").exists());
    }
}

// The space an install needs is told in millions of bytes, rounded up, so it is never less than
// the check asks for.
TEST (InstallFlowWords, SpaceIsToldInMegabytesRoundedUp)
{
    struct Row
    {
        juce::int64 bytes;
        const char* says;
    };

    // 67108864 / 1000000 is 67.1, told as 68, while the exact million stays at 1. The last row
    // doesn't fit in 32 bits, so the size must stay 64-bit all the way.
    const Row rows[] = {
        { 1000000, "Not enough free space to install Korvel: it needs 1 MB." },
        { 1000001, "Not enough free space to install Korvel: it needs 2 MB." },
        { 67108864, "Not enough free space to install Korvel: it needs 68 MB." },
        { 8657043456LL, "Not enough free space to install Korvel: it needs 8658 MB." },
    };

    for (auto& row : rows)
        EXPECT_EQ (installflow::notEnoughSpace ("Korvel", row.bytes), row.says);
}
