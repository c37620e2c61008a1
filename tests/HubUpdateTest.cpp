#include "hub/HubUpdate.h"
#include "hub/Locations.h"
#include "support/HubTestUtils.h"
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
    };

    // Without a hash the script is the one hubs have always run.
    const Case cases[] = {
        { "hub-update.sh", {} },
        { "hub-update-sha256.sh", "5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto golden = juce::File (ORVO_TEST_SOURCE_DIR).getChildFile ("golden").getChildFile (c.file);
        const auto text = hubupdate::script ("com.velquor.orvohub", c.sha256);

        if (juce::SystemStats::getEnvironmentVariable ("ORVO_UPDATE_GOLDEN", {}) == "1")
            golden.replaceWithText (text, false, false, "\n");

        juce::MemoryBlock expected;
        ASSERT_TRUE (golden.loadFileAsData (expected));
        EXPECT_EQ (expected.toString(), text);
    }
}

TEST (HubUpdateScript, EveryWordOfTheLaunchIsQuoted)
{
    const juce::File script ("/home/sam/Library/Logs/Orvo Hub/hub-update.sh");
    const juce::File status ("/home/sam/Library/Logs/Orvo Hub/hub-update.status");
    const juce::File log ("/home/sam/Library/Logs/Orvo Hub/hub-update.log");
    const juce::File bundle ("/home/sam/Apps/It's Orvo Hub.app");

    EXPECT_EQ (hubupdate::launchCommand (script, status, "https://x/h.zip?a=1&b=$(id)", 1234, 4321, bundle, log),
               "nohup /bin/bash '/home/sam/Library/Logs/Orvo Hub/hub-update.sh' "
               "'/home/sam/Library/Logs/Orvo Hub/hub-update.status' 'https://x/h.zip?a=1&b=$(id)' '1234' '4321' "
               "'/home/sam/Apps/It'\\''s Orvo Hub.app' > '/home/sam/Library/Logs/Orvo Hub/hub-update.log' 2>&1 &");
}

TEST (HubUpdateStart, OutsideABundleOrWithAMalformedHashNothingIsLaunched)
{
    struct Row
    {
        const char* name;
        const char* sha256;
        juce::String message;
        juce::String log; // what the log the message names says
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
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        TempHome home;
        HubComponent hub;
        settle (hub);
        hub.mergeManifest (
            juce::String (R"({"items": {}, "hub": {"version": "9.0.0", "url": "hub/h.zip", "size": 10, )") +
                "\"sha256\": " + row.sha256 + "}}",
            "http://127.0.0.1:9");
        ASSERT_TRUE (hub.hubUpdateReady());

        hub.startHubUpdate();
        EXPECT_FALSE (hub.hubUpdating);
        EXPECT_TRUE (hub.hubUpdateFailed);
        EXPECT_EQ (hub.statusMessage, row.message);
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
        hub.hubRemoteVersion = row.version;
        EXPECT_EQ (hub.hubUpdateReady(), row.ready) << row.version;
    }
}
