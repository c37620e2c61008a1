#include "platform/Platform.h"

#include <cstdlib>

namespace platform
{
juce::File homeFromEnvironment (const char* home, const juce::File& systemHome)
{
    // An empty or relative HOME names no folder: the framework would read a relative one against
    // the working folder, and "~..." as some account's home.
    if (home == nullptr || home[0] != '/')
        return systemHome;

    return juce::File (home);
}

// The framework's home is HOME on Linux but the account's own folder on macOS, whatever HOME
// says: asking the environment first makes both systems agree with the scripts, which use $HOME.
juce::File homeFolder()
{
    return homeFromEnvironment (std::getenv ("HOME"), juce::File::getSpecialLocation (juce::File::userHomeDirectory));
}

juce::File libraryFolder()
{
    return homeFolder().getChildFile ("Library");
}
} // namespace platform
