#include "logic/StopSignal.h"

#include "platform/Platform.h"

#include <fcntl.h>
#include <unistd.h>

StopSignal::StopSignal (juce::Thread& t) : thread (t)
{
    // Closed on exec, so no script holds it; the write never waits, whoever asks to stop.
    if (platform::makePipe (ends))
        ::fcntl (ends[1], F_SETFL, ::fcntl (ends[1], F_GETFL) | O_NONBLOCK);

    thread.addListener (this);
}

StopSignal::~StopSignal()
{
    thread.removeListener (this);

    for (auto end : ends)
        if (end >= 0)
            ::close (end);
}

void StopSignal::exitSignalSent()
{
    if (ends[1] < 0)
        return;

    const char byte = 1;
    [[maybe_unused]] const auto written = ::write (ends[1], &byte, 1);
}
