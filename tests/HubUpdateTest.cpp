/*
 * Checks the hub's self-update piece by piece, without running the whole update script: reading
 * progress from the log, building and quoting the shell text, deciding whether an update may
 * start, and polling the status and log files. Most tests are tables of rows run through one loop,
 * with the row named in the failure trace. Tests with a hub create a temporary home first and
 * settle the hub before acting on it. The poll tests then write the script's files by hand and run
 * single ticks, so the order of settling, writing and ticking matters.
 */
#include "logic/HubUpdate.h"
#include "logic/Locations.h"
#include "logic/ReleaseVersion.h"
#include "logic/SignatureCheck.h"
#include "platform/Platform.h"
#include "platform/SignerRequirement.h"
#include "support/HubTestUtils.h"
#include "support/PublishedSite.h"
#include "support/TempHome.h"
#include "window/UpdatesMenu.h"

#include <gtest/gtest.h>

// The result is the larger of the earlier progress and the marker read from the log, with the
// marker capped at 100. Text that holds no usable marker therefore returns the earlier value
// unchanged.
TEST (HubUpdateProgress, TheHighestMarkerOfTheLogTail)
{
    struct Row
    {
        const char* name;
        juce::String log;
        // Progress already reached, which the result may not fall below.
        int before;
        int after;
    };

    // A marker is found from its closing "%]" back to the nearest "[" before it. In "[x [ 66%]"
    // that skips the first bracket and gives 66; in "%] [ 20%" the only close has nothing before
    // it, so 5 stays 5.
    const Row rows[] = {
        { "first marker", "[ 12%]\n", 0, 12 },
        { "last marker counts", "[ 12%]\n[ 40%]\n", 0, 40 },
        { "lower marker never lowers", "[ 30%]\n", 55, 55 },
        { "above 100 counts as 100", "[ 250%]\n", 10, 100 },
        { "no opening bracket", "30%]\n", 5, 5 },
        { "marker at the very start", "%] [ 20%", 5, 5 },
        { "not a number reads 0", "[ abc%]", 7, 7 },
        { "hundred", "[ 90%]\n[100%]\n", 0, 100 },
        { "empty log", "", 3, 3 },
        { "last bracket before the close", "[x [ 66%]", 0, 66 },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (hubupdate::progressFromLog (row.log, row.before), row.after);
    }
}

TEST (HubUpdateProgress, OnlyTheLast4096BytesAreRead)
{
    const auto log = juce::File::createTempFile ("orvo-hub-log");
    // The marker line takes 7 bytes and the filler 4096, so the tail starts exactly after the
    // marker and progress stays 0. The explicit "\n" matters: JUCE writes "\r\n" by default, which
    // would shift these counts.
    log.replaceWithText ("[ 80%]\n" + juce::String::repeatedString ("x", 4096), false, false, "\n");
    EXPECT_EQ (hubupdate::logTail (log).length(), 4096);
    EXPECT_EQ (hubupdate::progressFromLog (hubupdate::logTail (log), 0), 0);

    // 7 + 4080 = 4087 bytes fit within the 4096, so the marker is read this time.
    log.replaceWithText ("[ 80%]\n" + juce::String::repeatedString ("x", 4080), false, false, "\n");
    EXPECT_EQ (hubupdate::progressFromLog (hubupdate::logTail (log), 0), 80);

    // A zero byte ends the text.
    juce::MemoryBlock withZero;
    // The length is 6 + 1 + 6 = 13: two markers with the zero byte between them. It has to be
    // given, as a plain C string would end at that zero.
    withZero.append ("[ 20%]\0[ 90%]", 13);
    log.replaceWithData (withZero.getData(), withZero.getSize());
    EXPECT_EQ (hubupdate::progressFromLog (hubupdate::logTail (log), 0), 20);

    log.deleteFile();
    // A log that does not exist reads as empty text, so a poll before the first output needs no
    // special case.
    EXPECT_EQ (hubupdate::logTail (log), "");
}

