#include "platform/Platform.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform
{
juce::File libraryFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Library");
}

juce::String monospacedTypefaceName()
{
    static const juce::String name = []
    {
        return juce::Font::findAllTypefaceNames().contains ("Menlo") ? juce::String ("Menlo")
                                                                     : juce::Font::getDefaultMonospacedFontName();
    }();
    return name;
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

int installMenuBar (juce::DocumentWindow& window, juce::MenuBarModel* model)
{
    const auto height = window.getLookAndFeel().getDefaultMenuBarHeight();
    window.setMenuBar (model, height);
    return height;
}

void removeMenuBar (juce::DocumentWindow& window)
{
    window.setMenuBar (nullptr);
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
int quitPipe[2] = { -1, -1 };
std::function<void()> quitCall;

extern "C" void onQuitSignal (int)
{
    // Only async-signal-safe work here; the message thread does the rest.
    const char byte = 'q';
    [[maybe_unused]] auto written = ::write (quitPipe[1], &byte, 1);
}
} // namespace

void installQuitHandler (std::function<void()> onQuit)
{
    if (quitPipe[0] >= 0)
        return;

    if (::pipe (quitPipe) != 0)
        return;

    for (auto fd : quitPipe)
        ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) | O_NONBLOCK);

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
} // namespace platform
