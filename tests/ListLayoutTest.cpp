/*
 * Pins the pixel geometry and the fixed texts of the list view, without painting anything. The
 * layout functions take sizes, label widths and a scroll offset and return rectangles or ranges,
 * so the expected numbers can be worked out by hand. The same measures recur throughout: a
 * 200-pixel sidebar, rows of 96 pixels that start at y 92, and a 28-pixel footer. A change to one
 * of them shifts the numbers in several tests at once.
 */
#include "ui/ListLayout.h"
#include "ui/ListTexts.h"
#include "ui/RowLayout.h"

#include <gtest/gtest.h>

namespace layout = hubui::listlayout;

// The bar is built leftwards: an 18-pixel margin, Update all, a gap of 10, the check button, a gap
// of 10, then search at a fixed 220. Each button is its label width plus 26, so a label of 110
// gives 136.
TEST (ListLayout, ToolbarFromTheRightEdge)
{
    // A short update label still gets an 84-pixel label area; a longer one pushes the rest left.
    const auto shortLabel = layout::toolbar (1280, 60, 110);
    EXPECT_EQ (shortLabel.updateAll, juce::Rectangle<int> (1152, 12, 110, 28));
    EXPECT_EQ (shortLabel.check, juce::Rectangle<int> (1006, 12, 136, 28));
    EXPECT_EQ (shortLabel.search, juce::Rectangle<int> (776, 12, 220, 28));

    for (const int width : { 1040, 1280, 2000 })
    {
        SCOPED_TRACE (width);
        const auto bar = layout::toolbar (width, 97, 110);
        EXPECT_EQ (bar.updateAll.getRight(), width - 18);
        // 97 is above the 84 minimum, so the label's own width counts here.
        EXPECT_EQ (bar.updateAll.getWidth(), 97 + 26);
        EXPECT_EQ (bar.check.getRight(), bar.updateAll.getX() - 10);
        EXPECT_EQ (bar.search.getRight(), bar.check.getX() - 10);
        EXPECT_EQ (bar.search.getWidth(), 220);
    }
}

TEST (ListLayout, RowColumnsLineUpWithTheirHeadingsAtEverySize)
{
    for (const int width : { 1040, 1280, 2000 })
    {
        SCOPED_TRACE (width);
        const auto h = layout::headings (width);
        // 188 is the row's top edge, which is where the second row lies at offset 0: 92 + 96.
        const auto row = hubui::rowlayout::boxes (width, 188);

        EXPECT_EQ (row.title.getX(), h.name.getX());
        EXPECT_EQ (row.version.getX(), h.version.getX());
        EXPECT_EQ (row.ready.getX(), h.version.getX());
        EXPECT_EQ (row.status.getX(), h.status.getX());
        EXPECT_EQ (row.detail.getX(), h.status.getX());
        EXPECT_EQ (static_cast<int> (row.progress.getX()), h.status.getX());
        // The version and status columns keep their distance from the right edge, so extra window
        // width goes to the name column.
        EXPECT_EQ (h.version.getX(), width - 596);
        EXPECT_EQ (h.status.getX(), width - 458);
        // The name block ends where the version column begins, less a gap.
        EXPECT_EQ (row.title.getRight(), width - 606);
        EXPECT_EQ (row.row, juce::Rectangle<int> (200, 188, width - 200, 96));
    }
}

TEST (ListLayout, ScrollClamp)
{
    // The largest offset is content less view, and never below 0: 960 - 780 = 180, while 96 - 780
    // would be negative and gives 0.
    struct Row
    {
        float scroll;
        int content;
        int view;
        float expected;
    };

    const Row rows[] = {
        { 500.0f, 960, 780, 180.0f }, // shrunk below the offset: pulled back to the last full view
        { 180.5f, 960, 780, 180.0f }, { 50.0f, 960, 780, 50.0f },
        { -20.0f, 960, 780, 0.0f },   { 100.0f, 96, 780, 0.0f }, // the rows fit
        { 100.0f, 0, 780, 0.0f },
    };

    for (const auto& row : rows)
        EXPECT_FLOAT_EQ (layout::clampScroll (row.scroll, row.content, row.view), row.expected)
            << row.scroll << " in " << row.content << " over " << row.view;
}

