#include "support/ExchangeTool.h"

#include <gtest/gtest.h>

// orvo-exchange, the bundle's tool behind the scripts' switch of a bundle, run against real
// folders on every system (renameat2 on Linux, renamex_np on macOS): it swaps two entries whole,
// and what it cannot swap it leaves as it was, saying why in its status so the scripts know when
// to fall back to renames.
using namespace exchangetool;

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
