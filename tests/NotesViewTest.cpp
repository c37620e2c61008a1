/*
 * Tests the notes view at two levels: the geometry it reports and the pixels it paints. viewOf
 * parses text into a view, which is sized with layoutHeight and then clicked or painted into a
 * clear image. paintDirect is a second, simpler drawing of the same notes that ignores the clip;
 * paintWindow runs it and the view's own paint through the same scrolled window, and
 * firstDifference names the first pixel where they part. Smaller tests compare cropped areas with
 * text drawn on its own. Tests that change expanded do so before layoutHeight, since the height
 * depends on it.
 */
#include "ui/NotesView.h"
#include "logic/Version.h"
#include "support/MouseEvents.h"
#include "ui/Fonts.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>

namespace
{
// Leaving out the installed version stands for a plugin that is not installed: no version then
// counts as newer, so no NEW mark and no bright change lines.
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

    // Besides returning the height, this call fills headerBounds, so it has to come before the
    // size check below.
    EXPECT_EQ (view.layoutHeight (row.width), row.expected);
    // A closed version keeps its header, so the two lists match in length whatever is open.
    EXPECT_EQ (view.headerBounds.size(), view.versions.size());
}

// For onlyTheFirstStartsOpen the open 1.1 takes 40 + 24 + 12 = 76 and the closed 1.0 only its
// header, 40, which makes 116. An open version without changes still gets the 12 below: 52. With
// no versions the height is 40, the room for the single line shown instead.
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
    // Undoes the height of one open version with one change: 40 for the header, 4 after the change
    // and 12 below it leave 20 per text row. A height of 96 gives (96 - 56) / 20 = 2 rows.
    const auto rows = [] (int height) { return (height - 40 - 4 - 12) / 20; };

    // The division in rows drops any remainder, so a height that is a few pixels off would go
    // unnoticed without these two checks.
    EXPECT_EQ ((wide - 56) % 20, 0);
    EXPECT_EQ ((narrow - 56) % 20, 0);
    EXPECT_GE (rows (wide), 1);
    EXPECT_GT (rows (narrow), rows (wide));
}

TEST (NotesView, ClickingAHeaderTogglesItAndTellsTheOwner)
{
    auto view = viewOf ("1.1\n- a\n1.0\n- b\n- c");
    // The view needs a real size first: the clicks below are expected to change its height from
    // this starting point.
    view.setBounds (0, 0, 500, view.layoutHeight (500));
    int calls = 0;
    view.onHeightChanged = [&] { ++calls; };
    ASSERT_EQ (view.getHeight(), 116);

    // The first version ends at 40 + 24 + 12 = 76, so the second header covers 76 to 115 and 96 is
    // its middle. Opening it adds two changes and the gap, 2 * 24 + 12 = 60, and 116 becomes 176.
    view.mouseDown (mouseAt (view, 100, 96)); // second header, below the first's change
    EXPECT_EQ (view.expanded, (std::vector<bool>{ true, true }));
    EXPECT_EQ (view.getHeight(), 176);
    EXPECT_EQ (calls, 1);

    // Closing the first version takes away its change and gap, 24 + 12 = 36, so 176 becomes 140.
    // The second version stays open: versions toggle independently.
    view.mouseDown (mouseAt (view, 100, 20));
    EXPECT_EQ (view.expanded, (std::vector<bool>{ false, true }));
    EXPECT_EQ (view.getHeight(), 140);
    EXPECT_EQ (calls, 2);

    // Below the rows, and on a change line: nothing.
    view.mouseDown (mouseAt (view, 100, 139));
    // With the first version closed, the second header covers 40 to 79 and its first change starts
    // at 84, so 85 is on text and not on a header.
    view.mouseDown (mouseAt (view, 100, 85));
    EXPECT_EQ (view.expanded, (std::vector<bool>{ false, true }));
    EXPECT_EQ (view.getHeight(), 140);
    EXPECT_EQ (calls, 2);
}

