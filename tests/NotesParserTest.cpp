/*
 * Checks how patch notes text becomes versions with a label and changes. A file row of the reader
 * table is written to disk byte for byte, loaded through loadNotes and flattened by describe into
 * one string, so a whole result compares with one literal. Rows for a missing file and for a
 * folder expect no versions. A separate test parses text in memory and checks the counts that
 * summarize derives from it.
 */
#include "logic/NotesParser.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace
{
// Versions as text, one per line: "version|label|change;change".
std::string describe (const std::vector<hubui::NoteVersion>& versions)
{
    juce::StringArray lines;

    // A version without a label or changes keeps both bars, so "1.4.0" alone reads "1.4.0||" and
    // an empty field can't be mistaken for its neighbour.
    for (auto& v : versions)
        lines.add (v.version + "|" + v.label + "|" + v.changes.joinIntoString (";"));

    return lines.joinIntoString ("\n").toStdString();
}

enum class Source
{
    file,
    missing,
    folder
};

struct ReaderRow
{
    const char* name;
    Source source;
    // Written up to the first zero byte, and unused by the missing and folder rows.
    const char* bytes;
    const char* expected;
};

// GoogleTest prints a failing row through this; without it the row would appear as raw bytes.
std::ostream& operator<< (std::ostream& os, const ReaderRow& row)
{
    return os << row.name;
}

class NotesReader : public ::testing::TestWithParam<ReaderRow>
{
protected:
    TempHome home;
};

TEST_P (NotesReader, ReadsTheVersionsOfAFile)
{
    const auto& row = GetParam();
    const auto path = home.path().getChildFile ("Korvel.txt");

    if (row.source == Source::file)
    {
        // Raw bytes, not text, so the carriage returns and the Latin-1 byte reach the reader
        // unchanged.
        ASSERT_TRUE (path.replaceWithData (row.bytes, std::strlen (row.bytes)));
    }
    else if (row.source == Source::folder)
    {
        // Creating a file inside creates its parent too, so the path itself becomes a folder.
        ASSERT_TRUE (path.getChildFile ("inner.txt").create().wasOk());
    }

    EXPECT_EQ (describe (hubui::loadNotes (path)), row.expected);
}

INSTANTIATE_TEST_SUITE_P (
    PatchNotes,
    NotesReader,
    ::testing::Values (
        ReaderRow{ "crlf",
                   Source::file,
                   "1.4.0 | Spring\r\n- One\r\n- Two\r\n\r\n1.3.0\r\n- Three\r\n",
                   "1.4.0|Spring|One;Two\n1.3.0||Three" },
        ReaderRow{ "lf", Source::file, "1.4.0 | Spring\n- One\n1.3.0\n- Three", "1.4.0|Spring|One\n1.3.0||Three" },
        ReaderRow{ "cr", Source::file, "1.4.0 | Spring\r- One\r1.3.0\r- Three\r", "1.4.0|Spring|One\n1.3.0||Three" },
        ReaderRow{ "barRightAfterVersion", Source::file, "1.4.0|\n- One", "1.4.0||One" },
        ReaderRow{ "noBar", Source::file, "1.4.0\n", "1.4.0||" },
        ReaderRow{
            "barsAfterTheFirstStayInTheLabel", Source::file, "2.0 | Big | bold | new\n", "2.0|Big | bold | new|" },
        ReaderRow{ "whiteSpaceAroundVersionAndLabel", Source::file, "1.4.0 \t|  Spring  \t\n", "1.4.0|Spring|" },
        ReaderRow{ "leadingVIsProse", Source::file, "v1.4.0\n- One\n1.3.0\n- Two", "1.3.0||Two" },
        ReaderRow{ "indentedLinesAreProse", Source::file, "1.4.0\n  - Indented\n 1.3.0\n- Kept", "1.4.0||Kept" },
        ReaderRow{ "hyphenWithoutSpaceIsProse", Source::file, "1.4.0\n-text\n- kept", "1.4.0||kept" },
        ReaderRow{ "loneHyphenAndSpaceIsProse", Source::file, "1.4.0\n- \n-\n- kept", "1.4.0||kept" },
        ReaderRow{
            "changeTextKeepsItsInnerSpaces", Source::file, "1.4.0\n-   three spaces  \n", "1.4.0||  three spaces" },
        ReaderRow{ "changeBeforeAnyVersionIsDropped", Source::file, "- Orphan\n# Notes\n1.0\n- One", "1.0||One" },
        ReaderRow{ "proseOnly", Source::file, "Patch notes\nNothing here yet.\n", "" },
        ReaderRow{ "versionWithoutChanges", Source::file, "1.1\n1.0\n- One", "1.1||\n1.0||One" },
        // Not UTF-8, though "\xe9 l" looks like one character to a check of lead bytes alone.
        ReaderRow{ "latin1", Source::file, "1.4.0 | Caf\xe9 label\n- One\n", "1.4.0|Caf\xc3\xa9 label|One" },
        ReaderRow{ "empty", Source::file, "", "" },
        ReaderRow{ "missingFile", Source::missing, "", "" },
        ReaderRow{ "folder", Source::folder, "", "" }),
    [] (const auto& p) { return std::string (p.param.name); });

TEST (PatchNotes, SummaryGivesVersionLabelAndChangeCount)
{
    // The prose line neither ends 1.2.0 nor counts as a change, so that version has 2. The last
    // line has no line break after it and must still count.
    const auto summaries = hubui::summarize (hubui::parseNotes ("1.2.0 | Faster\n- a\n- b\nprose\n1.1.0\n1.0.0\n- c"));

    ASSERT_EQ (summaries.size(), 3u);
    EXPECT_EQ (summaries[0].version, "1.2.0");
    EXPECT_EQ (summaries[0].label, "Faster");
    EXPECT_EQ (summaries[0].changes, 2);
    EXPECT_EQ (summaries[1].version, "1.1.0");
    EXPECT_EQ (summaries[1].label, "");
    EXPECT_EQ (summaries[1].changes, 0);
    EXPECT_EQ (summaries[2].changes, 1);
}
} // namespace
