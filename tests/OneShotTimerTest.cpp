/*
 * Checks that a one-shot timer calls back once, that a new request replaces the waiting one, and
 * that destroying the timer cancels its call.
 */
#include "window/OneShotTimer.h"
#include "support/HubTestUtils.h"

#include <gtest/gtest.h>

#include <memory>

TEST (OneShotTimer, CallsOnceAndAnotherAskReplacesThePendingCall)
{
    OneShotTimer timer;
    juce::StringArray calls;

    timer.callAfter (40, [&] { calls.add ("first"); });
    timer.callAfter (40, [&] { calls.add ("second"); });
    EXPECT_TRUE (timer.pending());

    ASSERT_TRUE (runUntil ([&] { return !calls.isEmpty(); }, 5000));
    // Keeps the message loop running well past both delays of 40, so a second or repeated call
    // would be in the list.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);

    EXPECT_EQ (calls, juce::StringArray ("second"));
    EXPECT_FALSE (timer.pending());
}

TEST (OneShotTimer, ATimerGoneBeforeTheDelayNeverCalls)
{
    // Under the address sanitizer this also shows that nothing of the call stays allocated.
    bool called = false;
    auto timer = std::make_unique<OneShotTimer>();
    timer->callAfter (20, [&] { called = true; });
    timer.reset();

    // Runs six times the delay.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (120);
    EXPECT_FALSE (called);
}
