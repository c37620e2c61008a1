#include "platform/Platform.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
juce::File libraryFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Library");
}

juce::String monospacedTypefaceName()
{
    return "Menlo";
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

void addBundledToolsToPath() {}

// The framework's calls go through NSWorkspace: Finder selects the file, a document opens in its
// default application, a bundle launches as from Finder.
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

bool launchBundle (const juce::File& bundle)
{
    return bundle.isDirectory() && bundle.startAsProcess();
}

int installMenuBar (juce::DocumentWindow&, juce::MenuBarModel* model)
{
    juce::MenuBarModel::setMacMainMenu (model);
    return 0;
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
