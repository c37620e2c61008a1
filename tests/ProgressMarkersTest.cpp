/*
 * Feeds command output in pieces to the progress parser and to the text helpers that prepare
 * output for it and for the log. Raw bytes are first split at a whole character, then decoded with
 * malformed bytes replaced, and the resulting text goes to the marker parser or to the line-end
 * conversion. Parser and conversion both carry state from one piece to the next, so most cases
 * here are about where the output is cut. Fixed tables pin down single cases, and a simple
 * reference parser checks the real one on random output.
 */
#include "logic/ProgressMarkers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::vector<int> feed (std::initializer_list<const char*> pieces)
{
    // One parser takes all the pieces, so a marker begun in one piece can be closed by the next.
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

    // A value is reported when it lies in 0 to 100 and differs from the last one reported. The
    // number is read from the nearest "[" before "%]", so "[a [ 30%]" gives 30, and text without
    // digits reads as 0.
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
    // 5400 characters exceed the limit of 4000, so just the last 200 are kept.
    EXPECT_EQ (markers.pendingLength(), 200);

    // A "[" left in the kept tail pairs with a later "%]" only if nothing else intervenes.
    EXPECT_EQ (markers.add ("[ 55%]"), std::vector<int>{ 55 });
    EXPECT_EQ (markers.lastReported(), 55);

    // Each read is cut on its own: at most 4000 characters wait after any read.
    for (int i = 0; i < 50; ++i)
    {
        // The marker above emptied the waiting text, so it grows by 95 a read: 3990 after 42
        // reads. The 43rd makes 4085, which is over the limit and is cut to 200.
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

    // A line feed gains a CR unless one already precedes it, even at the end of the previous
    // piece, as in "a\r" then "\nb". A CR without a line feed stays as it is.
    const Row rows[] = {
        { { "a\nb\n" }, "a\r\nb\r\n" },     { { "a\r\nb" }, "a\r\nb" }, { { "a\r", "\nb" }, "a\r\nb" },
        { { "a\n", "\nb" }, "a\r\n\r\nb" }, { { "\r\r\n" }, "\r\r\n" }, { { "lone\rcr" }, "lone\rcr" },
    };

    for (auto& row : rows)
    {
        // Belongs to one stream of output: it starts false and has to be passed on unchanged from
        // piece to piece.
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

    // The characters take 1, 2, 3 and 4 bytes, so they end at 1, 3, 6 and 10. A cut at 5 leaves
    // two bytes of the three-byte character, hence a tail of 2; a cut at a character's end leaves
    // 0.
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

TEST (LogText, MalformedBytesBecomeReplacementCharacters)
{
    struct Row
    {
        const char* name;
        // A std::string with an explicit length, since the NUL row would end early as a plain C
        // string.
        std::string bytes;
        const char* text;
    };

    // Each byte that is not part of a valid character becomes its own U+FFFD, written
    // "\xef\xbf\xbd": the three bytes of a surrogate give three. Valid text after a bad byte
    // survives, and NUL is replaced too.
    const Row rows[] = {
        { "ascii", "[ 45%] ok", "[ 45%] ok" },
        { "well-formed", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5" },
        { "latin-1", "caf\xe9\n", "caf\xef\xbf\xbd\n" },
        { "lone continuation", "\x80x", "\xef\xbf\xbdx" },
        { "never a lead byte", "\xff\xf8", "\xef\xbf\xbd\xef\xbf\xbd" },
        { "overlong NUL", "\xc0\x80", "\xef\xbf\xbd\xef\xbf\xbd" },
        { "overlong three bytes", "\xe0\x80\xaf", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "past U+10FFFF", "\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "cut at the end", "a\xe2\x82", "a\xef\xbf\xbd\xef\xbf\xbd" },
        { "lead before ascii", "\xf0 \n", "\xef\xbf\xbd \n" },
        { "NUL",
          std::string ("a\0b", 3),
          "a\xef\xbf\xbd"
          "b" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (outputText (row.bytes.data(), row.bytes.size()), juce::String (juce::CharPointer_UTF8 (row.text)));
    }
}

// The runner's reads once reached the marker parser as malformed UTF-8, which juce::String copied
// past the end of its buffer (found by the marker fuzzer, this output).
TEST (ProgressMarkers, MalformedOutputStillGivesItsMarkers)
{
    // The first "%]" closes a bracket holding bad bytes and "x", which reads as 0. The second
    // closes "1\r", which trims to 1. The final "[99%" has no "]" and reports nothing.
    const std::string output =
        "[ 4\xc3\xa9 [\xd8\xd8\xd8\xd8\xd8\xd8\xd8\xd8\xd8x%]\xe2\x82\xac [1\r%]\xf0 \n\x9f\x8e\xb5[99%";

    for (size_t cut = 1; cut < output.size(); ++cut)
    {
        SCOPED_TRACE (cut);
        ProgressMarkers markers;
        std::vector<int> all;
        // Bytes of an unfinished character move to the second text. With a cut at 4, between \xc3
        // and \xa9, one byte is kept back: the first text gets 3 bytes and the second starts at
        // \xc3.
        const auto keep = incompleteUtf8Tail (output.data(), cut);

        for (auto text : { outputText (output.data(), cut - keep),
                           outputText (output.data() + cut - keep, output.size() - cut + keep) })
            for (auto p : markers.add (text))
                all.push_back (p);

        EXPECT_EQ (all, (std::vector<int>{ 0, 1 }));
    }
}

namespace
{
// The markers as first written: the whole waiting text searched again on every piece.
class ReferenceMarkers
{
public:
    std::vector<int> add (const juce::String& chunk)
    {
        std::vector<int> reported;
        pending += chunk;

        for (int end = pending.indexOf ("%]"); end >= 0; end = pending.indexOf ("%]"))
        {
            // The nearest "[" before the close wins; one further back is ignored.
            const auto open = pending.substring (0, end).lastIndexOfChar ('[');

            if (open >= 0)
            {
                // atoi stops at the first non-digit, so "12abc" gives 12 and "x" gives 0.
                const auto value = std::atoi (pending.substring (open + 1, end).trim().toRawUTF8());

                // A value out of range leaves last alone, so 45, 150, 45 reports 45 once.
                if (value != last && value >= 0 && value <= 100)
                {
                    reported.push_back (value);
                    last = value;
                }
            }

            // Drops the text up to and including this close even when no "[" was found; otherwise
            // the loop would find the same "%]" forever.
            pending = pending.substring (end + 2);
        }

        if (pending.length() > 4000)
            pending = pending.getLastCharacters (200);

        return reported;
    }

    juce::String pending;
    // Outside the valid range, so that a first marker of 0 still counts as new.
    int last = -1;
};
} // namespace

// Random output of markers, near-markers, noise and characters of several bytes, cut into random
// pieces: the reports and what waits are those of the plain search.
TEST (ProgressMarkers, AgreesWithThePlainSearchOnRandomOutput)
{
    const juce::StringArray atoms{ "[", "%", "]",  "%]", "[ 4", "5",      "0",   "100",
                                   " ", "x", "\n", "é",  "✓",   "[ 12%]", "[x%]" };
    // The fixed seed repeats the same output and cuts on each run of the test, so a failure can be
    // reproduced.
    juce::Random random (20261230);

    for (int run = 0; run < 200; ++run)
    {
        juce::String output;
        const int atomsInRun = random.nextInt (run % 10 == 0 ? 3000 : 300);

        // Every tenth run is long and mostly noise, so the cut to 200 characters happens too.
        for (int i = 0; i < atomsInRun; ++i)
            output << (run % 10 == 0 && random.nextInt (50) != 0 ? juce::String ("noise é ")
                                                                 : atoms[random.nextInt (atoms.size())]);

        ProgressMarkers markers;
        ReferenceMarkers reference;

        for (int at = 0; at < output.length();)
        {
            const int n = 1 + random.nextInt (120);
            const auto piece = output.substring (at, at + n);
            at += n;

            SCOPED_TRACE (juce::String (run) + " at " + juce::String (at));
            // Compared after each piece and not just at the end, so the trace names the piece
            // where the two first differ.
            ASSERT_EQ (markers.add (piece), reference.add (piece));
            ASSERT_EQ (markers.pendingLength(), reference.pending.length());
            ASSERT_EQ (markers.lastReported(), reference.last);
        }
    }
}
