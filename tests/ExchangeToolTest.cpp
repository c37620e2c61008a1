#include "support/Overlay.h"

#include <gtest/gtest.h>

#include <unistd.h>

// orvo-exchange, the bundle's tool behind the scripts' switch of a bundle, run against real
// folders: it swaps two entries whole, and what it cannot swap it leaves as it was, saying why
// in its status so the scripts know when to fall back to renames.
namespace
{
struct Result
{
    int status = -1;
    juce::String output;
};

Result exchange (const juce::StringArray& paths)
{
    juce::StringArray args{ juce::String (ORVO_TEST_TOOLS_DIR) + "/orvo-exchange" };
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
void makeFolder (const juce::File& folder, const juce::String& mark)
{
    folder.createDirectory();
    folder.getChildFile ("mark").replaceWithText (mark);
}

juce::String markOf (const juce::File& folder)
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
} // namespace

TEST_F (ExchangeTool, SwapsTwoFoldersWholeOrLeavesBothAsTheyWere)
{
    struct Case
    {
        const char* name;
        bool secondExists;
        int paths;
        int status;
        const char* firstAfter;
        const char* secondAfter;
        const char* says;
    };

    const Case cases[] = {
        { "two folders", true, 2, 0, "new", "old", "" },
        { "a first install: nothing to swap with", false, 2, 1, "old", "(absent)", "No such file or directory" },
        { "one path only", true, 1, 2, "old", "new", "usage: orvo-exchange FIRST SECOND" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        first.deleteRecursively();
        second.deleteRecursively();
        makeFolder (first, "old");

        if (c.secondExists)
            makeFolder (second, "new");

        juce::StringArray paths{ first.getFullPathName(), second.getFullPathName() };
        paths.removeRange (c.paths, 2);
        const auto r = exchange (paths);

        EXPECT_EQ (r.status, c.status) << r.output;
        EXPECT_TRUE (r.output.contains (c.says)) << r.output;
        EXPECT_EQ (markOf (first), c.firstAfter);
        EXPECT_EQ (markOf (second), c.secondAfter);
    }
}

// An overlay whose lower layer holds the installed bundle can only move it by copying, as on a
// container's file system: the tool says there is no swap here (3), and touches nothing.
TEST_F (ExchangeTool, SaysSoWhereTheFileSystemHasNoSwap)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting an overlay needs root";

    const auto lower = work.getChildFile ("lower");
    const auto merged = work.getChildFile ("merged");
    makeFolder (lower.getChildFile ("Korvel.vst3"), "old");
    makeFolder (lower.getChildFile ("copy"), "new");
    Overlay overlay;

    if (const auto why = overlay.mount (lower, work.getChildFile ("overlay"), merged); why.isNotEmpty())
        GTEST_SKIP() << "no overlay to mount: " << why;

    const auto r = exchange (
        { merged.getChildFile ("Korvel.vst3").getFullPathName(), merged.getChildFile ("copy").getFullPathName() });
    EXPECT_EQ (r.status, 3) << r.output;
    EXPECT_EQ (markOf (merged.getChildFile ("Korvel.vst3")), "old");
    EXPECT_EQ (markOf (merged.getChildFile ("copy")), "new");
}
