#include "logic/BuildRunner.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// How long a marker takes from a script's output to the hub's progress callback on the message
// thread. The script passes on, as it arrives, what the benchmark writes into a FIFO; each marker
// is written once the previous one has been seen. The message loop here looks for posted calls
// every millisecond, where the app's sleeps until one comes, so the figures are up to 1 ms high.
void BM_MarkerLatency (benchmark::State& state)
{
    const auto folder = juce::File::createTempFile ("orvo-marker-bench");
    folder.createDirectory();
    const auto fifo = folder.getChildFile ("markers");
    const auto script = folder.getChildFile ("relay.sh");

    if (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600) != 0 ||
        !script.replaceWithText ("#!/bin/bash\nexec cat markers\n", false, false, "\n"))
    {
        state.SkipWithError ("could not make the FIFO or the script");
        folder.deleteRecursively();
        return;
    }

    int seen = -1;
    Clock::time_point seenAt;
    bool finished = false;

    {
        BuildRunner runner;
        runner.onProgress = [&] (int, int percent)
        {
            seenAt = Clock::now();
            seen = percent;
        };
        runner.onFinished = [&] (int, bool) { finished = true; };
        runner.add (0, script.getFullPathName(), folder.getChildFile ("relay.log").getFullPathName());

        // Opening for writing waits for the script's cat to open the other end.
        const auto out = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY);
        std::vector<double> latencies;
        int percent = 0;

        const auto waitFor = [&] (auto condition)
        {
            const auto giveUp = Clock::now() + std::chrono::seconds (5);

            while (!condition() && Clock::now() < giveUp)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (0);

            return condition();
        };

        for (auto _ : state)
        {
            percent = percent % 100 + 1;
            const auto line = "[ " + std::to_string (percent) + "%]\n";
            const auto writtenAt = Clock::now();

            if (out < 0 || ::write (out, line.data(), line.size()) != static_cast<ssize_t> (line.size()) ||
                !waitFor ([&] { return seen == percent; }))
            {
                state.SkipWithError ("a marker did not arrive");
                break;
            }

            const auto latency = std::chrono::duration<double> (seenAt - writtenAt).count();
            latencies.push_back (latency);
            state.SetIterationTime (latency);
        }

        if (out >= 0)
            ::close (out);

        waitFor ([&] { return finished; });

        if (!latencies.empty())
        {
            std::sort (latencies.begin(), latencies.end());
            state.counters["median_ms"] = latencies[latencies.size() / 2] * 1000.0;
            state.counters["worst_ms"] = latencies.back() * 1000.0;
        }
    }

    folder.deleteRecursively();
}
} // namespace

BENCHMARK (BM_MarkerLatency)->UseManualTime()->Iterations (100)->Unit (benchmark::kMillisecond);
