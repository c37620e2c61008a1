#include "hub/ChildPipe.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

    int fds[2];

    if (::pipe (fds) != 0)
        return false;

    std::vector<std::string> storage;
    for (auto& a : arguments)
        storage.emplace_back (a.toStdString());

    std::vector<char*> argv;
    for (auto& a : storage)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose (&actions, fds[0]);
    posix_spawn_file_actions_addclose (&actions, fds[1]);

    const auto result = ::posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    ::close (fds[1]);

    if (result != 0)
    {
        pid = -1;
        ::close (fds[0]);
        return false;
    }

    readFd = fds[0];
    ::fcntl (readFd, F_SETFD, FD_CLOEXEC);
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
