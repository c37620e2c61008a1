#pragma once

#include "logic/StopSignal.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <functional>

// The hub's one background worker: runs install scripts one at a time, in the order they were
// added, logging their output and reporting their progress markers and their end to the message
// thread. Its lock guards the queue and nothing else.
class BuildRunner final : private juce::Thread
{
public:
    struct Job
    {
        int index = -1;
        juce::String script;
        juce::String log;
    };

    BuildRunner();
    ~BuildRunner() override;

    // Both are called on the message thread.
    std::function<void (int index, int percent)> onProgress;
    std::function<void (int index, bool ok)> onFinished;

    // Any thread. Queues the job and wakes the runner, starting its thread the first time.
    void add (int index, const juce::String& script, const juce::String& log);

    // No job running and none waiting.
    bool isIdle() const;

    // How long the destructor waits for a running job to notice the stop request.
    static constexpr int stopTimeoutMs = 4000;

    // How long a job whose script has ended waits for the programs it started to finish.
    static constexpr int leftoverTimeoutMs = 10000;

    // A job the runner is stopped in ends with it, the script and all it started: they get
    // stopGraceMs after SIGTERM to clean up, then SIGKILL and up to stopKillWaitMs to go.
    static constexpr int stopGraceMs = 1500;
    static constexpr int stopKillWaitMs = 500;
    static_assert (stopGraceMs + stopKillWaitMs <= stopTimeoutMs / 2, "the stop must end well inside its wait");

private:
    void run() override;
    bool runJob (const Job& job);
    // Runs the command, logging its output; over once the script and everything that held its
    // output have gone.
    bool runScript (int index, const juce::File& logFile, const juce::String& command, bool& over);
    void postProgress (int index, int percent);
    void postFinished (int index, bool ok);

    juce::CriticalSection queueLock;
    std::deque<Job> jobs;
    bool running = false;
    bool started = false;

    // Wakes a wait on a job's output when the thread is asked to stop.
    StopSignal stopSignal{ *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (BuildRunner)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BuildRunner)
};

// The outcome of a finished script: only a shell that exited by itself with a non-zero status
// failed. A shell ended by a signal, or still running when the hub stopped, did not.
bool scriptSucceeded (bool exitedNormally, int exitStatus);

// The line a job's log holds when its shell could not be started, with the system's reason.
juce::String startFailure (const juce::String& why);
