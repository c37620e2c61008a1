#include "logic/BuildRunner.h"
#include "support/HubTestUtils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace
{
struct Report
{
    int index;
    int value; // a percentage, or 1 / 0 for ok / failed
    bool finished;
};

class Runner : public ::testing::Test
{
protected:
    juce::File folder{ juce::File::createTempFile ("orvo-runner") };
    BuildRunner runner;
    std::vector<Report> reports;

    void SetUp() override
    {
        folder.createDirectory();
        runner.onProgress = [this] (int index, int percent) { reports.push_back ({ index, percent, false }); };
        runner.onFinished = [this] (int index, bool ok) { reports.push_back ({ index, ok ? 1 : 0, true }); };
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File script (const juce::String& name, const juce::String& body)
    {
        auto file = folder.getChildFile ("jobs").getChildFile (name + ".sh");
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("#!/bin/bash\n" + body + "\n", false, false, "\n");
        return file;
    }

    juce::File log (const juce::String& name) const { return folder.getChildFile ("logs/" + name + ".log"); }

    void add (int index, const juce::String& name, const juce::String& body)
    {
        runner.add (index, script (name, body).getFullPathName(), log (name).getFullPathName());
    }

    int finishedCount() const
    {
        return static_cast<int> (std::count_if (reports.begin(), reports.end(), [] (auto& r) { return r.finished; }));
    }

    std::vector<int> progressOf (int index) const
    {
        std::vector<int> values;
        for (auto& r : reports)
            if (!r.finished && r.index == index)
                values.push_back (r.value);
        return values;
    }
};
} // namespace

TEST (ScriptOutcome, OnlyANonZeroExitFails)
{
    EXPECT_TRUE (scriptSucceeded (true, 0));
    EXPECT_FALSE (scriptSucceeded (true, 1));
    EXPECT_FALSE (scriptSucceeded (true, 3));
    EXPECT_TRUE (scriptSucceeded (false, 0)); // ended by a signal
}

TEST_F (Runner, ExitStatusesProgressAndTheLog)
{
    add (4, "good", "echo '[ 10%]'; echo '[ 10%]'; printf 'line one\\nline two\\r\\n'; echo '[100%]'");
    add (7, "bad", "echo '[ 5%]'; exit 3");
    add (8, "silent", "true");
    // A command line longer than the system takes (as a process it cannot have would be): the shell
    // never starts.
    const auto tooLong = folder.getChildFile (juce::String::repeatedString ("x", 3 * 1024 * 1024) + ".sh");
    runner.add (5, tooLong.getFullPathName(), log ("refused").getFullPathName());
    runner.add (9, folder.getChildFile ("gone/x.sh").getFullPathName(), log ("nofolder").getFullPathName());

    ASSERT_TRUE (runUntil ([&] { return finishedCount() == 5; }));

    std::vector<std::pair<int, int>> finished;
    for (auto& r : reports)
        if (r.finished)
            finished.emplace_back (r.index, r.value);

    // In the order added: 0 is ok, 3 fails, no marker is still ok, a shell that cannot start fails
    // and the next job runs, a missing folder fails.
    EXPECT_EQ (finished, (std::vector<std::pair<int, int>>{ { 4, 1 }, { 7, 0 }, { 8, 1 }, { 5, 0 }, { 9, 0 } }));
    EXPECT_EQ (progressOf (4), (std::vector<int>{ 10, 100 }));
    EXPECT_EQ (progressOf (7), std::vector<int>{ 5 });
    EXPECT_EQ (log ("good").loadFileAsString(), "[ 10%]\r\n[ 10%]\r\nline one\r\nline two\r\n[100%]\r\n");
    // The failure says why, so the item's log is never empty.
    EXPECT_EQ (log ("refused").loadFileAsString(), startFailure (std::strerror (E2BIG)) + "\r\n");
    EXPECT_TRUE (runner.isIdle());
}

TEST_F (Runner, AKilledScriptIsJudgedOnceWhatItStartedHasFinished)
{
    // The first script starts a program that outlives it, then dies by a signal; the second
    // exits with the status a shell gives a killed command.
    const auto mark = folder.getChildFile ("finished");
    add (6, "killed", "( sleep 0.5; echo done > '" + mark.getFullPathName() + "' ) & kill -KILL $$");
    add (7, "exit137", "exit 137");

    std::vector<bool> markAtFinish;
    runner.onFinished = [&] (int index, bool ok)
    {
        reports.push_back ({ index, ok ? 1 : 0, true });
        markAtFinish.push_back (mark.existsAsFile());
    };
    ASSERT_TRUE (runUntil ([&] { return finishedCount() == 2; }));

    // A signal is no verdict of its own (the disk decides); a status is.
    ASSERT_EQ (reports.size(), 2u);
    EXPECT_EQ (reports[0].index, 6);
    EXPECT_EQ (reports[0].value, 1);
    EXPECT_EQ (reports[1].value, 0);
    EXPECT_EQ (markAtFinish, (std::vector<bool>{ true, true }));
}

// The script's folder in /tmp goes with its job however the script ends: killed by a signal, its
// own clean-up never runs; a folder in it may not be writable.
TEST_F (Runner, TheJobsFolderGoesWithTheJob)
{
    const juce::String fill = "echo \"$ORVO_JOB_FOLDER\"; mkdir -p \"$ORVO_JOB_FOLDER/ro/in\"; touch "
                              "\"$ORVO_JOB_FOLDER/ro/in/f\"; ln -s / \"$ORVO_JOB_FOLDER/root\"; chmod a-w "
                              "\"$ORVO_JOB_FOLDER/ro\" \"$ORVO_JOB_FOLDER/ro/in\"";
    add (1, "exits", fill + "; exit 0");
    add (2, "killed", fill + "; kill -KILL $$");
    ASSERT_TRUE (runUntil ([&] { return finishedCount() == 2; }));

    for (const auto* name : { "exits", "killed" })
    {
        SCOPED_TRACE (name);
        const juce::File jobFolder (log (name).loadFileAsString().trim());
        EXPECT_TRUE (jobFolder.getFullPathName().startsWith ("/tmp/orvo.")) << jobFolder.getFullPathName();
        EXPECT_FALSE (jobFolder.exists());
    }

    // The link was removed as a link: what it named is untouched.
    EXPECT_TRUE (juce::File ("/bin").isDirectory());
}

TEST_F (Runner, JobsRunOneAfterTheOtherAndEachLogStartsEmpty)
{
    // The first job holds the runner until the test lets it go; the second waits its turn.
    const auto gate = folder.getChildFile ("gate");
    add (1,
         "first",
         "echo started; while [ ! -e '" + gate.getFullPathName() + "' ]; do sleep 0.05; done; echo first done");
    log ("second").getParentDirectory().createDirectory();
    log ("second").replaceWithText ("left over from last time\n", false, false, "\n");
    add (2, "second", "echo second");

    ASSERT_TRUE (runUntil ([&] { return log ("first").loadFileAsString().contains ("started"); }));
    EXPECT_FALSE (runner.isIdle());
    EXPECT_EQ (log ("second").loadFileAsString(), "left over from last time\n"); // not touched yet
    gate.create();

    ASSERT_TRUE (runUntil ([&] { return finishedCount() == 2; }));
    EXPECT_EQ (reports[0].index, 1);
    EXPECT_EQ (reports[1].index, 2);
    EXPECT_EQ (log ("second").loadFileAsString(), "second\r\n");
    EXPECT_TRUE (runner.isIdle());
}

TEST_F (Runner, ProgressArrivesWhileTheScriptStillRuns)
{
    // The script waits for the test to have seen its marker; a reader that held output back
    // until more arrived would leave it waiting until its time-out.
    const auto seen = folder.getChildFile ("seen");
    runner.onProgress = [this, seen] (int index, int percent)
    {
        reports.push_back ({ index, percent, false });
        seen.create();
    };
    add (3,
         "live",
         "echo '[ 12%]'; for i in $(seq 1 200); do [ -e '" + seen.getFullPathName() +
             "' ] && { echo saw it; exit 0; }; sleep 0.05; done; echo timed out; exit 1");

    ASSERT_TRUE (runUntil ([&] { return finishedCount() == 1; }));
    EXPECT_EQ (progressOf (3), std::vector<int>{ 12 });
    EXPECT_TRUE (reports.back().value == 1) << log ("live").loadFileAsString();
}

TEST_F (Runner, AMultiByteCharacterCutByAReadIsLoggedWhole)
{
    // 94 ASCII bytes put the two-byte "é" across the 95-byte read boundary.
    add (5,
         "accent",
         "printf '%s' \"$(printf 'a%.0s' $(seq 1 94))\"; printf '\\xc3'; sleep 0.3; printf '\\xa9 done\\n'");
    ASSERT_TRUE (runUntil ([&] { return finishedCount() == 1; }));
    EXPECT_EQ (log ("accent").loadFileAsString(),
               juce::String::repeatedString ("a", 94) + juce::String (juce::CharPointer_UTF8 ("\xc3\xa9 done\r\n")));
}

TEST_F (Runner, OutputThatIsNotUtf8IsLoggedAndStillReportsProgress)
{
    add (6, "latin", "printf 'caf\\xe9\\n[ 50%%]\\xf0'; printf '\\xff\\n'");
    ASSERT_TRUE (runUntil ([&] { return finishedCount() == 1; }));
    EXPECT_EQ (progressOf (6), std::vector<int>{ 50 });
    EXPECT_EQ (log ("latin").loadFileAsString(),
               juce::String (juce::CharPointer_UTF8 ("caf\xef\xbf\xbd\r\n[ 50%]\xef\xbf\xbd\xef\xbf\xbd\r\n")));
}

TEST (RunnerLifetime, AReportPostedAfterTheRunnerIsGoneDoesNothing)
{
    auto folder = juce::File::createTempFile ("orvo-runner-gone");
    folder.createDirectory();
    auto script = folder.getChildFile ("x.sh");
    script.replaceWithText ("#!/bin/bash\necho '[ 50%]'\n", false, false, "\n");
    int calls = 0;

    {
        BuildRunner runner;
        runner.onProgress = [&] (int, int) { ++calls; };
        runner.onFinished = [&] (int, bool) { ++calls; };
        runner.add (0, script.getFullPathName(), folder.getChildFile ("x.log").getFullPathName());
        // Wait without running the message loop, so both reports are posted but not delivered.
        for (int i = 0; i < 500 && !runner.isIdle(); ++i)
            juce::Thread::sleep (10);
        ASSERT_TRUE (runner.isIdle());
    }

    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_EQ (calls, 0);
    folder.deleteRecursively();
}