TEST (NotesView, HoverFollowsTheHeaderUnderTheMouse)
{
    // The first version is open without changes: its header covers 0 to 39, the gap 40 to 51, and
    // the second header starts at 52. That is why 60 hits index 1 and 45 hits nothing.
    auto view = viewOf ("1.1\n1.0");
    view.setBounds (0, 0, 500, view.layoutHeight (500));

    view.mouseMove (mouseAt (view, 10, 60));
    EXPECT_EQ (view.hoverIndex, 1);
    view.mouseMove (mouseAt (view, 10, 45)); // the 12 pixels below the open first version
    EXPECT_EQ (view.hoverIndex, -1);
    view.mouseMove (mouseAt (view, 10, 20));
    EXPECT_EQ (view.hoverIndex, 0);
    // The position still lies on the first header, so the hover has to be cleared by the exit
    // itself and not by where the mouse was.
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
    // 1.10.0 stands last on purpose of the comparison: its parts compare as numbers, 10 above 3,
    // where a plain text comparison would put it below 1.2.0. The marks follow the order of the
    // notes, not the order of the versions.
    auto view = viewOf ("1.3.0\n- a\n1.2.0\n- b\n1.10.0", row.installed);
    view.setBounds (0, 0, 500, view.layoutHeight (500));
    juce::Image image (juce::Image::ARGB, 500, view.getHeight(), true);
    {
        // The inner scope ends the Graphics before the pixels are read, so any drawing it still
        // holds is finished by then.
        juce::Graphics g (image);
        view.paint (g);
    }

    std::string marks;

    for (auto& header : view.headerBounds)
    {
        // The badge is 40 by 16 at x 104, centred on the header. Taking 2 off each side leaves 36
        // by 12 and keeps most of the blended corner pixels out of the count.
        const auto badge = juce::Rectangle<int> (104, header.getCentreY() - 8, 40, 16).reduced (2);
        int red = 0;

        for (int y = badge.getY(); y < badge.getBottom(); ++y)
            for (int x = badge.getX(); x < badge.getRight(); ++x)
                red += image.getPixelAt (x, y) == hubui::red ? 1 : 0;

        // The white letters cover part of the badge, so a third of its 36 * 12 = 432 pixels is
        // enough: more than 144 exactly red pixels count as a mark.
        marks += red > badge.getWidth() * badge.getHeight() / 3 ? '1' : '0';
    }

    EXPECT_EQ (marks, row.expectedMarks);
}

// An equal version is not newer, so installing 1.2.0 marks 1.3.0 and 1.10.0 but not 1.2.0 itself,
// which gives "101".
INSTANTIATE_TEST_SUITE_P (NotesView,
                          NewMarks,
                          ::testing::Values (MarkRow{ "installedAtTheMiddleOne", "1.2.0", "101" },
                                             MarkRow{ "notInstalled", "", "000" },
                                             MarkRow{ "installedNewest", "1.10.0", "000" },
                                             MarkRow{ "installedOlderThanAll", "1.1.9", "111" }),
                          [] (const auto& p) { return std::string (p.param.name); });
} // namespace

