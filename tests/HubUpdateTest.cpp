#include "hub/HubUpdate.h"
#include "hub/Locations.h"
#include "hub/ReleaseVersion.h"
#include "hub/SignatureCheck.h"
#include "platform/Platform.h"
#include "platform/SignerRequirement.h"
#include "support/HubTestUtils.h"
#include "support/PublishedSite.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST (HubUpdateProgress, TheHighestMarkerOfTheLogTail)
{
    struct Row
    {
        const char* name;
        juce::String log;
        int before;
        int after;
    };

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
    log.replaceWithText ("[ 80%]\n" + juce::String::repeatedString ("x", 4096), false, false, "\n");
    EXPECT_EQ (hubupdate::logTail (log).length(), 4096);
    EXPECT_EQ (hubupdate::progressFromLog (hubupdate::logTail (log), 0), 0);

    log.replaceWithText ("[ 80%]\n" + juce::String::repeatedString ("x", 4080), false, false, "\n");
    EXPECT_EQ (hubupdate::progressFromLog (hubupdate::logTail (log), 0), 80);

    // A zero byte ends the text.
    juce::MemoryBlock withZero;
    withZero.append ("[ 20%]\0[ 90%]", 13);
    log.replaceWithData (withZero.getData(), withZero.getSize());
    EXPECT_EQ (hubupdate::progressFromLog (hubupdate::logTail (log), 0), 20);

    log.deleteFile();
    EXPECT_EQ (hubupdate::logTail (log), "");
}

TEST (HubUpdateScript, GoldenText)
{
    struct Case
    {
        const char* file;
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

        if (juce::SystemStats::getEnvironmentVariable ("ORVO_UPDATE_GOLDEN", {}) == "1")
            golden.replaceWithText (text, false, false, "\n");

        juce::MemoryBlock expected;
        ASSERT_TRUE (golden.loadFileAsData (expected));
        EXPECT_EQ (expected.toString(), text);
    }
}

TEST (HubUpdateScript, TheMacPinsTheMakersTeamAndWithoutOneNothingVerifies)
{
    struct Row
    {
        const char* name;
        juce::String team;
        juce::String requirement;
    };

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
        EXPECT_TRUE (script.contains ("\ncodesign --verify --deep --strict -R=\"" + row.requirement +
                                      "\" \"$T/x/Orvo Hub.app\" || { echo failed > \"$STATUS\"; exit 1; }\n"))
            << script;
    }

    // Linux names none: its stand-in refuses -R as an unknown option.
    EXPECT_EQ (platform::signerRequirement(), "");
}

TEST (HubUpdateScript, ARequirementReachesCodesignAsOneWordWhateverItHolds)
{
    const auto bin = juce::File::createTempFile ("orvo-requirement");
    ASSERT_TRUE (bin.createDirectory());
    const auto words = bin.getChildFile ("words");
    const auto codesign = bin.getChildFile ("codesign");
    ASSERT_TRUE (codesign.replaceWithText ("#!/bin/sh\nfor w in \"$@\"; do printf '%s\\n' \"$w\"; done > '" +
                                               words.getFullPathName() + "'\n",
                                           false,
                                           false,
                                           "\n"));
    ASSERT_TRUE (codesign.setExecutePermission (true));

    const juce::String requirement = "identifier \"a$(id)`id`\\b\" or $HOME";
    const auto script = bin.getChildFile ("check.sh");
    ASSERT_TRUE (script.replaceWithText ("PATH='" + bin.getFullPathName() + "':$PATH\n" +
                                             signatureCheck ("'/tmp/It'\\''s.app'", requirement) + "\n",
                                         false,
                                         false,
                                         "\n"));
    ASSERT_EQ (runCommand ({ "/bin/bash", script.getFullPathName() }), "");

    EXPECT_EQ (words.loadFileAsString(), "--verify\n--deep\n--strict\n-R=" + requirement + "\n/tmp/It's.app\n");
    bin.deleteRecursively();
}

TEST (HubUpdateScript, EveryWordOfTheLaunchIsQuoted)
{
    const juce::File script ("/home/sam/Library/Logs/Orvo Hub/hub-update.sh");
    const juce::File status ("/home/sam/Library/Logs/Orvo Hub/hub-update.status");
    const juce::File log ("/home/sam/Library/Logs/Orvo Hub/hub-update.log");
    const juce::File bundle ("/home/sam/Apps/It's Orvo Hub.app");

    EXPECT_EQ (hubupdate::launchCommand (
                   script, status, "https://x/h.zip?a=1&b=$(id)", 1234, 4321, bundle, "1.8.0';id;'", "1.7.0", log),
               "nohup /bin/bash '/home/sam/Library/Logs/Orvo Hub/hub-update.sh' "
               "'/home/sam/Library/Logs/Orvo Hub/hub-update.status' 'https://x/h.zip?a=1&b=$(id)' '1234' '4321' "
               "'/home/sam/Apps/It'\\''s Orvo Hub.app' '1.8.0'\\'';id;'\\''' '1.7.0' "
               "> '/home/sam/Library/Logs/Orvo Hub/hub-update.log' 2>&1 &");
}

TEST (HubUpdateStart, OutsideABundleNothingIsLaunchedAndTheLogSaysWhy)
{
    TempHome home;
    HubComponent hub;
    settle (hub);
    hub.mergeManifest (R"({"items": {}, "hub": {"version": "9.0.0", "url": "hub/h.zip", "size": 10}})",
                       "http://127.0.0.1:9");
    ASSERT_TRUE (hub.hubUpdateReady());

    // A test binary lives in no bundle: the script would be handed a guessed path to remove.
    hub.startHubUpdate();
    EXPECT_FALSE (hub.hubUpdating);
    EXPECT_TRUE (hub.hubUpdateFailed);
    EXPECT_EQ (hub.statusMessage, hubupdate::failureMessage());
    EXPECT_FALSE (locations::logFolder().getChildFile ("hub-update.sh").exists());
    EXPECT_FALSE (locations::logFolder().getChildFile ("hub-update.status").exists());

    // The message names the log, so the log is there and says it.
    const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    EXPECT_EQ (locations::logFolder().getChildFile ("hub-update.log").loadFileAsString(),
               "Update not started: this Orvo Hub runs from " + executable.getFullPathName() +
                   ", not from its own app bundle, so there is nothing it may replace.\n");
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
        hub.hubRemoteVersion = row.version;
        EXPECT_EQ (hub.hubUpdateReady(), row.ready) << row.version;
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
