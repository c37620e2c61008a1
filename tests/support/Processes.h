#pragma once

#include <juce_core/juce_core.h>

#include <csignal>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// Processes as /proc shows them, for tests that kill scripts at chosen moments and must know what
// the script was running and when everything it started has ended.
namespace procs
{
inline juce::StringArray arguments (int pid)
{
    juce::MemoryBlock bytes;
    juce::File ("/proc/" + juce::String (pid) + "/cmdline").loadFileAsData (bytes);
    juce::StringArray args;
    const auto* data = static_cast<const char*> (bytes.getData());
    size_t start = 0;

    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        if (data[i] == 0)
        {
            args.add (juce::String::fromUTF8 (data + start, static_cast<int> (i - start)));
            start = i + 1;
        }
    }

    return args;
}

// The process's state letter ('Z' for a zombie), or 0 when there is no such process.
inline char state (int pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    const auto afterName = stat.fromLastOccurrenceOf (")", false, false).trimStart();
    return afterName.isEmpty() ? 0 : static_cast<char> (afterName[0]);
}

inline bool ended (int pid)
{
    const auto s = state (pid);
    return s == 0 || s == 'Z';
}

inline std::vector<int> children (int pid)
{
    std::vector<int> pids;
    const auto text =
        juce::File ("/proc/" + juce::String (pid) + "/task/" + juce::String (pid) + "/children").loadFileAsString();

    for (auto& word : juce::StringArray::fromTokens (text, " \n", ""))
        if (word.isNotEmpty())
            pids.push_back (word.getIntValue());

    return pids;
}

inline std::vector<int> descendants (int pid)
{
    std::vector<int> all;

    for (auto child : children (pid))
    {
        all.push_back (child);

        for (auto below : descendants (child))
            all.push_back (below);
    }

    return all;
}

// The first running process whose arguments begin with these, or 0.
inline int find (const juce::StringArray& leading)
{
    for (const auto& entry :
         juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto pid = entry.getFile().getFileName().getIntValue();

        if (pid <= 0)
            continue;

        const auto args = arguments (pid);
        bool match = args.size() >= leading.size();

        for (int i = 0; match && i < leading.size(); ++i)
            match = args[i] == leading[i];

        if (match && !ended (pid))
            return pid;
    }

    return 0;
}

// Orphans of what this process starts come back to it instead of to init, which here may never
// reap them, so a test can wait for them and reap them itself.
struct Subreaper
{
    Subreaper() { ::prctl (PR_SET_CHILD_SUBREAPER, 1); }
    ~Subreaper() { ::prctl (PR_SET_CHILD_SUBREAPER, 0); }
};

// Waits until every one of the processes has ended, reaping those that came back to this
// process; false when some still run after timeoutMs.
inline bool waitForEnd (const std::vector<int>& pids, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    for (;;)
    {
        bool running = false;

        for (auto pid : pids)
        {
            if (pid <= 0)
                continue;

            ::waitpid (pid, nullptr, WNOHANG);
            running = running || !ended (pid);
        }

        if (!running)
            return true;

        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::Thread::sleep (2);
    }
}

// Starts a program with the test's environment; its pid, or 0.
inline int spawn (const juce::StringArray& args)
{
    std::vector<std::string> storage;
    for (auto& a : args)
        storage.emplace_back (a.toStdString());

    std::vector<char*> argv;
    for (auto& a : storage)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    pid_t pid = 0;
    return ::posix_spawnp (&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}
} // namespace procs