namespace
{
// Where two images of one size first differ, or empty when every pixel is the same.
std::string firstDifference (const juce::Image& a, const juce::Image& b)
{
    // Checked first because the loops take their limits from a alone and would read outside a
    // smaller b.
    if (a.getBounds() != b.getBounds())
        return "sizes differ";

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return "at " + std::to_string (x) + "," + std::to_string (y) + ": " +
                       a.getPixelAt (x, y).toDisplayString (true).toStdString() + " against " +
                       b.getPixelAt (x, y).toDisplayString (true).toStdString();

    return {};
}

// The rows visible from scrollY down, as the viewport paints them: moved up and clipped.
template <typename Painter>
juce::Image paintWindow (int width, int height, int scrollY, Painter&& painter)
{
    // Cleared to transparent, so rows that nobody paints compare equal in two windows of the same
    // size.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    // Moves the content up: with scrollY at 7, row 7 of the view lands on row 0 of the image. The
    // image's own edges do the clipping.
    g.setOrigin ({ 0, -scrollY });
    painter (g);
    return image;
}

int directLines (const juce::String& change, int width)
{
    // The text is drawn width - 50 wide, and the estimate keeps another 20 in reserve because
    // wrapping at words leaves rows partly empty. At a width of 170 both branches give 100; below
    // that the divisor stays at 100, since width - 70 would shrink to zero and then turn negative.
    const auto divisor = width <= 170 ? 100.0f : static_cast<float> (width - 70);
    // Rounds up to whole rows: at a width of 500 the divisor is 430, so text 900 pixels long gets
    // 3 rows. An empty change still takes one.
    return std::max (1, static_cast<int> (std::ceil (hubui::stringWidth (hubui::ui (13.5f, false), change) / divisor)));
}

// The notes drawn the plain way, every version and every change line whatever the clip, rows
// placed as they are drawn: what the view must match on ordinary notes.
void paintDirect (const hubui::NotesView& view, juce::Graphics& g)
{
    const auto width = view.getWidth();
    // Top of the version being drawn. It is carried from one version to the next here instead of
    // being read from headerBounds, so a misplaced row in the view shows up as a difference.
    int y = 0;

    for (size_t i = 0; i < view.versions.size(); ++i)
    {
        const auto& v = view.versions[i];
        const auto m = static_cast<float> (y + 20);
        // The empty check comes first, so nothing is compared with, or marked newer than, a
        // version that isn't there.
        const bool fresh = view.installedVersion.isNotEmpty() && hubui::newer (v.version, view.installedVersion);

        // A hover index of -1 matches no version. The highlight is drawn before the rest of the
        // header, or it would cover the text.
        if (view.hoverIndex == static_cast<int> (i))
        {
            g.setColour (juce::Colour (0xff232325));
            g.fillRoundedRectangle (0.0f, static_cast<float> (y + 3), static_cast<float> (width), 34.0f, 6.0f);
        }

        g.setColour (juce::Colour (0xff2a2a2c));
        // The rule takes the last of the header's 40 rows, y + 39, and so stays inside the header.
        g.fillRect (0, y + 39, width, 1);

        juce::Path triangle;

        // An open version points down and a closed one points right, both around the header's
        // middle.
        if (view.expanded[i])
            triangle.addTriangle (9.0f, m - 3.0f, 19.0f, m - 3.0f, 14.0f, m + 4.0f);
        else
            triangle.addTriangle (11.0f, m - 5.0f, 11.0f, m + 5.0f, 18.0f, m);

        g.setColour (hubui::text2);
        g.fillPath (triangle);
        g.setColour (hubui::text);
        g.setFont (hubui::ui (15.0f, true));
        g.drawText (v.version, 32, y, 70, 40, juce::Justification::centredLeft, true);

        if (fresh)
        {
            g.setColour (hubui::red);
            g.fillRoundedRectangle ({ 104.0f, m - 8.0f, 40.0f, 16.0f }, 4.0f);
            g.setColour (juce::Colours::white);
            g.setFont (hubui::ui (10.5f, true));
            g.drawText ("NEW", juce::Rectangle<float> (104.0f, m - 8.0f, 40.0f, 16.0f), juce::Justification::centred);
        }

        g.setColour (hubui::text3);
        g.setFont (hubui::ui (12.5f, false));

        // The badge ends at 104 + 40 = 144, so a label beside it starts 12 further on, at 156;
        // without a badge it takes the badge's place.
        if (v.label.isNotEmpty())
            g.drawText (v.label, fresh ? 156 : 104, y, 160, 40, juce::Justification::centredLeft, true);

        const auto count = v.changes.size();
        // Drawn for closed versions too, with the font and colour set above for the label. The box
        // ends 12 before the right edge: width - 140 + 128.
        g.drawText (juce::String (count) + (count == 1 ? " change" : " changes"),
                    width - 140,
                    y,
                    128,
                    40,
                    juce::Justification::centredRight,
                    true);
        y += 40;

        // A closed version ends at its header, without the gap of 12 below.
        if (!view.expanded[i])
            continue;

        auto cy = y + 4;
        g.setFont (hubui::ui (13.5f, false));

        for (auto& change : v.changes)
        {
            const auto lines = directLines (change, width);
            g.setColour (fresh ? hubui::text : hubui::text2);
            g.fillEllipse (36.0f, static_cast<float> (cy + 8), 4.0f, 4.0f);
            // The last argument forbids squeezing the letters to make them fit, so the text wraps
            // at its full width and is cut only when the given rows run out.
            g.drawFittedText (change, 50, cy, width - 50, lines * 20, juce::Justification::topLeft, lines, 1.0f);
            cy += lines * 20 + 4;
        }

        // cy already includes the 4 after the last change, which the gap replaces. Two one-line
        // changes under a header ending at 40 move cy from 44 to 68 to 92, and 92 - 4 + 12 = 100.
        // Without changes cy is 44, which gives 52.
        y = cy - 4 + 12; // the change rows, then the gap under the last
    }
}

struct DirectRow
{
    const char* name;
    const char* notes;
    const char* installed;
    // Needs one entry per version in the notes, because paintDirect indexes it with the version's
    // position.
    std::vector<bool> expanded;
    int hover;
    int width;
};

std::ostream& operator<< (std::ostream& os, const DirectRow& row)
{
    return os << row.name;
}

class NotesPaintDirect : public ::testing::TestWithParam<DirectRow>
{
};

// The view draws only the rows its clip reaches: through any window a viewport could show,
// ordinary notes come out as the plain drawing of everything gives them.
TEST_P (NotesPaintDirect, EveryWindowMatchesThePlainDrawing)
{
    const auto& row = GetParam();
    auto view = viewOf (row.notes, row.installed);
    // Set before the layout on the next lines: the open versions decide the height and where the
    // headers fall.
    view.expanded = row.expanded;
    view.hoverIndex = row.hover;
    view.setBounds (0, 0, row.width, view.layoutHeight (row.width));
    // Makes sure the view is much taller than the 50 row windows below, so that scrolling really
    // cuts it in several places.
    ASSERT_GT (view.getHeight(), 200);

    // Paints the same window twice, once with the view and once with the plain drawing, and
    // returns where they differ. Windows near the end reach past the view; there both images have
    // to stay clear.
    const auto whole = [&] (int height, int scrollY)
    {
        const auto shown = paintWindow (row.width, height, scrollY, [&] (juce::Graphics& g) { view.paint (g); });
        const auto direct =
            paintWindow (row.width, height, scrollY, [&] (juce::Graphics& g) { paintDirect (view, g); });
        return firstDifference (shown, direct);
    };

    EXPECT_EQ (whole (view.getHeight(), 0), "") << "the whole view";

    // Windows 50 rows high, starting on every seventh row: they cut through headers, dots and
    // wrapped lines alike.
    for (int scrollY = 0; scrollY < view.getHeight(); scrollY += 7)
        EXPECT_EQ (whole (50, scrollY), "") << "scrolled to " << scrollY;
}

// Covers the cases that place rows differently: a heading that is prose, a change long enough to
// wrap, a very short one, a version without label or changes, and versions with one, two and three
// changes.
constexpr const char* releaseNotes =
    "Korvel release notes\n"
    "1.3.0 | Beta\n"
    "- Retuned the release curve so long tails fade evenly\n"
    "- A much longer change line that says what moved in the filter section, why the "
    "resonance now tracks the cutoff, and which presets were saved again because of it\n"
    "- Fixed\n"
    "1.2.0 | Stable\n"
    "- Lower CPU use while the plugin is bypassed\n"
    "1.1.0\n"
    "1.0.0 | First release\n"
    "- Everything\n"
    "- Else\n";

// With 1.2.0 installed only 1.3.0 is newer, so badge, shifted label and bright text appear beside
// plain ones. The width of 150 reaches the fixed divisor in directLines, and the hover moves over
// a different version in each hovered row.
INSTANTIATE_TEST_SUITE_P (
    NotesView,
    NotesPaintDirect,
    ::testing::Values (DirectRow{ "firstOpen", releaseNotes, "1.2.0", { true, false, false, false }, -1, 500 },
                       DirectRow{ "allOpenHovered", releaseNotes, "1.2.0", { true, true, true, true }, 1, 500 },
                       DirectRow{ "narrow", releaseNotes, "", { true, true, false, true }, 3, 150 },
                       DirectRow{ "wideNotInstalled", releaseNotes, "", { true, false, true, true }, 0, 1206 }),
    [] (const auto& p) { return std::string (p.param.name); });

struct CutRow
{
    const char* name;
    juce::String change;
    juce::String shown;
};

std::ostream& operator<< (std::ostream& os, const CutRow& row)
{
    return os << row.name;
}

class ChangeCut : public ::testing::TestWithParam<CutRow>
{
};

TEST_P (ChangeCut, LongChangeLinesAreShownCutWithAnEllipsis)
{
    EXPECT_EQ (hubui::NotesView::shownChange (GetParam().change), GetParam().shown);
}

const juce::String ellipsis = juce::String::fromUTF8 ("\xe2\x80\xa6");
// "retuned " is 8 characters long, so this many repeats give exactly 1024 * 1024 characters.
const juce::String megabyteLine = juce::String::repeatedString ("retuned ", 1024 * 1024 / 8);
// Taken from the view, so the rows below move with the limit when it changes.
constexpr int longest = hubui::NotesView::longestChange;

// The limit counts the kept text alone: a change of exactly that length is untouched, while one
// character more gives the full limit plus the ellipsis. White space at the cut is dropped before
// the ellipsis is added, which is why the megabyte row trims its end.
INSTANTIATE_TEST_SUITE_P (
    NotesView,
    ChangeCut,
    ::testing::Values (CutRow{ "ordinary", "Retuned the release curve", "Retuned the release curve" },
                       CutRow{ "atTheLimit",
                               juce::String::repeatedString ("a", longest),
                               juce::String::repeatedString ("a", longest) },
                       CutRow{ "oneOver",
                               juce::String::repeatedString ("a", longest + 1),
                               juce::String::repeatedString ("a", longest) + ellipsis },
                       // Counted in characters: two bytes each here, and never cut inside one.
                       CutRow{ "accents",
                               juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), longest + 5),
                               juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), longest) + ellipsis },
                       CutRow{ "oneMegabyte", megabyteLine, megabyteLine.substring (0, longest).trimEnd() + ellipsis }),
    [] (const auto& p) { return std::string (p.param.name); });

