#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// orvo-exchange run against real folders: the swap on every system, and what Linux's file systems
// refuse.
namespace exchangetool
{
struct Result
{
    int status = -1;
    juce::String output;
};

inline Result exchange (const juce::StringArray& paths)
{
    juce::StringArray args{ juce::String (ORVO_EXCHANGE_TOOL) };
    args.addArray (paths);
    juce::ChildProcess child;
    Result r;

    if (child.start (args))
    {
        r.output = child.readAllProcessOutput();
        child.waitForProcessToFinish (10000);
        r.status = static_cast<int> (child.getExitCode());
    }

    return r;
}

// A folder that tells itself apart by the one file it holds.
inline void makeFolder (const juce::File& folder, const juce::String& mark)
{
    folder.createDirectory();
    folder.getChildFile ("mark").replaceWithText (mark);
}

inline juce::String markOf (const juce::File& folder)
{
    return folder.isDirectory() ? folder.getChildFile ("mark").loadFileAsString() : "(absent)";
}

class ExchangeTool : public ::testing::Test
{
protected:
    juce::File work{ juce::File::createTempFile ("orvo-exchange") };
    juce::File first{ work.getChildFile ("Korvel.vst3") };
    juce::File second{ work.getChildFile (".Korvel.vst3.orvo-new.1") };

    void SetUp() override { work.createDirectory(); }
    void TearDown() override { work.deleteRecursively(); }
};
} // namespace exchangetool
