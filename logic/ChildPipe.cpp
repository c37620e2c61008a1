#include "logic/ChildPipe.h"

#include "platform/Platform.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

ChildPipe::~ChildPipe()
{
    if (readFd >= 0)
        ::close (readFd);

    // Reap a child that has finished; one still running is left to finish by itself.
    if (pid > 0)
        ::waitpid (pid, nullptr, WNOHANG);
}

bool ChildPipe::start (const juce::StringArray& arguments)
{
    const auto refuse = [this] (int error)
    {
        whyNotStarted = std::strerror (error);
        return false;
    };

    if (pid > 0 || arguments.isEmpty())
        return refuse (EINVAL);

    // Closed on exec from birth: a program another thread starts before the write end is closed
    // here would otherwise hold it, and the job's output would stay open until that program ends.
    int fds[2];

    if (!platform::makePipe (fds))
        return refuse (errno);

    pid = platform::startProcess (arguments, -1, fds[1], fds[1], platform::ProcessGroup::own);
    const auto spawnError = errno;
    ::close (fds[1]);

    if (pid < 0)
    {
        pid = -1;
        ::close (fds[0]);
        return refuse (spawnError);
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

    // WNOWAIT: an ended child stays unreaped until the destructor, so its process id, which is
    // also its group's, cannot pass to another process while endGroup may still signal it.
    siginfo_t info{};
    const auto r = ::waitid (P_PID, static_cast<id_t> (pid), &info, WEXITED | WNOHANG | WNOWAIT);

    if (r == 0 && info.si_pid == pid)
    {
        ended = true;
        normalExit = info.si_code == CLD_EXITED;
        status = normalExit ? info.si_status : 0;
    }
    else if (r < 0 && errno == ECHILD)
    {
        ended = true; // reaped elsewhere; nothing more can be known
    }

    return ended;
}

void ChildPipe::endGroup (int graceMs, int killWaitMs)
{
    if (pid <= 0)
        return;

    auto waitUntil = [this] (int ms, auto done)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (ms);
        char scratch[512];

        while (!done() && juce::Time::getMillisecondCounter() < end)
            if (readAvailable (scratch, sizeof (scratch)) == 0)
                juce::Thread::sleep (10);
    };

    // A program that left the group (a launched app in a session of its own) is not reached.
    ::kill (-pid, SIGTERM);
    waitUntil (graceMs, [this] { return hasEnded() && outputClosed(); });
    ::kill (-pid, SIGKILL);
    waitUntil (killWaitMs, [this] { return hasEnded(); });
}
