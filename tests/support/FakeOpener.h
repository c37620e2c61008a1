#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Puts an xdg-open at the front of PATH that only writes down what it was asked to open, one
// line per call, so reveal and open can be checked without starting a file manager.
class FakeOpener final
{
public:
    FakeOpener() : folder (juce::File::createTempFile ("orvo-opener"))
    {
        folder.createDirectory();
        const auto script = folder.getChildFile ("xdg-open");
        script.replaceWithText (
            "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log().getFullPathName() + "'\n", false, false, "\n");
        script.setExecutePermission (true);

        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
        ::setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~FakeOpener()
    {
        ::setenv ("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    // Only Linux reveals and opens through xdg-open. A Mac asks Finder itself, which no test may
    // start: the cases that reveal or open are skipped there.
#if JUCE_LINUX
    static constexpr bool catchesOpens = true;
#else
    static constexpr bool catchesOpens = false;
#endif

    // The paths opened so far, in order.
    juce::StringArray opened() const
    {
        juce::StringArray lines;
        lines.addLines (log().loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

private:
    juce::File log() const
    {
        return folder.getChildFile ("opened.log");
    }

    juce::File folder;
    juce::String oldPath;

    JUCE_DECLARE_NON_COPYABLE (FakeOpener)
};