// Holds the generated script to stored text, so any change in its wording shows up here, even one
// that would not alter what the script does.
TEST (HubUpdateScript, GoldenText)
{
    struct Case
    {
        const char* file;
        // Empty when the script is built without a hash; the golden file differs for that case.
        juce::String sha256;
        juce::String requirement;
    };

    // Linux's stand-in takes no requirement: it checks against the key the hub's bundle carries.
    // The Mac's text is the one a build with ORVO_SIGNING_TEAM_ID=ABCDE12345 writes.
    const Case cases[] = {
        { "hub-update.sh", {}, {} },
        { "hub-update-sha256.sh", "5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03", {} },
        { "hub-update-mac.sh",
          "5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03",
          platform::macSignerRequirement ("ABCDE12345") },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto golden = juce::File (ORVO_TEST_SOURCE_DIR).getChildFile ("golden").getChildFile (c.file);
        const auto text = hubupdate::script ("com.velquor.orvohub", c.sha256, c.requirement);

        // With this variable set to 1 the golden files are rewritten from the current output
        // before the comparison, which then passes by construction. The changed files have to be
        // read by eye before they are kept.
        if (juce::SystemStats::getEnvironmentVariable ("ORVO_UPDATE_GOLDEN", {}) == "1")
            golden.replaceWithText (text, false, false, "\n");

        juce::MemoryBlock expected;
        // A missing golden file ends the whole test here, so the cases after it are not run.
        ASSERT_TRUE (golden.loadFileAsData (expected));
        EXPECT_EQ (expected.toString(), text);
    }
}

