#include "logic/BuildRunner.h"
#include "logic/ChildPipe.h"
#include "logic/HubUpdate.h"
#include "logic/ShellQuote.h"
#include "platform/Platform.h"
#include "support/HubTestUtils.h"
#include "support/Processes.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// What the programs the hub starts find open: the standard three and nothing else, however many
// inheritable descriptors the hub holds (the framework's sockets are not close-on-exec).
namespace
{
using Descriptors = std::map<int, juce::String>; // number -> what /proc shows it leads to

juce::String linkTarget (const std::string& path)
{
    char target[4096];
    const auto length = ::readlink (path.c_str(), target, sizeof (target));
    return length > 0 ? juce::String::fromUTF8 (target, static_cast<int> (length)) : juce::String();
}

// What this process has open, without the descriptor that reading the list opens.
Descriptors ownDescriptors()
{
    Descriptors open;
    auto* folder = ::opendir ("/proc/self/fd");

    if (folder == nullptr)
        return open;

    while (auto* entry = ::readdir (folder))
    {
        const auto fd = std::atoi (entry->d_name);

        if (entry->d_name[0] != '.' && fd != ::dirfd (folder))
            open[fd] = linkTarget (std::string ("/proc/self/fd/") + entry->d_name);
    }

    ::closedir (folder);
    return open;
}

// The test process holds a pipe, a socket pair and a file open without close-on-exec, as the hub
// holds the framework's sockets.
class Bait final
{
public:
    Bait()
    {
        ok = ::pipe (pipeEnds) == 0 && ::socketpair (AF_UNIX, SOCK_STREAM, 0, sockets) == 0;
        file = ::open ("/proc/self/exe", O_RDONLY);
        ok = ok && file >= 0;
    }

    ~Bait()
    {
        for (auto fd : fds())
            if (fd >= 0)
                ::close (fd);
    }

    std::vector<int> fds() const { return { pipeEnds[0], pipeEnds[1], sockets[0], sockets[1], file }; }

    bool ok = false;

private:
    int pipeEnds[2] = { -1, -1 };
    int sockets[2] = { -1, -1 };
    int file = -1;

    JUCE_DECLARE_NON_COPYABLE (Bait)
};

class ChildDescriptors : public ::testing::Test
{
public:
    TempHome home;
    Bait bait;
    juce::File report{ home.path().getChildFile ("descriptors.txt") };
    juce::File bin{ home.path().getChildFile ("bin") };
    juce::String oldPath;

    void SetUp() override
    {
        ASSERT_TRUE (bait.ok);
        ASSERT_TRUE (bin.createDirectory());
        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
        ::setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    void TearDown() override { ::setenv ("PATH", oldPath.toRawUTF8(), 1); }

    // A program that writes down the descriptors it was started with. It hands over to a fresh
    // sh -c at once, so the descriptor a shell reads its script through is not counted, and that
    // shell's table is listed from a subshell, so neither the report's file nor the listing's own
    // descriptor is either.
    juce::File lister (const juce::File& file) const
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("#!/bin/sh\nexec /bin/sh -c '( exec > \"$1.tmp\" && ls -l \"/proc/$$/fd\" ) && mv "
                              "\"$1.tmp\" \"$1\"' lister " +
                                  shellQuote (report.getFullPathName()) + "\n",
                              false,
                              false,
                              "\n");
        file.setExecutePermission (true);
        return file;
    }

