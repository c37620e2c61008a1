#include "support/ExchangeTool.h"
#include "support/Overlay.h"

#include <gtest/gtest.h>

#include <unistd.h>

// What orvo-exchange says where a Linux file system has no swap; the swap itself is in
// ExchangeSwapTest.cpp.
using namespace exchangetool;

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