// macSignerRequirement only builds text, so these rows run on every platform; the platform's own
// choice is checked separately under the #if below.
TEST (HubUpdateScript, TheMacPinsTheMakersTeamAndWithoutOneNothingVerifies)
{
    struct Row
    {
        const char* name;
        juce::String team;
        juce::String requirement;
    };

    // In codesign's requirement language "never" matches nothing, so a team that does not have the
    // expected form makes the check fail instead of loosening it. The third row would otherwise
    // close the quoted -R argument and add a second one.
    const Row rows[] = {
        { "the team built in", "ABCDE12345", "anchor apple generic and certificate leaf[subject.OU] = ABCDE12345" },
        { "no team", "", "never" },
        // The build refuses such settings; the requirement does not trust them either.
        { "a quote and another requirement", "ABC\" -R=\"always", "never" },
        { "a requirement joined on", "ABCDE12345 or always", "never" },
        { "lower case", "abcde12345", "never" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto script = hubupdate::script ("com.velquor.orvohub", {}, platform::macSignerRequirement (row.team));
        // The expected text begins and ends with a line break, so the check must stand as a line
        // of its own. It includes the failure branch: a bundle that does not verify writes
        // "failed" to the status file and stops the script.
        EXPECT_TRUE (script.contains ("\ncodesign --verify --deep --strict -R=\"" + row.requirement +
                                      "\" \"$T/x/Orvo Hub.app\" || { echo failed > \"$STATUS\"; exit 1; }\n"))
            << script;
    }

#if JUCE_MAC
    // The Mac's is codesign's text for the team built in: "never" without one.
    EXPECT_NE (platform::signerRequirement ("com.velquor.orvohub"), "");
#else
    // Linux names none: its stand-in refuses -R as an unknown option.
    EXPECT_EQ (platform::signerRequirement ("com.velquor.orvohub"), "");
#endif
}

TEST (HubUpdateScript, ARequirementReachesCodesignAsOneWordWhateverItHolds)
{
    // createTempFile only picks an unused name; the next line makes a folder of it.
    const auto bin = juce::File::createTempFile ("orvo-requirement");
    ASSERT_TRUE (bin.createDirectory());
    const auto words = bin.getChildFile ("words");
    const auto codesign = bin.getChildFile ("codesign");
    // A replacement codesign that writes each argument it receives on a line of its own. A
    // requirement split by the shell would show as extra lines, and one that was expanded as
    // changed text.
    ASSERT_TRUE (codesign.replaceWithText ("#!/bin/sh\nfor w in \"$@\"; do printf '%s\\n' \"$w\"; done > '" +
                                               words.getFullPathName() + "'\n",
                                           false,
                                           false,
                                           "\n"));
    ASSERT_TRUE (codesign.setExecutePermission (true));

    // Holds what a shell still acts on inside double quotes: a double quote, both forms of command
    // substitution, a backslash and a variable.
    const juce::String requirement = "identifier \"a$(id)`id`\\b\" or $HOME";
    const auto script = bin.getChildFile ("check.sh");
    // The folder goes to the front of PATH so that the replacement is found before a real
    // codesign. The path handed to signatureCheck is already quoted for the shell, unlike the
    // requirement, which is passed as plain text.
    ASSERT_TRUE (script.replaceWithText ("PATH='" + bin.getFullPathName() + "':$PATH\n" +
                                             signatureCheck ("'/tmp/It'\\''s.app'", requirement) + "\n",
                                         false,
                                         false,
                                         "\n"));
    ASSERT_EQ (runCommand ({ "/bin/bash", script.getFullPathName() }), "");

    // The requirement arrives unchanged in one line after "-R=", and the quoted path has become
    // /tmp/It's.app.
    EXPECT_EQ (words.loadFileAsString(), "--verify\n--deep\n--strict\n-R=" + requirement + "\n/tmp/It's.app\n");
    bin.deleteRecursively();
}

// launchCommand only builds text, so none of these paths has to exist.
TEST (HubUpdateScript, EveryWordOfTheLaunchIsQuoted)
{
    const juce::File script ("/home/sam/Library/Logs/Orvo Hub/hub-update.sh");
    const juce::File status ("/home/sam/Library/Logs/Orvo Hub/hub-update.status");
    const juce::File log ("/home/sam/Library/Logs/Orvo Hub/hub-update.log");
    const juce::File bundle ("/home/sam/Apps/It's Orvo Hub.app");
    const juce::File lock ("/home/sam/Library/Application Support/Velquor/Hub/hub-update.lock");

    // Inside single quotes the shell expands nothing, so "$(id)" and "&" stay plain text. A single
    // quote in a value becomes '\'' (close, escaped quote, reopen), which turns It's into
    // 'It'\''s'. The log is not an argument of the script but the target of the redirection, and
    // nohup with the final "&" lets the script outlive the hub.
    EXPECT_EQ (
        hubupdate::launchCommand (
            script, status, "https://x/h.zip?a=1&b=$(id)", 1234, 4321, bundle, "1.8.0';id;'", "1.7.0", log, lock),
        "nohup /bin/bash '/home/sam/Library/Logs/Orvo Hub/hub-update.sh' "
        "'/home/sam/Library/Logs/Orvo Hub/hub-update.status' 'https://x/h.zip?a=1&b=$(id)' '1234' '4321' "
        "'/home/sam/Apps/It'\\''s Orvo Hub.app' '1.8.0'\\'';id;'\\''' '1.7.0' "
        "'/home/sam/Library/Application Support/Velquor/Hub/hub-update.lock' "
        "> '/home/sam/Library/Logs/Orvo Hub/hub-update.log' 2>&1 &");
}

TEST (HubUpdateStart, OutsideABundleOrWithAMalformedHashNothingIsLaunched)
{
    struct Row
    {
        const char* name;
        // Written as JSON, with its own quotes, because it is pasted into the manifest as it
        // stands; nullptr leaves the key out altogether.
        const char* sha256; // nullptr: none
        juce::String message;
        // Empty also matches a log that was never written, since a missing file loads as empty
        // text.
        juce::String log; // what the log the message names says
        // Rows that leave this out get a usable size, so they are refused for the reason they
        // name.
        int size = 10;
    };

    // A test binary lives in no bundle: the script would be handed a guessed path to remove. A
    // hash that is no hash would leave the download unchecked.
    const Row rows[] = {
        { "outside a bundle",
          "\"5891B5B522D5DF086D0FF0B110FBD9D21BB4FC7163AF34D08286A2E846F6BE03\"",
          hubupdate::failureMessage(),
          "Update not started: this Orvo Hub runs from " +
              juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName() +
              ", not from its own app bundle, so there is nothing it may replace.\n" },
        { "a malformed hash", "\"5891b5b5\"", hubupdate::badHashMessage(), {} },
        { "no hash", nullptr, "The download site gives no size or checksum for the hub update.", {} },
        { "size 0",
          "\"5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03\"",
          "The download site gives no size or checksum for the hub update.",
          {},
          0 },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A new home for each row, so that no file left by one row can satisfy or break the checks
        // of the next.
        TempHome home;
        HubComponent hub;
        settle (hub);
        hub.mergeManifest (
            R"({"items": {}, "hub": {"version": "9.0.0", "url": "hub/h.zip", "size": )" + juce::String (row.size) +
                (row.sha256 != nullptr ? ", \"sha256\": " + juce::String (row.sha256) : juce::String()) + "}}",
            "http://127.0.0.1:9");
        // Readiness looks at the version alone: 9.0.0 counts as an update even with a bad hash or
        // size 0. Those are refused only when the update is started.
        ASSERT_TRUE (hub.hubUpdateReady());

        // The size and hash are checked before the bundle: this binary is in no bundle for any
        // row, yet only the first gets that message. That row also shows that a hash in capitals
        // is accepted.
        hub.startHubUpdate();
        EXPECT_FALSE (hub.hubUpdating);
        EXPECT_TRUE (hub.hubUpdateFailed);
        EXPECT_EQ (hub.statusMessage, row.message);
        // Neither script nor status file may be left, as a status file would later be read as the
        // outcome of an update.
        EXPECT_FALSE (locations::logFolder().getChildFile ("hub-update.sh").exists());
        EXPECT_FALSE (locations::logFolder().getChildFile ("hub-update.status").exists());
        EXPECT_EQ (locations::logFolder().getChildFile ("hub-update.log").loadFileAsString(), row.log);
    }
}

TEST (HubUpdateReady, OnlyANewerHubOnTheSite)
{
    TempHome home;
    HubComponent hub;
    settle (hub);

    struct Row
    {
        const char* version;
        bool ready;
    };

    const Row rows[] = { { "", false },        { "1.7.0", false }, { "1.6.9", false }, { "1.7", false },
                         { "1.7.0.1", false }, { "1.7.1", true },  { "1.10.0", true }, { "2", true } };

    for (auto& row : rows)
    {
        // Set directly, without a merge, so only the comparison is under test.
        hub.hubRemoteVersion = row.version;
        EXPECT_EQ (hub.hubUpdateReady(), row.ready) << row.version;
    }
}

// Both parts of the path count: a place under /var/folders, with or without /private in front, and
// a folder named exactly AppTranslocation. "AppTranslocationX" fails the second, a folder in a
// user's home the first.
TEST (HubTranslocation, OnlyACopyUnderTheSystemsTranslocationFolder)
{
    const struct
    {
        const char* path;
        bool translocated;
    } rows[] = {
        { "/private/var/folders/x7/4k9_q1vd0bn5f3r2_w8m7l4c0000gn/T/AppTranslocation/1D2C6A3E-7B3F-4E8D-9A51-"
          "0C8F2B6D4E10/d/Orvo Hub.app",
          true },
        { "/var/folders/x7/4k9_q1vd0bn5f3r2_w8m7l4c0000gn/T/AppTranslocation/1D2C/d/Orvo Hub.app", true },
        { "/Applications/Orvo Hub.app", false },
        { "/Users/korvel/Downloads/Orvo Hub.app", false },
        // The name alone, elsewhere, is a folder someone made.
        { "/Users/korvel/AppTranslocation/Orvo Hub.app", false },
        { "/private/var/folders/x7/4k9/T/AppTranslocationX/d/Orvo Hub.app", false },
        { "", false },
    };

    for (auto& row : rows)
        EXPECT_EQ (platform::translocatedPath (juce::File (row.path)), row.translocated) << row.path;

    // A test binary runs from no bundle, so from no translocated one.
    EXPECT_FALSE (platform::runningTranslocated());
}

// A translocated hub runs from a read-only copy that goes when it quits: it offers no update and
// says where to move it, at the start and whenever the site would have had it offer one.
TEST (HubTranslocation, OffersNoUpdateAndSaysWhereToMoveTheHub)
{
    TempHome home;
    // The argument makes the hub behave as translocated, which a test binary cannot be by itself.
    HubComponent hub (true);
    settle (hub);
    EXPECT_EQ (hub.statusMessage, hubupdate::translocatedMessage());

    // Size and hash are well formed here, so a refusal cannot come from them.
    const auto manifest = [&hub] (const char* version)
    {
        hub.mergeManifest (juce::String (R"({"items": {}, "hub": {"version": ")") + version +
                               R"(", "url": "hub/h.zip", "size": 10, "sha256": )"
                               R"("5891B5B522D5DF086D0FF0B110FBD9D21BB4FC7163AF34D08286A2E846F6BE03"}})",
                           "http://127.0.0.1:9");
    };
    const auto updateEntryEnabled = [&hub]
    {
        const auto menu = updatesmenu::build (&hub);

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == updatesmenu::updateHub)
                return it.getItem().isEnabled;

        // A menu without the entry reads as enabled, so the check that expects it disabled fails
        // instead of passing on a missing entry.
        return true;
    };

    // The message is set back before each merge; otherwise the one from the start would still be
    // there and prove nothing.
    hub.setStatusMessage ("Ready");
    manifest ("9.0.0");
    EXPECT_EQ (hub.statusMessage, hubupdate::translocatedMessage());
    EXPECT_FALSE (hub.hubUpdateReady());
    EXPECT_FALSE (updateEntryEnabled());

    // The same hub named again offers nothing new; a check for updates is answered with it.
    hub.setStatusMessage ("Ready");
    manifest ("9.0.0");
    EXPECT_EQ (hub.statusMessage, "Ready");
    // The check makes the next merge count as its answer, so the message appears although 9.0.0
    // has been named before. The test supplies that answer itself.
    hub.checkForUpdates();
    manifest ("9.0.0");
    EXPECT_EQ (hub.statusMessage, hubupdate::translocatedMessage());

    // Nothing newer: nothing to say.
    hub.setStatusMessage ("Ready");
    manifest ("1.7.0");
    EXPECT_EQ (hub.statusMessage, "Ready");

    // Whatever asks for the update, no script is written or started.
    manifest ("9.0.0");
    // Called directly, past the disabled menu entry, to show that startHubUpdate refuses by
    // itself.
    hub.startHubUpdate();
    EXPECT_FALSE (hub.hubUpdating);
    EXPECT_EQ (hub.statusMessage, hubupdate::translocatedMessage());
    EXPECT_FALSE (locations::logFolder().getChildFile ("hub-update.sh").exists());
    EXPECT_FALSE (locations::logFolder().getChildFile ("hub-update.status").exists());
}