// A site may send a change line of a megabyte: the view lays it out and draws it as its cut
// text, a few rows high, not as the thousands of rows the whole line would take.
TEST (NotesView, AMegabyteChangeLineIsLaidOutAndDrawnAsItsCutText)
{
    const auto cut = megabyteLine.substring (0, longest).trimEnd() + ellipsis;

    for (const auto width : { 532, 1206 })
    {
        // Built straight from a version with one change, without the parser. Both views hold a
        // single version, which starts open, and differ only in the length of that change.
        hubui::NotesView whole ({ { "1.0.0", {}, juce::StringArray (megabyteLine) } }, {});
        hubui::NotesView shortened ({ { "1.0.0", {}, juce::StringArray (cut) } }, {});
        whole.setBounds (0, 0, width, whole.layoutHeight (width));
        shortened.setBounds (0, 0, width, shortened.layoutHeight (width));

        EXPECT_EQ (whole.getHeight(), shortened.getHeight()) << width;
        // Comparing the two views alone would miss a mistake they share, so the height is also
        // worked out independently: header, text rows, 4 after the change and 12 below. Ten rows
        // would make 40 + 200 + 16 = 256.
        EXPECT_EQ (whole.getHeight(), 40 + directLines (cut, width) * 20 + 4 + 12) << width;

        const auto drawn = paintWindow (width, 430, 0, [&] (juce::Graphics& g) { whole.paint (g); });
        const auto expected = paintWindow (width, 430, 0, [&] (juce::Graphics& g) { shortened.paint (g); });
        EXPECT_EQ (firstDifference (drawn, expected), "") << width;
    }
}

