#include "hub/ProgressMarkers.h"

#include <gtest/gtest.h>

namespace
{
std::vector<int> feed (std::initializer_list<const char*> pieces)
{
    ProgressMarkers markers;
    std::vector<int> all;

    for (auto* piece : pieces)
        for (auto p : markers.add (piece))
            all.push_back (p);

    return all;
}
} // namespace

TEST (ProgressMarkers, WhatEachOutputReports)
{
    struct Row
    {
        const char* name;
        std::initializer_list<const char*> pieces;
        std::vector<int> reported;
    };

    const Row rows[] = {
        { "plain", { "[ 45%]\n" }, { 45 } },
        { "hundred", { "[100%]\n" }, { 100 } },
        { "one digit", { "[ 7%]" }, { 7 } },
        { "repeated", { "[ 45%]\n[ 45%]\n[ 45%]\n" }, { 45 } },
        { "repeated across reads", { "[ 45%]\n", "[ 45%]\n", "[ 46%]" }, { 45, 46 } },
        { "split across reads", { "downloading [ 4", "5%] more" }, { 45 } },
        { "split inside the close", { "[ 45%", "]" }, { 45 } },
        { "last bracket counts", { "[a [ 30%]" }, { 30 } },
        { "above range", { "[150%]" }, {} },
        { "below range", { "[-5%]" }, {} },
        { "not a number reads 0", { "[x%]" }, { 0 } },
        { "first 0 is reported", { "[ 0%]\n[ 0%]\n[x%]" }, { 0 } },
        { "0 after another value", { "[ 10%]", "[x%]" }, { 10, 0 } },
        { "no opening bracket", { "50%] then [ 60%]" }, { 60 } },
        { "trailing junk after digits", { "[ 12abc%]" }, { 12 } },
        { "going down is still reported", { "[ 90%][ 20%]" }, { 90, 20 } },
        { "several in one read", { "[ 1%][ 2%][ 3%]" }, { 1, 2, 3 } },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (feed (row.pieces), row.reported);
    }
}

TEST (ProgressMarkers, LongOutputWithoutMarkersIsCutButLaterMarkersStillCount)
{
    ProgressMarkers markers;
    const auto noise = juce::String::repeatedString ("curl: still going ", 300); // 5400 characters

    EXPECT_TRUE (markers.add (noise).empty());
    EXPECT_EQ (markers.pendingLength(), 200);

    // A "[" left in the kept tail pairs with a later "%]" only if nothing else intervenes.
    EXPECT_EQ (markers.add ("[ 55%]"), std::vector<int>{ 55 });
    EXPECT_EQ (markers.lastReported(), 55);

    // Each read is cut on its own: at most 4000 characters wait after any read.
    for (int i = 0; i < 50; ++i)
    {
        markers.add (juce::String::repeatedString ("x", 95));
        EXPECT_LE (markers.pendingLength(), 4000);
    }
}

TEST (LogText, LineFeedsBecomeCrLfOnce)
{
    struct Row
    {
        std::initializer_list<const char*> pieces;
        const char* logged;
    };

    const Row rows[] = {
        { { "a\nb\n" }, "a\r\nb\r\n" },     { { "a\r\nb" }, "a\r\nb" }, { { "a\r", "\nb" }, "a\r\nb" },
        { { "a\n", "\nb" }, "a\r\n\r\nb" }, { { "\r\r\n" }, "\r\r\n" }, { { "lone\rcr" }, "lone\rcr" },
    };

    for (auto& row : rows)
    {
        bool endedWithCr = false;
        juce::String out;

        for (auto* piece : row.pieces)
            out += withCrLf (piece, endedWithCr);

        EXPECT_EQ (out, row.logged);
    }
}

TEST (LogText, CharactersCutByAReadAreKeptForTheNext)
{
    const juce::String text = juce::CharPointer_UTF8 ("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5"); // a é € 🎵
    const auto* bytes = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();

    struct Row
    {
        size_t cut;
        size_t tail;
    };

    const Row rows[] = { { 1, 0 }, { 2, 1 }, { 3, 0 }, { 4, 1 }, { 5, 2 },
                         { 6, 0 }, { 7, 1 }, { 8, 2 }, { 9, 3 }, { 10, 0 } };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.cut);
        EXPECT_EQ (incompleteUtf8Tail (bytes, row.cut), row.tail);
    }

    EXPECT_EQ (size, 10u);
    EXPECT_EQ (incompleteUtf8Tail ("\x80\x80\x80\x80\x80", 5), 0u); // garbage is passed on, not held forever
}
