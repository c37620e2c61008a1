#include "logic/BuildRunner.h"
#include "logic/ProgressMarkers.h"
#include "support/HubTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// What a job produced as the hub sees it: each report in order (a percentage, then "ok" or
// "failed"), and the log.
struct Outcome
{
    std::vector<std::string> reports;
    juce::String log;
};

// The direct way: the script runs to its end with its whole output collected, which is then
// taken in full 95-byte reads, as a reader that waits between reads takes it. Reports and log
// must not depend on how the output arrived.
Outcome direct (const juce::File& script)
{
    juce::ChildProcess child;
    const auto command = "cd \"" + script.getParentDirectory().getFullPathName() + "\" && TERM=dumb exec /bin/bash \"" +
                         script.getFullPathName() + "\" < /dev/null 2>&1";
    Outcome outcome;

    if (!child.start (juce::StringArray{ "/bin/bash", "-c", command }))
        return outcome;

    // Read to the end of the output, which is after whatever the script started has finished.
    std::string bytes;
    char chunk[4096];

    for (;;)
    {
        const auto got = child.readProcessOutput (chunk, sizeof (chunk));

        if (got <= 0)
            break;

        bytes.append (chunk, static_cast<size_t> (got));
    }

    child.waitForProcessToFinish (10000);

    ProgressMarkers markers;
    bool endedWithCr = false;
    char buffer[95 + 3];
    size_t carried = 0;

    for (size_t at = 0; at < bytes.size();)
    {
        const auto take = std::min<size_t> (95, bytes.size() - at);
        std::memcpy (buffer + carried, bytes.data() + at, take);
        at += take;

        const auto size = carried + take;
        const auto keep = incompleteUtf8Tail (buffer, size);
        const auto text = outputText (buffer, size - keep);
        std::memmove (buffer, buffer + size - keep, keep);
        carried = keep;

        outcome.log += withCrLf (text, endedWithCr);

        for (auto percent : markers.add (text))
            outcome.reports.push_back (std::to_string (percent));
    }

    outcome.reports.push_back (child.getExitCode() == 0 ? "ok" : "failed");
    return outcome;
}

struct ScriptRow
{
    const char* name;
    const char* body;
};

std::ostream& operator<< (std::ostream& os, const ScriptRow& row)
{
    return os << row.name;
}

class RunnerReads : public ::testing::TestWithParam<ScriptRow>
{
protected:
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder{ juce::File::createTempFile ("orvo-runner-reads") };
};

// The runner wakes on each piece of output as it comes; what it reports, in which order, and
// what it logs are what the direct way gives for the same output.
TEST_P (RunnerReads, ReportAndLogAsTheDirectWay)
{
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto script = folder.getChildFile ("job.sh");
    ASSERT_TRUE (script.replaceWithText (juce::String ("#!/bin/bash\n") + GetParam().body + "\n", false, false, "\n"));
    const auto log = folder.getChildFile ("logs/job.log");

    Outcome byRunner;
    {
        BuildRunner runner;
        bool finished = false;
        runner.onProgress = [&] (int, int percent) { byRunner.reports.push_back (std::to_string (percent)); };
        runner.onFinished = [&] (int, bool ok)
        {
            byRunner.reports.push_back (ok ? "ok" : "failed");
            finished = true;
        };
        runner.add (0, script.getFullPathName(), log.getFullPathName());
        ASSERT_TRUE (runUntil ([&] { return finished; }));
    }
    byRunner.log = log.loadFileAsString();

    const auto expected = direct (script);
    EXPECT_EQ (byRunner.reports, expected.reports);
    EXPECT_EQ (byRunner.log, expected.log);
    EXPECT_GE (expected.reports.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P (
    Runner,
    RunnerReads,
    ::testing::Values (
        ScriptRow{ "markersInOneBurst", "for i in $(seq 0 5 100); do echo \"[ $i%]\"; echo \"line $i\"; done" },
        ScriptRow{ "markerSplitAcrossWrites", "printf 'start [ 4'; sleep 0.1; printf '5%%] end\\n'; echo '[ 46%]'" },
        ScriptRow{ "markerWrittenByteByByte",
                   "for c in '[' ' ' '3' '3' '%' ']'; do printf '%s' \"$c\"; sleep 0.02; done; echo; echo '[ 34%]'" },
        ScriptRow{ "theSameMarkerAgainAndAgain", "for i in 1 2 3; do echo '[ 20%]'; sleep 0.05; done; echo '[ 21%]'" },
        ScriptRow{ "markersOutOfRangeAndWithoutDigits", "echo '[150%]'; echo '[-5%]'; echo '[x%]'; echo '[a [ 30%]'" },
        ScriptRow{ "longOutputThenAMarker",
                   "head -c 9000 /dev/zero | tr '\\0' 'x'; sleep 0.05; head -c 5000 /dev/zero | tr '\\0' 'y'; "
                   "echo '[ 70%]'" },
        ScriptRow{ "aCharacterCutAcrossWrites", "printf 'caf\\xc3'; sleep 0.1; printf '\\xa9 [ 5%%]\\n'" },
        ScriptRow{ "aLineEndCutAcrossWrites", "printf 'one\\r'; sleep 0.1; printf '\\ntwo\\n[ 8%%]\\r\\n'" },
        ScriptRow{ "outputNotUtf8", "printf 'caf\\xe9\\n[ 50%%]\\xf0'; printf '\\xff\\n'" },
        ScriptRow{ "outputAfterTheScriptEnds", "echo '[ 10%]'; ( sleep 0.2; echo '[ 90%]'; echo late ) &" },
        ScriptRow{ "quietThenAMarkerThenAFailure", "sleep 0.3; echo '[ 60%]'; exit 3" },
        ScriptRow{ "noOutput", "true" }),
    [] (const ::testing::TestParamInfo<ScriptRow>& row) { return std::string (row.param.name); });
} // namespace