// An owner that sized the view without laying it out for that width: the rows are placed for
// the width drawn, so the clicks meet what is shown.
TEST (NotesView, PaintLaysTheRowsOutForTheWidthItDraws)
{
    auto view = viewOf (releaseNotes, "1.2.0");
    // Places the rows for a width of 200, where the long change wraps into more rows than at 500.
    // Setting the bounds afterwards leaves that old placement for paint to replace.
    view.layoutHeight (200);
    view.setBounds (0, 0, 500, 400);

    const auto shown = paintWindow (500, 400, 0, [&] (juce::Graphics& g) { view.paint (g); });
    const auto direct = paintWindow (500, 400, 0, [&] (juce::Graphics& g) { paintDirect (view, g); });

    EXPECT_EQ (firstDifference (shown, direct), "");
    auto laidOutAt500 = viewOf (releaseNotes, "1.2.0");
    laidOutAt500.layoutHeight (500);
    // Has to follow the paint above, which is what brings the headers up to date. A fresh view
    // laid out at 500 supplies the positions that clicks should be matched against.
    EXPECT_EQ (view.headerBounds, laidOutAt500.headerBounds);
}

// The text alone, drawn as the view draws it, on a clear image of the view's size.
juce::Image textAlone (juce::Rectangle<int> size,
                       const juce::String& words,
                       juce::Rectangle<int> box,
                       const juce::Font& font,
                       juce::Justification justification)
{
    // On a clear image each pixel's alpha holds how much of it the text covers, so a shifted or
    // differently sized letter shows even where the colour is the same.
    juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    juce::Graphics g (image);
    g.setColour (hubui::text3);
    g.setFont (font);
    g.drawText (words, box, justification, true);
    return image;
}

