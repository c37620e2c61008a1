#include "hub/ChildPipe.h"

#include "platform/Platform.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

ChildPipe::~ChildPipe()
{
    if (readFd >= 0)
        ::close (readFd);

    // Reap a child that has finished; one still running is left to finish by itself.
    if (pid > 0 && !ended)
        ::waitpid (pid, nullptr, WNOHANG);
}

bool ChildPipe::start (const juce::StringArray& arguments)
{
    if (pid > 0 || arguments.isEmpty())
        return false;

    // Closed on exec from birth: a program another thread starts before the write end is closed
    // here would otherwise hold it, and the job's output would stay open until that program ends.
    int fds[2];

    if (!platform::makePipe (fds))
        return false;

    pid = platform::startProcess (arguments, -1, fds[1], fds[1]);
    ::close (fds[1]);

    if (pid < 0)
    {
        pid = -1;
        ::close (fds[0]);
        return false;
    }

    readFd = fds[0];
    ::fcntl (readFd, F_SETFL, ::fcntl (readFd, F_GETFL) | O_NONBLOCK);
    return true;
}

size_t ChildPipe::readAvailable (void* buffer, size_t maxBytes)
{
    if (readFd < 0)
        closed = true;

    if (readFd < 0 || maxBytes == 0)
        return 0;

    for (;;)
    {
        const auto got = ::read (readFd, buffer, maxBytes);

        if (got > 0)
            return static_cast<size_t> (got);

        if (got < 0 && errno == EINTR)
            continue;

        if (got == 0)
            closed = true;

        return 0;
    }
}

void ChildPipe::waitForOutput (int timeoutMs, int alsoWakeOn) const
{
    // A pipe already read to its end would wake the poll at once, again and again. Negative
    // descriptors are left out; a signal that cuts the sleep short only means one more look.
    pollfd fds[2] = { { closed ? -1 : readFd, POLLIN, 0 }, { alsoWakeOn, POLLIN, 0 } };

    ::poll (fds, 2, timeoutMs);
}

bool ChildPipe::hasEnded()
{
    if (pid <= 0)
        return true;

    if (ended)
        return true;

    int waitStatus = 0;
    const auto r = ::waitpid (pid, &waitStatus, WNOHANG);

    if (r == pid)
    {
        ended = true;
        normalExit = WIFEXITED (waitStatus);
        status = normalExit ? WEXITSTATUS (waitStatus) : 0;
    }
    else if (r < 0 && errno == ECHILD)
    {
        ended = true; // reaped elsewhere; nothing more can be known
    }

    return ended;
}