    // The lister's report, once it has written one: "lr-x------ 1 u u 64 Jan 1 00:00 0 -> /dev/null".
    Descriptors reported()
    {
        if (!runUntil ([&] { return report.existsAsFile(); }, 10000))
            return { { -1, "no report" } };

        Descriptors open;
        juce::StringArray lines;
        lines.addLines (report.loadFileAsString());

        for (auto& line : lines)
        {
            if (!line.contains (" -> "))
                continue;

            const auto words =
                juce::StringArray::fromTokens (line.upToFirstOccurrenceOf (" -> ", false, false), " ", "");
            open[words[words.size() - 1].getIntValue()] = line.fromFirstOccurrenceOf (" -> ", false, false);
        }

        return open;
    }
};

std::string describe (const Descriptors& open)
{
    juce::StringArray lines;

    for (auto& [fd, target] : open)
        lines.add (juce::String (fd) + " -> " + target);

    return lines.joinIntoString ("\n").toStdString();
}

std::vector<int> numbers (const Descriptors& open)
{
    std::vector<int> fds;

    for (auto& entry : open)
        fds.push_back (entry.first);

    return fds;
}

TEST_F (ChildDescriptors, TheBaitReachesAProgramStartedWithoutCare)
{
    // Without this the other tests could pass with a lister that sees nothing.
    const auto pid = procs::spawn ({ lister (bin.getChildFile ("plain")).getFullPathName() });
    ASSERT_GT (pid, 0);
    const auto open = reported();
    procs::waitForEnd ({ pid });

    for (auto fd : bait.fds())
        EXPECT_EQ (open.count (fd), 1u) << "descriptor " << fd << " missing from\n" << describe (open);
}

// One way the hub starts a program: it starts the lister and gives what the lister's standard
// output and error should lead to.
struct LaunchPath
{
    const char* name;
    std::function<juce::String (ChildDescriptors&)> launch;
};

std::ostream& operator<< (std::ostream& os, const LaunchPath& path)
{
    return os << path.name;
}

class EveryLaunch : public ChildDescriptors, public ::testing::WithParamInterface<LaunchPath>
{
};

TEST_P (EveryLaunch, GetsOnlyStandardInputOutputAndError)
{
    const auto expectedOutput = GetParam().launch (*this);
    const auto open = reported();

    EXPECT_EQ (numbers (open), (std::vector<int>{ 0, 1, 2 })) << describe (open);

    for (auto fd : { 1, 2 })
        EXPECT_TRUE (open.count (fd) == 1 && open.at (fd).startsWith (expectedOutput)) << describe (open);
}

juce::String viaRunner (ChildDescriptors& test)
{
    const auto home = test.home.path();
    const auto script = test.lister (home.getChildFile ("jobs/install-Korvel.sh"));
    BuildRunner runner;
    bool finished = false;
    runner.onFinished = [&] (int, bool) { finished = true; };
    runner.add (0, script.getFullPathName(), home.getChildFile ("logs/Korvel.log").getFullPathName());
    EXPECT_TRUE (runUntil ([&] { return finished; }));
    return "pipe:";
}

juce::String viaReveal (ChildDescriptors& test)
{
    const auto home = test.home.path();
    test.lister (test.bin.getChildFile ("xdg-open"));
    const auto bundle = home.getChildFile ("Library/Audio/Plug-Ins/Components/Korvel.component");
    bundle.createDirectory();
    EXPECT_TRUE (platform::revealFile (bundle));
    return "/dev/null";
}

juce::String viaOpen (ChildDescriptors& test)
{
    const auto home = test.home.path();
    test.lister (test.bin.getChildFile ("xdg-open"));
    const auto log = home.getChildFile ("Library/Logs/Orvo Hub/Korvel.log");
    log.create();
    EXPECT_TRUE (platform::openFile (log));
    return "/dev/null";
}

juce::String viaAppLaunch (ChildDescriptors& test)
{
    const auto home = test.home.path();
    const auto bundle = home.getChildFile ("Applications/Orvo Ledra.app");
    bundle.getChildFile ("Contents").createDirectory();
    bundle.getChildFile ("Contents/Info.plist")
        .replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                          "<key>CFBundleExecutable</key><string>Orvo Ledra</string>\n</dict>\n</plist>\n");
    test.lister (bundle.getChildFile ("Contents/MacOS/Orvo Ledra"));
    EXPECT_TRUE (platform::launchBundle (bundle, "Orvo Ledra"));
    return "/dev/null";
}

