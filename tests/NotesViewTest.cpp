#include "ui/NotesView.h"
#include "support/MouseEvents.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
hubui::NotesView viewOf (const juce::String& notes, const juce::String& installed = {})
{
    return hubui::NotesView (hubui::parseNotes (notes), installed);
}

struct HeightRow
{
    const char* name;
    const char* notes;
    int width;
    int expected;
};

std::ostream& operator<< (std::ostream& os, const HeightRow& row)
{
    return os << row.name;
}

class NotesHeight : public ::testing::TestWithParam<HeightRow>
{
};

// Each header is 40; an open version adds 24 per one-line change and 12 below its last.
TEST_P (NotesHeight, LayoutHeightCountsHeadersAndOpenChangeLines)
{
    const auto& row = GetParam();
    auto view = viewOf (row.notes);

    EXPECT_EQ (view.layoutHeight (row.width), row.expected);
    EXPECT_EQ (view.headerBounds.size(), view.versions.size());
}

INSTANTIATE_TEST_SUITE_P (NotesView,
                          NotesHeight,
                          ::testing::Values (HeightRow{ "noVersions", "", 500, 40 },
                                             HeightRow{ "noVersionsNarrow", "prose only", 10, 40 },
                                             HeightRow{ "openWithoutChanges", "1.0", 500, 52 },
                                             HeightRow{ "openWithTwoChanges", "1.0\n- a\n- b", 500, 100 },
                                             HeightRow{ "onlyTheFirstStartsOpen", "1.1\n- a\n1.0\n- b\n- c", 500, 116 },
                                             HeightRow{ "narrowKeepsShortLinesOnOneRow", "1.0\n- a", 120, 76 }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (NotesView, LongChangeLinesTakeMoreRowsInANarrowerView)
{
    auto view =
        viewOf ("1.0\n- " + juce::String::repeatedString ("Retuned the release curve so long tails fade evenly ", 4));
    const auto wide = view.layoutHeight (1200);
    const auto narrow = view.layoutHeight (400);
    const auto rows = [] (int height) { return (height - 40 - 4 - 12) / 20; };

    EXPECT_EQ ((wide - 56) % 20, 0);
    EXPECT_EQ ((narrow - 56) % 20, 0);
    EXPECT_GE (rows (wide), 1);
    EXPECT_GT (rows (narrow), rows (wide));
}

TEST (NotesView, ClickingAHeaderTogglesItAndTellsTheOwner)
{
    auto view = viewOf ("1.1\n- a\n1.0\n- b\n- c");
    view.setBounds (0, 0, 500, view.layoutHeight (500));
    int calls = 0;
    view.onHeightChanged = [&] { ++calls; };
    ASSERT_EQ (view.getHeight(), 116);

    view.mouseDown (mouseAt (view, 100, 96)); // second header, below the first's change
    EXPECT_EQ (view.expanded, (std::vector<bool>{ true, true }));
    EXPECT_EQ (view.getHeight(), 176);
    EXPECT_EQ (calls, 1);

    view.mouseDown (mouseAt (view, 100, 20));
    EXPECT_EQ (view.expanded, (std::vector<bool>{ false, true }));
    EXPECT_EQ (view.getHeight(), 140);
    EXPECT_EQ (calls, 2);

    // Below the rows, and on a change line: nothing.
    view.mouseDown (mouseAt (view, 100, 139));
    view.mouseDown (mouseAt (view, 100, 85));
    EXPECT_EQ (view.expanded, (std::vector<bool>{ false, true }));
    EXPECT_EQ (view.getHeight(), 140);
    EXPECT_EQ (calls, 2);
}

TEST (NotesView, HoverFollowsTheHeaderUnderTheMouse)
{
    auto view = viewOf ("1.1\n1.0");
    view.setBounds (0, 0, 500, view.layoutHeight (500));

    view.mouseMove (mouseAt (view, 10, 60));
    EXPECT_EQ (view.hoverIndex, 1);
    view.mouseMove (mouseAt (view, 10, 45)); // the 12 pixels below the open first version
    EXPECT_EQ (view.hoverIndex, -1);
    view.mouseMove (mouseAt (view, 10, 20));
    EXPECT_EQ (view.hoverIndex, 0);
    view.mouseExit (mouseAt (view, 10, 20));
    EXPECT_EQ (view.hoverIndex, -1);
}

struct MarkRow
{
    const char* name;
    const char* installed;
    const char* expectedMarks; // one character per version: 1 marked NEW
};

std::ostream& operator<< (std::ostream& os, const MarkRow& row)
{
    return os << row.name;
}

class NewMarks : public ::testing::TestWithParam<MarkRow>
{
};

TEST_P (NewMarks, OnlyVersionsNewerThanTheInstalledOneAreMarked)
{
    const auto& row = GetParam();
    auto view = viewOf ("1.3.0\n- a\n1.2.0\n- b\n1.10.0", row.installed);
    view.setBounds (0, 0, 500, view.layoutHeight (500));
    juce::Image image (juce::Image::ARGB, 500, view.getHeight(), true);
    {
        juce::Graphics g (image);
        view.paint (g);
    }

    std::string marks;

    for (auto& header : view.headerBounds)
    {
        const auto badge = juce::Rectangle<int> (104, header.getCentreY() - 8, 40, 16).reduced (2);
        int red = 0;

        for (int y = badge.getY(); y < badge.getBottom(); ++y)
            for (int x = badge.getX(); x < badge.getRight(); ++x)
                red += image.getPixelAt (x, y) == hubui::red ? 1 : 0;

        marks += red > badge.getWidth() * badge.getHeight() / 3 ? '1' : '0';
    }

    EXPECT_EQ (marks, row.expectedMarks);
}

INSTANTIATE_TEST_SUITE_P (NotesView,
                          NewMarks,
                          ::testing::Values (MarkRow{ "installedAtTheMiddleOne", "1.2.0", "101" },
                                             MarkRow{ "notInstalled", "", "000" },
                                             MarkRow{ "installedNewest", "1.10.0", "000" },
                                             MarkRow{ "installedOlderThanAll", "1.1.9", "111" }),
                          [] (const auto& p) { return std::string (p.param.name); });
} // namespace
