#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points HOME at a fresh folder for the life of the object, so nothing a test does reaches the
// real home folder, and removes the folder afterwards.
class TempHome final
{
public:
    TempHome() : folder (juce::File::createTempFile ("orvo-home"))
    {
        folder.createDirectory();
        const char* old = std::getenv ("HOME");
        hadHome = old != nullptr;
        oldHome = hadHome ? old : "";
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TempHome()
    {
        if (hadHome)
            ::setenv ("HOME", oldHome.toRawUTF8(), 1);
        else
            ::unsetenv ("HOME");

        folder.deleteRecursively();
    }

    const juce::File& path() const { return folder; }
    juce::File library() const { return folder.getChildFile ("Library"); }

private:
    juce::File folder;
    juce::String oldHome;
    bool hadHome = false;

    JUCE_DECLARE_NON_COPYABLE (TempHome)
};
