#include "platform/Platform.h"

#include "platform/FaceWarmUp.h"
#include "platform/SignerRequirement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <CoreFoundation/CoreFoundation.h>
#include <cerrno>
#include <crt_externs.h>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform
{
juce::String monospacedTypefaceName()
{
    return "Menlo";
}

// CoreText's faces kern as they lay a text out.
juce::Typeface::Ptr typefaceForFont (const juce::Font&)
{
    return nullptr;
}

// The system makes its faces; there is nothing to make ahead.
FaceWarmUp::FaceWarmUp (Fonts) {}

FaceWarmUp::~FaceWarmUp() = default;

int FaceWarmUp::ready()
{
    return 0;
}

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

// The system's answer, from the Security framework (10.12 and later), looked up at run time: the
// call is not in the public headers. Without it the path decides.
bool runningTranslocated()
{
    const auto bundle = runningBundle();

    if (bundle == juce::File())
        return false;

    using IsTranslocated = Boolean (*) (CFURLRef, bool*, CFErrorRef*);
    static const auto isTranslocated = []
    {
        auto* security = ::dlopen ("/System/Library/Frameworks/Security.framework/Security", RTLD_LAZY);
        return security != nullptr
                   ? reinterpret_cast<IsTranslocated> (::dlsym (security, "SecTranslocateIsTranslocatedURL"))
                   : nullptr;
    }();

    if (isTranslocated != nullptr)
    {
        const auto path = bundle.getFullPathName();
        const auto url = CFURLCreateFromFileSystemRepresentation (nullptr,
                                                                  reinterpret_cast<const UInt8*> (path.toRawUTF8()),
                                                                  static_cast<CFIndex> (path.getNumBytesAsUTF8()),
                                                                  true);

        if (url != nullptr)
        {
            bool translocated = false;
            const auto answered = isTranslocated (url, &translocated, nullptr);
            CFRelease (url);

            if (answered)
                return translocated;
        }
    }

    return translocatedPath (bundle);
}

// On macOS the bundle's helpers are only the hub's own tools (orvo-exchange, orvo-version-check),
// kept in Contents/Helpers where Apple expects executables; the rest are the system's.
void addBundledToolsToPath()
{
    const auto bundle = runningBundle();

    if (bundle == juce::File())
        return;

    const auto tools = bundle.getChildFile ("Contents/Helpers");

    if (!tools.isDirectory())
        return;

    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
    ::setenv ("PATH", (tools.getFullPathName() + ":" + path).toRawUTF8(), 1);
}

// The system has no pipe2. Every child the hub starts closes what it was not handed, so the
// moment between the two calls can only reach what the framework starts.
bool makePipe (int (&ends)[2])
{
    if (::pipe (ends) != 0)
        return false;

    for (auto fd : ends)
        ::fcntl (fd, F_SETFD, FD_CLOEXEC);

    return true;
}

// With POSIX_SPAWN_CLOEXEC_DEFAULT the child keeps only the descriptors the actions name: the
// three standard ones, each the caller's or the hub's own.
int startProcess (const juce::StringArray& arguments, int input, int output, int error, ProcessGroup group)
{
    if (arguments.isEmpty())
    {
        errno = EINVAL;
        return -1;
    }

    std::vector<std::string> args;

    for (auto& part : arguments)
        args.push_back (part.toStdString());

    std::vector<char*> argv;

    for (auto& arg : args)
        argv.push_back (arg.data());

    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    const int from[] = { input, output, error };

    for (int to = STDIN_FILENO; to <= STDERR_FILENO; ++to)
    {
        if (from[to] >= 0)
            posix_spawn_file_actions_adddup2 (&actions, from[to], to);
        else
            posix_spawn_file_actions_addinherit_np (&actions, to);
    }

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
    auto flags = POSIX_SPAWN_CLOEXEC_DEFAULT | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;

    if (group == ProcessGroup::own)
    {
        posix_spawnattr_setpgroup (&attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }

    posix_spawnattr_setflags (&attributes, static_cast<short> (flags));

    pid_t pid = 0;
    const auto result = ::posix_spawnp (&pid, argv[0], &actions, &attributes, argv.data(), *_NSGetEnviron());
    posix_spawnattr_destroy (&attributes);
    posix_spawn_file_actions_destroy (&actions);

    if (result != 0)
    {
        errno = result;
        return -1;
    }

    return static_cast<int> (pid);
}

juce::String signerRequirement (const juce::String& identifier)
{
    return macSignerRequirement (ORVO_SIGNING_TEAM_ID, identifier);
}

// The framework's calls go through NSWorkspace: Finder selects the file, a document opens in its
// default application, a bundle launches as from Finder. Launch Services starts them, not the
// hub, so they inherit none of the hub's descriptors.
bool revealFile (const juce::File& file)
{
    if (!file.exists())
        return false;

    file.revealToUser();
    return true;
}

bool openFile (const juce::File& file)
{
    return file.exists() && file.startAsProcess();
}

bool launchBundle (const juce::File& bundle, const juce::String&)
{
    return bundle.isDirectory() && bundle.startAsProcess();
}

// The framework reports success for a path that does not exist, a link to nowhere included:
// only an entry that is gone counts as moved.
bool moveToTrash (const juce::File& file)
{
    return file.moveToTrash() && !file.exists() && !file.isSymbolicLink();
}

int menuBarHeight (juce::DocumentWindow&)
{
    return 0;
}

void installMenuBar (juce::DocumentWindow&, juce::MenuBarModel* model)
{
    juce::MenuBarModel::setMacMainMenu (model);
}

void removeMenuBar (juce::DocumentWindow&)
{
    juce::MenuBarModel::setMacMainMenu (nullptr);
}

int mainWindowStyleFlags (int frameworkFlags, bool)
{
    return frameworkFlags;
}

// The system finds applications by their identifier itself.
void registerRunningApp (const juce::String&) {}
void unregisterRunningApp (const juce::String&) {}

bool frameworkKeepsSingleInstance()
{
    return true;
}

bool claimSingleInstance (const juce::String&)
{
    return true;
}

// The framework turns the system's quit requests into systemRequestedQuit on macOS.
void installQuitHandler (std::function<void()>) {}
void removeQuitHandler() {}
} // namespace platform
