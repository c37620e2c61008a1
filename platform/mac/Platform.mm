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

// The framework turns the system's quit requests into systemRequestedQuit on macOS.
void installQuitHandler (std::function<void()>) {}
void removeQuitHandler() {}
} // namespace platform
