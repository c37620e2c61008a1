#include "platform/Platform.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

// Closing every descriptor above the standard ones in a spawned child needs glibc 2.34.
#if !defined(__GLIBC__)
#error "The Linux platform layer needs glibc."
#elif !__GLIBC_PREREQ(2, 34)
#error "The Linux platform layer needs glibc 2.34 or later."
#endif

namespace platform
{
juce::File runningBundle()
{
    const auto exe = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const auto macOS = exe.getParentDirectory();
    const auto contents = macOS.getParentDirectory();
    const auto bundle = contents.getParentDirectory();

    if (macOS.getFileName() == "MacOS" && contents.getFileName() == "Contents" && bundle.hasFileExtension ("app") &&
        bundle.isDirectory())
        return bundle;

    return {};
}

// Linux has no translocation; the path test keeps the decision the same on both systems.
bool runningTranslocated()
{
    return translocatedPath (runningBundle());
}

void addBundledToolsToPath()
{
    const auto bundle = runningBundle();

    if (bundle == juce::File())
        return;

    const auto tools = bundle.getChildFile ("Contents/Resources/bin");

    if (!tools.isDirectory())
        return;

    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
    ::setenv ("PATH", (tools.getFullPathName() + ":" + path).toRawUTF8(), 1);
}

int menuBarHeight (juce::DocumentWindow& window)
{
    return window.getLookAndFeel().getDefaultMenuBarHeight();
}

void installMenuBar (juce::DocumentWindow& window, juce::MenuBarModel* model)
{
    window.setMenuBar (model, menuBarHeight (window));
}

void removeMenuBar (juce::DocumentWindow& window)
{
    window.setMenuBar (nullptr);
}

int mainWindowStyleFlags (int frameworkFlags, bool resizable)
{
    // JUCE 7's rule, which JUCE 8 keeps for the systems that resize a frameless window only.
    if (resizable && (frameworkFlags & juce::ComponentPeer::windowHasTitleBar) != 0)
        return frameworkFlags | juce::ComponentPeer::windowIsResizable;

    return frameworkFlags;
}

namespace
{
juce::File runningAppFile (const juce::String& bundleId)
{
    return libraryFolder().getChildFile ("Caches/orvo-running").getChildFile (bundleId + ".pid");
}
} // namespace

void registerRunningApp (const juce::String& bundleId)
{
    const auto file = runningAppFile (bundleId);
    file.getParentDirectory().createDirectory();
    file.replaceWithText (juce::String (static_cast<int> (::getpid())), false, false, "\n");
}

void unregisterRunningApp (const juce::String& bundleId)
{
    const auto file = runningAppFile (bundleId);

    // A newer instance may have registered since; leave its entry alone.
    if (file.loadFileAsString().trim() == juce::String (static_cast<int> (::getpid())))
        file.deleteFile();
}

namespace
{
// Every program the hub starts comes through here. The actions arrange the standard descriptors;
// everything above them is closed in the child before the program runs, whether or not it was
// made close-on-exec (the framework's are not). The child starts with no signal blocked and the
// common ones at their defaults rather than as the hub has them.
pid_t spawnWithStandardOnly (const juce::StringArray& command,
                             posix_spawn_file_actions_t& actions,
                             ProcessGroup group = ProcessGroup::hub)
{
    if (command.isEmpty())
    {
        errno = EINVAL;
        return -1;
    }

    if (const auto refused = posix_spawn_file_actions_addclosefrom_np (&actions, STDERR_FILENO + 1); refused != 0)
    {
        errno = refused;
        return -1;
    }

    std::vector<std::string> args;

    for (auto& part : command)
        args.push_back (part.toStdString());

    std::vector<char*> argv;

    for (auto& arg : args)
        argv.push_back (arg.data());

    argv.push_back (nullptr);

    sigset_t noSignals;
    sigemptyset (&noSignals);
    sigset_t defaults;
    sigemptyset (&defaults);

    for (auto signal : { SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD })
        sigaddset (&defaults, signal);

    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    posix_spawnattr_setsigmask (&attributes, &noSignals);
    posix_spawnattr_setsigdefault (&attributes, &defaults);
    auto flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;

    if (group == ProcessGroup::own)
    {
        posix_spawnattr_setpgroup (&attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }

    posix_spawnattr_setflags (&attributes, static_cast<short> (flags));

    pid_t pid = 0;
    const auto result = ::posix_spawnp (&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy (&attributes);

    if (result != 0)
    {
        errno = result;
        return -1;
    }

    return pid;
}

// Runs the command through setsid -f: it forks the command into a session of its own and ends
// at once, so the hub neither waits for the command nor keeps it as a zombie, and the command
// outlives the hub. Its input and output are /dev/null. Only setsid's own quick exit is waited
// for, on a thread.
bool startDetached (const juce::StringArray& command)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

    auto withSetsid = command;
    withSetsid.insert (0, "-f");
    withSetsid.insert (0, "setsid");
    const auto pid = spawnWithStandardOnly (withSetsid, actions);
    posix_spawn_file_actions_destroy (&actions);

    if (pid < 0)
        return false;

    std::thread (
        [pid]
        {
            while (::waitpid (pid, nullptr, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();

    return true;
}

// True when PATH names a folder holding an executable of that name.
bool onPath (const juce::String& name)
{
    for (const auto& folder :
         juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", ""))
        if (folder.isNotEmpty() &&
            ::access (juce::File (folder).getChildFile (name).getFullPathName().toRawUTF8(), X_OK) == 0)
            return true;

    return false;
}

int quitPipe[2] = { -1, -1 };
std::function<void()> quitCall;

extern "C" void onQuitSignal (int)
{
    // Only async-signal-safe work here; the message thread does the rest.
    const char byte = 'q';
    [[maybe_unused]] auto written = ::write (quitPipe[1], &byte, 1);
}
} // namespace

bool makePipe (int (&ends)[2])
{
    return ::pipe2 (ends, O_CLOEXEC) == 0;
}

int startProcess (const juce::StringArray& arguments, int input, int output, int error, ProcessGroup group)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);

    const std::pair<int, int> places[] = { { input, STDIN_FILENO },
                                           { output, STDOUT_FILENO },
                                           { error, STDERR_FILENO } };

    for (auto [from, to] : places)
        if (from >= 0)
            posix_spawn_file_actions_adddup2 (&actions, from, to);

    const auto pid = spawnWithStandardOnly (arguments, actions, group);
    const auto why = errno;
    posix_spawn_file_actions_destroy (&actions);
    errno = why;
    return static_cast<int> (pid);
}

juce::String signerRequirement (const juce::String&)
{
    return {};
}

bool revealFile (const juce::File& file)
{
    if (!file.exists())
        return false;

    return startDetached ({ "xdg-open", file.getParentDirectory().getFullPathName() });
}

bool openFile (const juce::File& file)
{
    // setsid starts whatever it is given, so a missing opener would only show once it had failed.
    if (!file.exists() || !onPath ("xdg-open"))
        return false;

    return startDetached ({ "xdg-open", file.getFullPathName() });
}

bool launchBundle (const juce::File& bundle, const juce::String& name)
{
    if (name.isEmpty() || name.containsChar ('/') || name == "." || name == "..")
        return false;

    const auto executable = bundle.getChildFile ("Contents/MacOS").getChildFile (name);

    if (!executable.existsAsFile() || ::access (executable.getFullPathName().toRawUTF8(), X_OK) != 0)
        return false;

    return startDetached ({ executable.getFullPathName() });
}

void installQuitHandler (std::function<void()> onQuit)
{
    if (quitPipe[0] >= 0)
        return;

    if (::pipe2 (quitPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    quitCall = std::move (onQuit);

    juce::LinuxEventLoop::registerFdCallback (quitPipe[0],
                                              [] (int fd)
                                              {
                                                  char buffer[16];
                                                  while (::read (fd, buffer, sizeof (buffer)) > 0)
                                                  {
                                                  }

                                                  if (quitCall)
                                                      quitCall();
                                              });

    struct sigaction action
    {
    };
    action.sa_handler = onQuitSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction (SIGTERM, &action, nullptr);
    ::sigaction (SIGINT, &action, nullptr);
}

void removeQuitHandler()
{
    if (quitPipe[0] < 0)
        return;

    ::signal (SIGTERM, SIG_DFL);
    ::signal (SIGINT, SIG_DFL);
    juce::LinuxEventLoop::unregisterFdCallback (quitPipe[0]);
    ::close (quitPipe[0]);
    ::close (quitPipe[1]);
    quitPipe[0] = quitPipe[1] = -1;
    quitCall = nullptr;
}
bool frameworkKeepsSingleInstance()
{
    return false;
}

bool claimSingleInstance (const juce::String& appName)
{
    const auto file = libraryFolder().getChildFile ("Caches/com.juce.locks").getChildFile ("juceAppLock_" + appName);
    file.getParentDirectory().createDirectory();

    // Held open, and so locked, for the rest of the process's life.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);

    if (fd < 0)
        return true; // a home we cannot write to: better a second hub than none

    if (::flock (fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close (fd);
        return false;
    }

    return true;
}
} // namespace platform