juce::Image crop (const juce::Image& image, juce::Rectangle<int> area)
{
    // A clipped image still refers to the pixels of its source; the copy stands on its own.
    return image.getClippedImage (area).createCopy();
}

struct CountRow
{
    const char* name;
    const char* notes;
    // Position in the notes, counted from 0, used to pick the header.
    size_t version;
    const char* expected;
};

std::ostream& operator<< (std::ostream& os, const CountRow& row)
{
    return os << row.name;
}

class ChangeCount : public ::testing::TestWithParam<CountRow>
{
};

// Right-aligned at the header's end, open or closed: "1 change", else "N changes".
TEST_P (ChangeCount, HeaderSaysHowManyChanges)
{
    const auto& row = GetParam();
    auto view = viewOf (row.notes);
    view.setBounds (0, 0, 500, view.layoutHeight (500));
    const auto image = paintWindow (500, view.getHeight(), 0, [&] (juce::Graphics& g) { view.paint (g); });
    const auto header = view.headerBounds[row.version];
    // The count's box, above the rule along the bottom of the row.
    const juce::Rectangle<int> box (360, header.getY(), 128, 39);
    // The box starts at 500 - 140 = 360. It keeps the full 40 rows so that the text is centred as
    // in the view, while the compared crop stops at 39 to leave out the rule.
    const auto expected = textAlone (view.getLocalBounds(),
                                     row.expected,
                                     { 360, header.getY(), 128, 40 },
                                     hubui::ui (12.5f, false),
                                     juce::Justification::centredRight);

    EXPECT_EQ (firstDifference (crop (image, box), crop (expected, box)), "");
}

INSTANTIATE_TEST_SUITE_P (NotesView,
                          ChangeCount,
                          ::testing::Values (CountRow{ "one", "1.0\n- a", 0, "1 change" },
                                             CountRow{ "none", "1.0", 0, "0 changes" },
                                             CountRow{ "two", "1.0\n- a\n- b", 0, "2 changes" },
                                             CountRow{ "oneInAClosedVersion", "1.1\n1.0\n- a", 1, "1 change" },
                                             CountRow{ "noneInAClosedVersion", "1.1\n- a\n1.0", 1, "0 changes" }),
                          [] (const auto& p) { return std::string (p.param.name); });

class NoNotes : public ::testing::TestWithParam<const char*>
{
};