// The poll of a running update, as the tick does it: the hub is settled first and the files are
// written afterwards, as the script writes them while the hub runs.
class HubUpdatePoll : public ::testing::Test
{
protected:
    // The order of these members matters: the home comes first, so that the hub and the two paths
    // below are set up while it is in place.
    TempHome home;
    HubComponent hub;
    juce::File status = locations::logFolder().getChildFile ("hub-update.status");
    juce::File log = locations::logFolder().getChildFile ("hub-update.log");

    void SetUp() override
    {
        // Settled before any file is written, because a hub that finds "failed" at its start
        // reports it then, and the flags would be set before the tick under test.
        settle (hub);
        ASSERT_TRUE (locations::logFolder().createDirectory());
    }

    // Files as the script leaves them; a null text is a file that is not there.
    void write (const char* statusText, const char* logText)
    {
        // Both files go first, so a null text really means no file and not the one from the row
        // before.
        status.deleteFile();
        log.deleteFile();

        if (statusText != nullptr)
        {
            // A failed ASSERT leaves only this helper; the calling test carries on with its next
            // line.
            ASSERT_TRUE (status.replaceWithText (statusText, false, false, "\n"));
        }

        if (logText != nullptr)
        {
            ASSERT_TRUE (log.replaceWithText (logText, false, false, "\n"));
        }
    }

