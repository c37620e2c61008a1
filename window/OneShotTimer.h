#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <utility>

// Calls a function once, a delay after it was asked, on the message thread. Asking again before
// then replaces the call and starts the delay anew; the call goes with the timer, so none outlives
// its owner or waits, allocated, in the framework after it is gone.
class OneShotTimer final : private juce::Timer
{
public:
    OneShotTimer() = default;
    ~OneShotTimer() override { stopTimer(); }

    void callAfter (int milliseconds, std::function<void()> fn)
    {
        call = std::move (fn);
        startTimer (milliseconds);
    }

    bool pending() const { return isTimerRunning(); }

private:
    void timerCallback() override
    {
        stopTimer();
        // Moved out first: the call may ask for the next one.
        if (auto fn = std::exchange (call, nullptr))
            fn();
    }

    std::function<void()> call;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OneShotTimer)
};