// Nothing but the one line: no header, no rule, no count.
TEST_P (NoNotes, SaysSoAndDrawsNothingElse)
{
    auto view = viewOf (GetParam());
    view.setBounds (0, 0, 500, view.layoutHeight (500));
    // Stops early on another height, because the comparison below works with images 40 rows high.
    ASSERT_EQ (view.getHeight(), 40);

    const auto image = paintWindow (500, 40, 0, [&] (juce::Graphics& g) { view.paint (g); });
    const auto expected = textAlone (view.getLocalBounds(),
                                     "No patch notes yet.",
                                     { 0, 0, 500, 24 },
                                     hubui::ui (13.0f, false),
                                     juce::Justification::centredLeft);

    // Compares the whole image and not a crop, so anything drawn beside the sentence fails the
    // test.
    EXPECT_EQ (firstDifference (image, expected), "");
}

// Three ways to end up without a version: empty text, prose alone, and a change with no version
// above it, which the parser drops.
INSTANTIATE_TEST_SUITE_P (NotesView,
                          NoNotes,
                          ::testing::Values ("", "Korvel release notes\nprose only", "- a change before any version"));

struct ShadeRow
{
    const char* name;
    const char* installed;
    bool brightNewer; // the 1.3.0 changes
    bool brightOlder; // the 1.2.0 changes
};

std::ostream& operator<< (std::ostream& os, const ShadeRow& row)
{
    return os << row.name;
}

class ChangeShade : public ::testing::TestWithParam<ShadeRow>
{
};

// Whether everything drawn in the area has the colour, judged by its most opaque pixels: on a
// clear image a half-covered pixel keeps the colour too, give or take the rounding.
std::string drawnIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int drawn = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);

            // Pixels with little coverage lose colour precision to rounding, so only those with an
            // alpha above 192 of 255 are judged.
            if (c.getAlpha() <= 0xc0)
                continue;

            ++drawn;

            if (std::abs (c.getRed() - colour.getRed()) > 3 || std::abs (c.getGreen() - colour.getGreen()) > 3 ||
                std::abs (c.getBlue() - colour.getBlue()) > 3)
                return "at " + std::to_string (x) + "," + std::to_string (y) + ": " +
                       c.toDisplayString (false).toStdString();
        }

    // An area without any judged pixel is reported as well; otherwise a missing dot or text would
    // pass for the right colour.
    return drawn > 0 ? std::string() : "nothing drawn";
}

// Changes of a version newer than the installed one are bright, the others dim: the dot and
// the text alike.
TEST_P (ChangeShade, NewerVersionsChangesAreBright)
{
    const auto& row = GetParam();
    auto view = viewOf ("1.3.0\n- Brighter tails\n1.2.0\n- Older fix", row.installed);
    // Only the first version starts open, so the second is opened here to have its change drawn at
    // all.
    view.expanded = { true, true };
    view.setBounds (0, 0, 500, view.layoutHeight (500));
    const auto image = paintWindow (500, view.getHeight(), 0, [&] (juce::Graphics& g) { view.paint (g); });

    for (const auto& [version, bright] : { std::pair (0, row.brightNewer), std::pair (1, row.brightOlder) })
    {
        // The first change starts 4 below its header. For version 0 that is 40 + 4 = 44; version 1
        // has its header from 76 to 115, so its change starts at 120.
        const auto cy = view.headerBounds[static_cast<size_t> (version)].getBottom() + 4;
        const auto expected = bright ? hubui::text : hubui::text2;

        // The square around the dot, which is 4 wide and starts 8 below the top of the change.
        EXPECT_EQ (drawnIn (image, { 36, cy + 8, 4, 4 }, expected), "") << "dot " << version;
        EXPECT_EQ (drawnIn (image, { 50, cy, 450, 20 }, expected), "") << "text " << version;
    }
}

// The installed version itself is not newer, so its changes are dim, and with nothing installed
// both versions are dim. An installed 1.0 is older than both and makes both bright.
INSTANTIATE_TEST_SUITE_P (NotesView,
                          ChangeShade,
                          ::testing::Values (ShadeRow{ "installedAtTheOlder", "1.2.0", true, false },
                                             ShadeRow{ "notInstalled", "", false, false },
                                             ShadeRow{ "installedBeforeBoth", "1.0", true, true },
                                             ShadeRow{ "installedNewest", "1.3.0", false, false }),
                          [] (const auto& p) { return std::string (p.param.name); });
} // namespace