TEST (ListLayout, RowsVisitedAndClosingRule)
{
    // Row i is drawn at 92 + 96 * i less the offset cut to whole pixels. At height 900 the footer
    // starts at 872, so at offset 0 row 8, at 860, is still visited and row 9, at 956, is not.
    struct Row
    {
        int rows;
        float scroll;
        int height;
        int first;
        // One past the last row visited, so first equal to end means there is nothing to draw.
        int end;
        // The bottom edge of the last visited row. At offset 95.9 the cut gives 95, hence 92 + 960
        // - 95 = 957.
        int closingY;
    };

    const Row rows[] = {
        { 10, 0.0f, 900, 0, 9, 956 },    // row 9 starts below the footer's top
        { 10, 180.0f, 900, 1, 10, 872 }, // row 0 lies wholly above; the rule closes the last row
        { 10, 95.9f, 900, 0, 10, 957 },  // offset truncated: row 0 still shows one pixel
        { 10, 96.0f, 900, 1, 10, 956 },  { 3, 0.0f, 900, 0, 3, 380 },
        { 0, 0.0f, 900, 0, 0, 92 },      { 10, 0.0f, 1400, 0, 10, 1052 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.rows) + " rows at " + juce::String (row.scroll) + ", H " +
                      juce::String (row.height));
        const auto range = layout::rowRange (row.rows, row.scroll, row.height);
        EXPECT_EQ (range.first, row.first);
        EXPECT_EQ (range.end, row.end);
        EXPECT_EQ (range.closingY, row.closingY);
    }
}

TEST (ListLayout, ScrollThumb)
{
    // Ten rows at H = 900: v = 780 over 960 of content.
    const auto top = layout::scrollThumb (1280, 780, 960, 0.0f);
    ASSERT_TRUE (top.has_value());
    EXPECT_FLOAT_EQ (top->getX(), 1271.0f);
    EXPECT_FLOAT_EQ (top->getY(), 95.0f);
    EXPECT_FLOAT_EQ (top->getWidth(), 5.0f);
    EXPECT_FLOAT_EQ (top->getHeight(), 627.75f); // 633.75 long, drawn 6 shorter

    const auto bottom = layout::scrollThumb (1280, 780, 960, 180.0f);
    ASSERT_TRUE (bottom.has_value());
    EXPECT_FLOAT_EQ (bottom->getY(), 95.0f + 780.0f - 633.75f);

    // A very long list keeps a 30-pixel thumb.
    const auto longList = layout::scrollThumb (1280, 780, 96000, 95220.0f);
    // The share would be only about 6 pixels, so the minimum of 30 applies, drawn as 24. The
    // travel has to use the raised length too, or the thumb would run past the end at the last
    // offset.
    ASSERT_TRUE (longList.has_value());
    EXPECT_FLOAT_EQ (longList->getHeight(), 24.0f);
    EXPECT_FLOAT_EQ (longList->getBottom(), 95.0f + 780.0f - 6.0f);

    // Content that just fits has nothing to scroll, so equality already gives no thumb.
    EXPECT_FALSE (layout::scrollThumb (1280, 780, 780, 0.0f).has_value());
    EXPECT_FALSE (layout::scrollThumb (1280, 780, 96, 0.0f).has_value());
}

TEST (ListTexts, FooterEmptyListAndUpdateLabel)
{
    EXPECT_EQ (hubui::listtexts::footer (10, "Ready"),
               juce::String (juce::CharPointer_UTF8 ("10 items   \xc2\xb7   Ready")));
    EXPECT_EQ (hubui::listtexts::emptyList (3), "Everything is up to date.");

    // Tab 3 lists the updates, where being empty is good news. The other tabs are empty only
    // because of the search, and say so.
    for (const int tab : { 0, 1, 2 })
    {
        EXPECT_EQ (hubui::listtexts::emptyList (tab), "Nothing matches that search.");
    }

    // The count is left out at zero instead of being shown as (0).
    EXPECT_EQ (hubui::listtexts::updateAllLabel (0), "Update all");
    EXPECT_EQ (hubui::listtexts::updateAllLabel (3), "Update all (3)");
}