    // As the hub is once it has launched the script.
    void updating()
    {
        // Also wipes the result of the row before, as the rows share one hub. Without the reset to
        // 0, the 100 left by a "done" row would hold, since progress never falls.
        hub.hubUpdating = true;
        hub.hubUpdateFailed = false;
        hub.hubProgress = 0;
        hub.setStatusMessage (hubupdate::startedMessage());
    }
};

TEST_F (HubUpdatePoll, WhatEachStatusDoesOnTheNextTick)
{
    struct Row
    {
        const char* name;
        const char* status;
        const char* log;
        bool updating;
        int progress;
        bool failed;
    };

    // Only "done" and "failed", after trimming, have an effect of their own; other text, an empty
    // file or none is treated as still running. "done" sets 100 whatever the log says and leaves
    // the update marked as running. "failed" ends it but still takes the last progress from the
    // log, 30 in that row.
    const Row rows[] = {
        { "running", "running\n", "[ 12%]\n[ 40%]\n", true, 40, false },
        { "running, the archive checked", "running\n", "[ 95%]\n[100%]\n", true, 100, false },
        { "done", "done\n", "[ 60%]\n", true, 100, false },
        { "done before any marker", "done\n", "", true, 100, false },
        { "failed", "failed\n", "[ 30%]\ncurl: (22) 404\n", false, 30, true },
        { "failed among white space", "  failed \n\n", nullptr, false, 0, true },
        { "a word the script never writes", "stalled\n", "[ 20%]\n", true, 20, false },
        { "being rewritten (empty)", "", "[ 20%]\n", true, 20, false },
        { "no status file", nullptr, "[ 20%]\n", true, 20, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        write (row.status, row.log);
        updating();
        ASSERT_TRUE (runOneTick (hub));

        EXPECT_EQ (hub.hubUpdating, row.updating);
        EXPECT_EQ (hub.hubProgress, row.progress);
        EXPECT_EQ (hub.hubUpdateFailed, row.failed);
        EXPECT_EQ (hub.statusMessage,
                   row.failed ? "Hub update failed. The log is in ~/Library/Logs/Orvo Hub/hub-update.log"
                              : hubupdate::startedMessage());
    }
}

TEST_F (HubUpdatePoll, ProgressOnlyRisesWhileTheDownloadGoesOn)
{
    // Called once, outside the loop, so that progress carries over from step to step: 10, then 47,
    // then still 47 after a marker of 5.
    updating();

    // A lower marker than the last never takes the bar back.
    const std::pair<const char*, int> steps[] = { { "[ 10%]\n", 10 }, { "[ 10%]\n[ 47%]\n", 47 }, { "[ 5%]\n", 47 } };

    for (const auto& [text, progress] : steps)
    {
        SCOPED_TRACE (text);
        write ("running\n", text);
        ASSERT_TRUE (runOneTick (hub));
        EXPECT_EQ (hub.hubProgress, progress);
        EXPECT_TRUE (hub.hubUpdating);
    }
}

TEST_F (HubUpdatePoll, AfterAFailureTheFilesAreNoLongerRead)
{
    write ("failed\n", "[ 30%]\n");
    updating();
    ASSERT_TRUE (runOneTick (hub));
    ASSERT_TRUE (hub.hubUpdateFailed);

    // Reported once: a user's later message stays, and what the files say now is not read.
    hub.setStatusMessage ("Korvel updated. Restart Logic to load it.");
    // These files would give 100 and no failure if they were read, so the unchanged 30 below shows
    // that the tick passed them by.
    write ("done\n", "[ 30%]\n[100%]\n");
    ASSERT_TRUE (runOneTick (hub));

    EXPECT_FALSE (hub.hubUpdating);
    EXPECT_TRUE (hub.hubUpdateFailed);
    EXPECT_EQ (hub.hubProgress, 30);
    EXPECT_EQ (hub.statusMessage, "Korvel updated. Restart Logic to load it.");
}

TEST_F (HubUpdatePoll, FilesLeftByAnEarlierUpdateMeanNothingWhileNoneRuns)
{
    const std::pair<const char*, const char*> leftovers[] = {
        { "failed\n", "[ 80%]\ncodesign: not signed\n" },
        { "done\n", "[ 95%]\n[100%]\n" },
        { "running\n", "[ 50%]\n" },
    };

    for (const auto& [statusText, logText] : leftovers)
    {
        SCOPED_TRACE (statusText);
        write (statusText, logText);
        // updating() is not called in this test, so the tick finds no update under way and leaves
        // both files unread.
        ASSERT_TRUE (runOneTick (hub));

        EXPECT_FALSE (hub.hubUpdating);
        EXPECT_FALSE (hub.hubUpdateFailed);
        EXPECT_EQ (hub.hubProgress, 0);
        EXPECT_EQ (hub.statusMessage, "Ready");
    }
}

TEST (HubUpdateVersion, OnlyTheNamedVersionAndOnlyNewerThanTheRunningHub)
{
    struct Row
    {
        const char* bundle;
        const char* named;
        const char* running;
        const char* fault; // "" when the release may replace the running hub
    };

    // The order of the checks decides which fault is reported. A bundle without a version is
    // refused first, even when the named one is empty too; next its text must equal the named
    // version; only then are the numbers compared with the running hub. So 1.6.0 named as 1.9.0
    // over 1.7.0 is reported as the wrong version, not as an old one.
    const Row rows[] = {
        { "1.8.0", "1.8.0", "1.7.0", "" },
        { "1.10.0", "1.10.0", "1.9.0", "" }, // numbers, not text: "1.10" > "1.9"
        { "2", "2", "1.7.0", "" },
        { "1.6.0", "1.6.0", "1.7.0", "version 1.6.0 is not newer than the running 1.7.0" },
        { "1.7.0", "1.7.0", "1.7.0", "version 1.7.0 is not newer than the running 1.7.0" },
        { "1.9.0", "1.9.0", "1.10.0", "version 1.9.0 is not newer than the running 1.10.0" },
        // As hubUpdateReady compares: a fourth number is no newer release.
        { "1.7.0.1", "1.7.0.1", "1.7.0", "version 1.7.0.1 is not newer than the running 1.7.0" },
        { "1.6.0", "1.9.0", "1.7.0", "the new bundle is version 1.6.0, not the 1.9.0 the site named" },
        { "1.8.1", "1.8.0", "1.7.0", "the new bundle is version 1.8.1, not the 1.8.0 the site named" },
        // The same numbers in another text are another version: the hub shows the text.
        { "1.8", "1.8.0", "1.7.0", "the new bundle is version 1.8, not the 1.8.0 the site named" },
        { "", "1.8.0", "1.7.0", "the new bundle states no version" },
        { "", "", "1.7.0", "the new bundle states no version" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.bundle) + " named " + row.named + " over " + row.running);
        EXPECT_EQ (releaseVersionFault (row.bundle, row.named, row.running), row.fault);
    }
}
