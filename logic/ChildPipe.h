#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

// A child process whose standard output and error share one pipe that is read without ever
// waiting: the caller decides how long to wait between reads, so a stop request is seen at once.
// The child leads a process group of its own, which holds whatever it starts, so all of it can
// be ended together.
class ChildPipe final
{
public:
    ChildPipe() = default;
    ~ChildPipe();

    // Starts the program (arguments[0], looked up on PATH) with the hub's environment. It gets the
    // hub's standard input, the pipe as output and error, and no other descriptor.
    bool start (const juce::StringArray& arguments);

    // Why the last start failed, as the system says it ("Resource temporarily unavailable").
    juce::String startError() const { return whyNotStarted; }

    // Whatever the pipe holds right now, up to maxBytes; 0 when it holds nothing.
    size_t readAvailable (void* buffer, size_t maxBytes);

    // Sleeps until the pipe has output or has just been closed, the other descriptor (-1: none)
    // is readable, or the time is up.
    void waitForOutput (int timeoutMs, int alsoWakeOn = -1) const;

    // True once a read found the pipe empty and closed by every process that could write to it:
    // the child and whatever it started that still had its output.
    bool outputClosed() const { return closed; }

    // True once the child has exited or was ended by a signal.
    bool hasEnded();

    // Valid once hasEnded(): whether it exited by itself, and with which status.
    bool exitedNormally() const { return normalExit; }
    int exitStatus() const { return status; }

    // Ends the child's group: SIGTERM, so a script can still clean up after itself, then, once the
    // child has gone and the pipe is closed or graceMs has passed, SIGKILL for whatever is left.
    // Output that arrives meanwhile is read and dropped. Waits at most about graceMs + killWaitMs.
    void endGroup (int graceMs, int killWaitMs);

private:
    pid_t pid = -1;
    int readFd = -1;
    bool ended = false;
    bool closed = false;
    bool normalExit = false;
    int status = 0;
    juce::String whyNotStarted;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChildPipe)
};
