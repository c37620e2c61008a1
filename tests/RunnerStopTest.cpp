#include "logic/BuildRunner.h"
#include "logic/HubUpdate.h"
#include "support/HubTestUtils.h"
#include "support/OwnTmp.h"
#include "support/Processes.h"

#include <gtest/gtest.h>

// The runner stopped in the middle of a job, as the hub's quit stops it: the script and every
// program it started end with it, whatever they were doing; what the hub started otherwise (the
// self-update, which has to outlive the hub) is left alone.
namespace
{
struct Stop
{
    const char* name;
    // The script; it writes its process id to @pids@ once its programs run. Its exit trap, where
    // it has one, writes @clean@.
    const char* body;
    bool scriptEndsFirst; // the script has exited, a program it started still holds its output
    bool cleansUp;        // the script got to run its exit trap
};

const Stop stops[] = {
    { "a download it waits for", "trap 'echo > @clean@' EXIT; sleep 600 & echo $$ > @pids@; wait", false, true },
    { "a program that ignores SIGTERM",
      "trap 'echo > @clean@' EXIT; ( trap '' TERM; exec sleep 600 ) & echo $$ > @pids@; wait",
      false,
      true },
    { "programs left running by a script that has ended",
      "( ( sleep 600 ) & sleep 600 ) & echo $$ > @pids@; exit 0",
      true,
      false },
};

// Waits for a process id written to the file.
int pidFrom (const juce::File& file)
{
    runUntil ([&] { return file.loadFileAsString().trim().getIntValue() > 0; });
    return file.loadFileAsString().trim().getIntValue();
}

int sleepsIn (int pgid)
{
    int n = 0;

    for (auto pid : procs::runningInGroup (pgid))
        n += procs::arguments (pid)[0] == "sleep" ? 1 : 0;

    return n;
}
} // namespace

TEST (RunnerStop, EndsTheJobWithEverythingItStarted)
{
    OwnTmp ownTmp;
    procs::Subreaper subreaper;
    const auto folder = juce::File::createTempFile ("orvo-runner-stop");

    for (auto& stop : stops)
    {
        SCOPED_TRACE (stop.name);
        folder.deleteRecursively();
        folder.getChildFile ("jobs").createDirectory();
        const auto pids = folder.getChildFile ("pids");
        const auto clean = folder.getChildFile ("clean");
        const auto script = folder.getChildFile ("jobs/install-Korvel.sh");
        script.replaceWithText ("#!/bin/bash\n" +
                                    juce::String (stop.body)
                                        .replace ("@pids@", pids.getFullPathName().quoted ('\''))
                                        .replace ("@clean@", clean.getFullPathName().quoted ('\'')) +
                                    "\n",
                                false,
                                false,
                                "\n");

        // The self-update, started the way the hub starts it, runs alongside.
        const auto bystanderPid = folder.getChildFile ("bystander");
        ASSERT_TRUE (hubupdate::launch ("nohup sleep 600 > /dev/null 2>&1 & echo $! > " +
                                        bystanderPid.getFullPathName().quoted ('\'')));
        const auto bystander = pidFrom (bystanderPid);
        ASSERT_GT (bystander, 0);

        auto runner = std::make_unique<BuildRunner>();
        runner->add (0, script.getFullPathName(), folder.getChildFile ("logs/Korvel.log").getFullPathName());
        const auto job = pidFrom (pids);
        ASSERT_GT (job, 0);

        // The job leads a group of its own, apart from the hub's.
        EXPECT_EQ (procs::group (job), job);
        EXPECT_NE (procs::group (job), procs::group (static_cast<int> (::getpid())));

        ASSERT_TRUE (runUntil ([&] { return sleepsIn (job) == (stop.scriptEndsFirst ? 2 : 1); }));

        // There the runner is waiting for what still holds the output.
        if (stop.scriptEndsFirst)
        {
            ASSERT_TRUE (runUntil ([&] { return procs::ended (job); }));
        }

        runner.reset();

        const bool allEnded = runUntil ([&] { return procs::runningInGroup (job).empty(); }, 10000);
        EXPECT_TRUE (allEnded) << procs::runningInGroup (job).size() << " still running";
        EXPECT_EQ (clean.existsAsFile(), stop.cleansUp);
        EXPECT_FALSE (procs::ended (bystander));

        ::kill (bystander, SIGKILL);
        procs::waitForEnd ({ bystander });
        procs::reapStrays();
    }

    folder.deleteRecursively();
}
