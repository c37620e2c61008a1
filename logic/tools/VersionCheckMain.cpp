// orvo-version-check BUNDLE VERSION RUNNING: the self-update's check of an unpacked hub release.
// Reads BUNDLE's CFBundleShortVersionString as the hub reads it and accepts the bundle only when
// that is VERSION, the version the site named, and newer than RUNNING, the running hub's.
//
// Exit status: 0 accepted; 1 refused (the reason on standard error); 2 wrong arguments.

#include "logic/BundleVersion.h"
#include "logic/ReleaseVersion.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 4)
    {
        std::cerr << "usage: orvo-version-check BUNDLE VERSION RUNNING\n";
        return 2;
    }

    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    const auto fault = releaseVersionFault (
        bundleVersion (bundle), juce::String::fromUTF8 (argv[2]), juce::String::fromUTF8 (argv[3]));

    if (fault.isEmpty())
        return 0;

    std::cerr << "orvo-version-check: " << bundle.getFullPathName() << ": " << fault << "\n";
    return 1;
}
