#pragma once

#include <juce_core/juce_core.h>

// A descriptor that becomes readable once a thread is asked to stop, and stays so: the thread
// can sleep in one poll on it beside the descriptors it waits for, and still see the stop at once.
class StopSignal final : private juce::Thread::Listener
{
public:
    explicit StopSignal (juce::Thread& thread);
    ~StopSignal() override;

    // The end to poll for reading; -1 when no pipe could be made (a poll then only sees its
    // time-out).
    int fd() const { return ends[0]; }

private:
    void exitSignalSent() override;

    juce::Thread& thread;
    int ends[2] = { -1, -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StopSignal)
};
