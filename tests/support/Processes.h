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

// The fields of /proc/PID/stat after the command's name: state, parent, ...; empty when there is no
// such process.
inline juce::StringArray statFields (int pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    return juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");
}

// The process's state letter ('Z' for a zombie), or 0 when there is no such process.
inline char state (int pid)
{
    const auto fields = statFields (pid);
    return fields.isEmpty() ? 0 : static_cast<char> (fields[0][0]);
}

inline int parent (int pid)
{
    return statFields (pid)[1].getIntValue();
}

inline bool ended (int pid)
{
    const auto s = state (pid);
    return s == 0 || s == 'Z';
}

// The process group the process belongs to, or 0 when there is no such process.
inline int group (int pid)
{
    return statFields (pid)[2].getIntValue();
}

// The processes of the group that have not ended.
inline std::vector<int> runningInGroup (int pgid)
{
    std::vector<int> pids;

    for (const auto& entry :
         juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto pid = entry.getFile().getFileName().getIntValue();

        if (pid > 0 && group (pid) == pgid && !ended (pid))
            pids.push_back (pid);
    }

    return pids;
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

inline bool startsWith (const juce::StringArray& args, const juce::StringArray& leading)
{
    bool match = args.size() >= leading.size();

    for (int i = 0; match && i < leading.size(); ++i)
        match = args[i] == leading[i];

    return match;
}

// The first running process whose arguments begin with these, or 0. A shell's subshells carry
// its arguments too: only one whose parent is not such a process counts.
inline int find (const juce::StringArray& leading)
{
    for (const auto& entry :
         juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto pid = entry.getFile().getFileName().getIntValue();

        if (pid > 0 && startsWith (arguments (pid), leading) && !ended (pid) &&
            !startsWith (arguments (parent (pid)), leading))
            return pid;
    }

    return 0;
}

// Reaps whatever came back to this process and has ended; only while it runs no child of its own
// that something else waits for.
inline void reapStrays()
{
    while (::waitpid (-1, nullptr, WNOHANG) > 0)
    {
    }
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
