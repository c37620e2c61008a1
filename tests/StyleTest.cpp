/*
 * Paints buttons into off-screen images and reads the pixels back, then checks the fonts the UI
 * asks for. paintButton puts one button on a canvas of a known colour, so a pixel of another
 * colour was painted by the button. firstChangeOutside uses that to find paint beyond a given
 * area, while inkRuns and endsInAnEllipsis work out from the pixels whether a label was cut short.
 * The tests cover fills, the border, very small buttons and labels too long for their button.
 */
#include "ui/Style.h"
#include "ui/Fonts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{
const juce::Colour background{ 0xff1c1c1e };

// A canvas in the window colour with one button painted on it.
juce::Image paintButton (juce::Rectangle<int> canvas,
                         juce::Rectangle<int> button,
                         const juce::String& label,
                         bool primary,
                         bool hovered,
                         bool flat)
{
    // Only the canvas's width and height count; the button's position is relative to the image's
    // top left corner.
    juce::Image image (juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true);
    image.clear (image.getBounds(), background);
    {
        // The inner scope ends the graphics context before the image is returned, so drawing is
        // finished by the time a test reads pixels.
        juce::Graphics g (image);
        drawButton (g, button, label, primary, hovered, flat);
    }
    return image;
}

// Colours are compared as text with their alpha, so a failed check prints readable hex values.
std::string hex (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

// The first pixel outside the area that differs from the background, if any.
std::string firstChangeOutside (const juce::Image& image, juce::Rectangle<int> area)
{
    // Rows are scanned from the top and each from the left, so the pixel reported is the leftmost
    // of the topmost changed row. An empty area contains no point, so passing {} checks the whole
    // image.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (!area.contains (x, y) && image.getPixelAt (x, y) != background)
                return juce::String::formatted ("(%d, %d) is ", x, y).toStdString() + hex (image.getPixelAt (x, y));

    return {};
}

// The label's marks inside the button, left to right: each run of columns with ink, as the box
// around its ink. Ink is any pixel clearly brighter than the button's fill.
std::vector<juce::Rectangle<int>> inkRuns (const juce::Image& image, juce::Rectangle<int> button)
{
    const auto inner = button.reduced (2);
    // Sampled two rows below the button's top edge, so the threshold follows the fill of the state
    // drawn. For a fill of 0xff2b2b2d the brightness is about 0.18, and ink must exceed about
    // 0.28, which leaves out the faintest smoothed edges of the letters.
    const auto fill = image.getPixelAt (button.getCentreX(), button.getY() + 2).getBrightness();
    std::vector<juce::Rectangle<int>> runs;
    bool inRun = false;

    for (int x = inner.getX(); x < inner.getRight(); ++x)
    {
        // -1 means no ink in this column yet. The first inked row sets top and each later one
        // moves bottom, so a gap inside a letter, as under the dot of an "i", still gives one
        // span.
        int top = -1, bottom = -1;

        for (int y = inner.getY(); y < inner.getBottom(); ++y)
        {
            if (image.getPixelAt (x, y).getBrightness() > fill + 0.1f)
            {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }

        if (top < 0)
        {
            inRun = false;
            continue;
        }

        // Both rows are inclusive, hence the + 1: ink from row 28 to row 30 is 3 high.
        const juce::Rectangle<int> column (x, top, 1, bottom - top + 1);

        // Neighbouring inked columns grow the same box, so letters that touch count as one run.
        if (inRun)
            runs.back() = runs.back().getUnion (column);
        else
            runs.push_back (column);

        inRun = true;
    }

    return runs;
}

// A label cut short ends in three dots: three small marks on one line, lower than any letter.
bool endsInAnEllipsis (const std::vector<juce::Rectangle<int>>& runs)
{
    // Three dots need at least one letter before them. This also keeps the unsigned size() - 4
    // below from wrapping round on a short or empty list.
    if (runs.size() < 4)
        return false;

    const auto& letter = runs[runs.size() - 4];

    for (size_t i = runs.size() - 3; i < runs.size(); ++i)
    {
        const auto& dot = runs[i];

        // A dot is at most 3 x 3, at most half as high as the run before the dots, and level with
        // the last run at the bottom. Beside a run 8 high a 3 high dot passes (6 <= 8); beside one
        // 5 high it fails (6 > 5).
        if (dot.getWidth() > 3 || dot.getHeight() > 3 || dot.getHeight() * 2 > letter.getHeight() ||
            dot.getBottom() != runs.back().getBottom())
            return false;
    }

    return true;
}

struct FillRow
{
    // Also becomes the test's name suffix, so it must be unique and hold only characters
    // GoogleTest accepts there.
    const char* name;
    bool primary;
    bool hovered;
    bool flat;
    juce::uint32 expected;
};

// GoogleTest prints a parameter through this operator, so a failure shows the row's name.
std::ostream& operator<< (std::ostream& os, const FillRow& row)
{
    return os << row.name;
}

class ButtonFill : public ::testing::TestWithParam<FillRow>
{
};

TEST_P (ButtonFill, FillsTheMiddleWithItsStateColourAndStaysInside)
{
    const auto& row = GetParam();
    const juce::Rectangle<int> button (10, 10, 120, 40);
    const auto image = paintButton ({ 140, 60 }, button, {}, row.primary, row.hovered, row.flat);

    // The button covers x 10 to 129 and y 10 to 49, so this block stays well clear of its edges.
    // ASSERT stops at the first wrong pixel instead of reporting up to 1200 of them.
    for (int y = 20; y < 40; ++y)
        for (int x = 40; x < 100; ++x)
        {
            ASSERT_EQ (hex (image.getPixelAt (x, y)), hex (juce::Colour (row.expected))) << "at " << x << ", " << y;
        }

    EXPECT_EQ (firstChangeOutside (image, button), "");
}

// Flat rows expect the same colour whether primary or not: the window colour at rest, and the
// plain secondary fill when hovered.
INSTANTIATE_TEST_SUITE_P (Style,
                          ButtonFill,
                          ::testing::Values (FillRow{ "primary", true, false, false, 0xffd9452b },
                                             FillRow{ "primaryHovered", true, true, false, 0xffdc553e },
                                             FillRow{ "secondary", false, false, false, 0xff2b2b2d },
                                             FillRow{ "secondaryHovered", false, true, false, 0xff414143 },
                                             FillRow{ "flatHovered", false, true, true, 0xff2b2b2d },
                                             FillRow{ "flatPrimaryHovered", true, true, true, 0xff2b2b2d },
                                             FillRow{ "flat", false, false, true, 0xff1c1c1e },
                                             FillRow{ "flatPrimary", true, false, true, 0xff1c1c1e }),
                          [] (const ::testing::TestParamInfo<FillRow>& row) { return std::string (row.param.name); });

TEST (Style, FlatButtonWithoutLabelOrHoverPaintsNothing)
{
    for (const bool primary : { false, true })
    {
        SCOPED_TRACE (primary ? "primary" : "secondary");
        const auto image = paintButton ({ 140, 60 }, { 10, 10, 120, 40 }, {}, primary, false, true);
        // The empty area makes this cover the button's inside as well.
        EXPECT_EQ (firstChangeOutside (image, {}), "");
    }
}

TEST (Style, SecondaryBorderIsItsOuterPixelRing)
{
    const juce::Rectangle<int> button (10, 10, 120, 40);
    const auto image = paintButton ({ 140, 60 }, button, {}, false, false, false);
    const juce::Colour border{ 0xff3a3a3d };

    // getBottom() and getRight() lie one past the last pixel: here 50 and 130, so the edges are
    // row 49 and column 129. Midpoints keep clear of the corners.
    const juce::Point<int> edges[] = { { button.getCentreX(), button.getY() },
                                       { button.getCentreX(), button.getBottom() - 1 },
                                       { button.getX(), button.getCentreY() },
                                       { button.getRight() - 1, button.getCentreY() } };

    for (const auto& p : edges)
    {
        SCOPED_TRACE (p.toString());
        const auto pixel = image.getPixelAt (p.x, p.y);
        EXPECT_NE (pixel, background);
        // A difference of 2 allows for rounding in blending, yet cannot mistake the fill for the
        // border: their reds, 0x2b and 0x3a, are 15 apart.
        EXPECT_NEAR (pixel.getRed(), border.getRed(), 2);
        EXPECT_NEAR (pixel.getGreen(), border.getGreen(), 2);
        EXPECT_NEAR (pixel.getBlue(), border.getBlue(), 2);
    }

    // One pixel wide: the row under the top edge is already the fill.
    EXPECT_EQ (hex (image.getPixelAt (button.getCentreX(), button.getY() + 1)), hex (juce::Colour (0xff2b2b2d)));
}

TEST (Style, DegenerateButtonsDrawWithinTheirBounds)
{
    // The 0 x 0 button contains no pixel, so for it any paint at all is a failure.
    const juce::Rectangle<int> sizes[] = { { 20, 20, 1, 1 }, { 20, 20, 1, 40 }, { 20, 20, 40, 1 }, { 20, 20, 0, 0 } };

    for (const auto& button : sizes)
    {
        // The three low bits of state go through all eight combinations; 5, for example, is
        // primary and flat without hover.
        for (int state = 0; state < 8; ++state)
        {
            const bool primary = (state & 1) != 0, hovered = (state & 2) != 0, flat = (state & 4) != 0;
            SCOPED_TRACE (button.toString() + (primary ? " primary" : "") + (hovered ? " hovered" : "") +
                          (flat ? " flat" : ""));

            const auto image = paintButton ({ 80, 80 }, button, "Install", primary, hovered, flat);
            EXPECT_EQ (firstChangeOutside (image, button), "");
        }
    }
}

TEST (Style, LabelsStayInsideTheirButtonAndEndInAnEllipsisWhenCut)
{
    enum class Ends
    {
        whole,
        cut,
        clipped // lower than the font: the ellipsis is clipped with the rest
    };

    struct Row
    {
        const char* label;
        juce::Rectangle<int> button;
        Ends ends;
    };

    // "Install" and "Check for updates" text appears both in narrow and in wide buttons, so the
    // result has to follow from the room available.
    const Row rows[] = {
        { "Check for updates and much more", { 30, 20, 40, 24 }, Ends::cut },
        { "Check for updates and much more", { 30, 20, 40, 8 }, Ends::clipped },
        { "Update all plugins now", { 30, 20, 40, 24 }, Ends::cut },
        { "Install", { 30, 20, 24, 24 }, Ends::cut },
        { "Install", { 10, 20, 80, 24 }, Ends::whole },
        { "Check for updates", { 10, 20, 130, 24 }, Ends::whole },
    };

    for (const auto& row : rows)
    {
        for (const bool flat : { true, false })
        {
            SCOPED_TRACE (juce::String (row.label) + " in " + row.button.toString() + (flat ? " flat" : ""));
            // The canvas reaches 30 pixels past the button's right edge, so a label that runs over
            // lands where the check below can see it.
            const auto image =
                paintButton ({ row.button.getRight() + 30, 64 }, row.button, row.label, false, false, flat);
            EXPECT_EQ (firstChangeOutside (image, row.button), "");

            // A flat button that is not hovered paints no fill, so any changed pixel must come
            // from the label. With a fill this check would pass even without text.
            if (flat)
            {
                EXPECT_NE (firstChangeOutside (image, {}), "") << "some of the label is drawn";
            }

            if (row.ends != Ends::clipped)
            {
                const auto runs = inkRuns (image, row.button);
                ASSERT_FALSE (runs.empty());
                // Compared both ways: a cut label must end in dots, and a whole one must not look
                // as if it did.
                EXPECT_EQ (endsInAnEllipsis (runs), row.ends == Ends::cut);
            }
        }
    }
}

TEST (Style, Fonts)
{
    const auto plain = ui (12.5f, false);
    EXPECT_FLOAT_EQ (plain.getHeight(), 12.5f);
    EXPECT_FALSE (plain.isBold());

    const auto bold = ui (13.0f, true);
    EXPECT_FLOAT_EQ (bold.getHeight(), 13.0f);
    EXPECT_TRUE (bold.isBold());

    EXPECT_EQ (hubui::ui (13.0f, true), bold);

    const auto numbers = mono (12.5f);
    EXPECT_FLOAT_EQ (numbers.getHeight(), 12.5f);
    EXPECT_FALSE (numbers.isBold());
    // Falls back to the default monospaced face, so the test also holds on machines without Menlo.
    const auto expectedFace = juce::Font::findAllTypefaceNames().contains ("Menlo")
                                  ? juce::String ("Menlo")
                                  : juce::Font::getDefaultMonospacedFontName();
    EXPECT_EQ (numbers.getTypefaceName(), expectedFace);
    // A width above zero shows that text is really measured; otherwise the equality below could
    // hold with both widths at zero.
    EXPECT_GT (hubui::stringWidth (numbers, "1.7.0"), 0.0f);
    // A real monospaced face, not a proportional fallback.
    EXPECT_FLOAT_EQ (hubui::stringWidth (numbers, "iiiii"), hubui::stringWidth (numbers, "MMMMM"));
}
} // namespace
