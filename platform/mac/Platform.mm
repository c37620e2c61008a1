#include "platform/Platform.h"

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
    const auto bundle = exe.getParentDirectory().getParentDirectory().getParentDirectory();
    return bundle.hasFileExtension ("app") ? bundle : juce::File();
}

void addBundledToolsToPath() {}

// The framework turns the system's quit requests into systemRequestedQuit on macOS.
void installQuitHandler (std::function<void()>) {}
void removeQuitHandler() {}
} // namespace platform
