#include "logic/StartupTrace.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace startuptrace
{
void firstFramePainted (const char* who)
{
    static bool done = false;

    if (done)
        return;

    done = true;

    if (std::getenv ("ORVO_HUB_TRACE_STARTUP") == nullptr)
        return;

    // Called from inside paint: the peer blits the frame when paint returns, and this message
    // runs after that, so the stamp marks a frame on its way to the screen, not one half drawn.
    juce::MessageManager::callAsync (
        [who]
        {
            const auto now = std::chrono::duration_cast<std::chrono::microseconds> (
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            std::fprintf (stderr, "orvo-startup first-frame %s %lld\n", who, static_cast<long long> (now));
            std::fflush (stderr);
        });
}
} // namespace startuptrace