juce::String viaSelfUpdate (ChildDescriptors& test)
{
    const auto home = test.home.path();
    const auto logs = home.getChildFile ("Library/Logs/Orvo Hub");
    const auto script = test.lister (logs.getChildFile ("hub-update.sh"));
    const auto log = logs.getChildFile ("hub-update.log");
    const auto command = hubupdate::launchCommand (script,
                                                   logs.getChildFile ("hub-update.status"),
                                                   "http://127.0.0.1:9/h.zip",
                                                   0,
                                                   static_cast<int> (::getpid()),
                                                   home.getChildFile ("Apps/Orvo Hub.app"),
                                                   "1.8.0",
                                                   "1.7.0",
                                                   log,
                                                   hubupdate::lockFolder());
    EXPECT_TRUE (hubupdate::launch (command));
    return log.getFullPathName();
}

INSTANTIATE_TEST_SUITE_P (ChildDescriptors,
                          EveryLaunch,
                          ::testing::Values (LaunchPath{ "installScript", viaRunner },
                                             LaunchPath{ "reveal", viaReveal },
                                             LaunchPath{ "openFile", viaOpen },
                                             LaunchPath{ "launchApp", viaAppLaunch },
                                             LaunchPath{ "selfUpdate", viaSelfUpdate }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST_F (ChildDescriptors, TheQuitPipeIsClosedOnExecFromTheStart)
{
    // Not every program this process runs is started by the platform layer (the framework starts
    // some of its own), so the hub's own pipes must not be inheritable at any moment.
    const auto before = ownDescriptors();
    platform::installQuitHandler ([] {});
    const auto after = ownDescriptors();

    std::vector<int> added;

    for (auto& [fd, target] : after)
        if (before.count (fd) == 0 && target.contains ("pipe:"))
            added.push_back (fd);

    EXPECT_EQ (added.size(), 2u) << describe (after);

    for (auto fd : added)
        EXPECT_NE (::fcntl (fd, F_GETFD) & FD_CLOEXEC, 0) << "descriptor " << fd;

    platform::removeQuitHandler();
}

// The pipes this process has open, by the inode /proc names them with ("pipe:[123]").
std::set<juce::String> pipesOf (const juce::String& pid)
{
    std::set<juce::String> pipes;
    auto* folder = ::opendir (("/proc/" + pid + "/fd").toRawUTF8());

    if (folder == nullptr)
        return pipes;

    while (auto* entry = ::readdir (folder))
    {
        const auto target = linkTarget (("/proc/" + pid + "/fd/").toStdString() + entry->d_name);

        if (target.startsWith ("pipe:"))
            pipes.insert (target);
    }

    ::closedir (folder);
    return pipes;
}

TEST_F (ChildDescriptors, AJobPipeNeverReachesWhatAnotherThreadStartsMeanwhile)
{
    // While jobs start one after the other, another thread keeps starting programs the plain way,
    // as a library or the framework would. The only pipes those may hold are this process's
    // inheritable ones from before.
    const auto before = pipesOf ("self");
    std::atomic<bool> done{ false };
    std::atomic<int> started{ 0 };
    std::vector<juce::String> leaked;

    std::thread other (
        [&]
        {
            while (!done)
            {
                const auto pid = procs::spawn ({ "sleep", "10" });

                if (pid <= 0)
                    continue;

                ++started;

                // posix_spawn returns once the program's exec has begun, before the exec closes
                // what is close-on-exec: look once it sleeps.
                const auto wchan = juce::File ("/proc/" + juce::String (pid) + "/wchan");

                for (int i = 0; i < 2000 && !wchan.loadFileAsString().contains ("sleep"); ++i)
                    juce::Thread::yield();

                for (auto& pipe : pipesOf (juce::String (pid)))
                    if (before.count (pipe) == 0)
                        leaked.push_back (pipe);

                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }
        });

    for (int job = 0; job < 300; ++job)
    {
        ChildPipe child;

        if (!child.start ({ "/bin/sh", "-c", "echo job" }))
        {
            ADD_FAILURE() << "job " << job << " did not start";
            break;
        }

        char buffer[16];

        while (!child.outputClosed())
            if (child.readAvailable (buffer, sizeof (buffer)) == 0)
                juce::Thread::sleep (1);

        while (!child.hasEnded())
            juce::Thread::sleep (1);
    }

    done = true;
    other.join();

    EXPECT_GT (started.load(), 0);
    EXPECT_TRUE (leaked.empty()) << leaked.size() << " job pipes reached other programs";
}
} // namespace
