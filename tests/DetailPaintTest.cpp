/*
 * Opens an item's detail page in a real hub, paints it into an off-screen image and checks the
 * pixels. Text is compared with a second image that holds only the page's fill and the lines a
 * test lists, so a stray mark in the compared area fails just like a missing one. Dots, rules and
 * the picture are checked by probing single pixels. Tests that need a special state or picture put
 * it into the hub's item before they open the page, then take positions such as headerY from the
 * opened content.
 */
#include "BinaryData.h"
#include "support/HubTestUtils.h"
#include "support/TempHome.h"
#include "ui/DetailPage.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace
{
// Gives the alpha along with the three colour channels, so two colours that differ only in opacity
// give different strings. Comparing strings also makes a failed EXPECT_EQ print both colours in
// readable form.
std::string hex (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

std::string pixel (const juce::Image& image, int x, int y)
{
    return hex (image.getPixelAt (x, y));
}

// The content as the page shows it: its own drawing and its children's over the page's fill.
juce::Image paintContent (hubui::DetailContent& content)
{
    juce::Image image (juce::Image::ARGB, content.getWidth(), content.getHeight(), true);
    juce::Graphics g (image);
    // This has to be the same fill that firstDifference starts from: a pixel the content leaves
    // alone then compares equal in both images.
    g.fillAll (palette::bg);
    // The false keeps the content's own opacity in force, so a content that was faded out would
    // also come out faded here.
    content.paintEntireComponent (g, false);
    return image;
}

// One line of text drawn alone on the page's fill, where and how the page should draw it.
struct Line
{
    juce::String text;
    // In the content's coordinates, not relative to the area being compared.
    juce::Rectangle<int> box;
    juce::Font font;
    juce::Colour colour;
    juce::Justification justification;
};

// The first point inside `area` where the image differs from the fill with only these lines on it.
std::optional<juce::Point<int>>
firstDifference (const juce::Image& image, juce::Rectangle<int> area, std::initializer_list<Line> lines)
{
    // The same size as the painted image, so one pair of coordinates addresses both and the text
    // lands on the same pixels. The inner scope ends the Graphics before pixels are read, so its
    // drawing is complete by then.
    juce::Image expected (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    {
        juce::Graphics g (expected);
        g.fillAll (palette::bg);

        for (const auto& line : lines)
        {
            g.setColour (line.colour);
            g.setFont (line.font);
            // Lines are drawn in list order without clearing their boxes, so boxes may overlap as
            // long as the text doesn't. The last argument shortens text that is too wide with an
            // ellipsis.
            g.drawText (line.text, line.box, line.justification, true);
        }
    }

    // Scans row by row, so the reported point is the topmost difference and the leftmost in that
    // row. The match must be exact, with no tolerance for antialiasing. An empty area counts as a
    // match, and so do points outside the image, where both images read as transparent; keep the
    // area within the content.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) != expected.getPixelAt (x, y))
                return juce::Point<int> (x, y);

    return std::nullopt;
}

// Turns the result into text that a test compares with "matches", so a failure prints the place,
// such as "differs at 32, 70".
std::string describe (const std::optional<juce::Point<int>>& p)
{
    return p ? "differs at " + p->toString().toStdString() : "matches";
}

// The largest difference in any one channel, alpha included, from 0 for equal colours to 255. For
// ff102030 and ff122031 the gaps are 2, 0, 1 and 0, which gives 2.
int channelGap (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()),
                       std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()),
                       std::abs (a.getAlpha() - b.getAlpha()) });
}

// A hub in a home of its own with an item's detail page open, 1080 wide: W = 1070. The site is
// unreachable and nothing is installed.
class DetailPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The home member is built before SetUp runs, so the hub starts with the temporary home
        // already in place.
        hub = std::make_unique<HubComponent>();
        settle (*hub);
    }

    // Destroys the hub while the temporary home still exists; the member order below would give
    // the same order of destruction.
    void TearDown() override { hub = nullptr; }

    // Goes through the hub's own openDetail, so the page is filled from the item as it stands at
    // that moment. The reference points into the hub's page and must not be used once the hub is
    // gone.
    hubui::DetailContent& open (int index)
    {
        hub->openDetail (index);
        return *hub->detailPage->content;
    }

    static constexpr int korvel = 0;
    // The expected boxes are worked out from this width, so it has to equal the content's real
    // one. The right-hand lines, for example, start at 1070 - 332 = 738 and end at 1038, which is
    // 32 short of the edge.
    static constexpr int w = 1070;

    TempHome home;
    std::unique_ptr<HubComponent> hub;
};

TEST_F (DetailPaint, HeaderHoldsTheTitleSubtitleAndStateLinesAndNothingElse)
{
    auto& c = open (korvel);
    const auto& item = hub->items[korvel];
    const auto image = paintContent (c);
    const auto y = c.headerY;

    // Everything left of the buttons, from the back link's foot to the picture's shadow.
    const juce::Rectangle<int> header (0, 60, c.actionButton.isVisible() ? 820 : 940, 100);

    // The version and state texts are taken from the content itself, so this comparison checks
    // where and how they are drawn, not what they say. The area is cut off at x 820 or 940, so
    // only the part of the right-aligned lines left of that is compared here; DetailStateColour
    // covers the state line's full box.
    EXPECT_EQ (describe (firstDifference (image,
                                          header,
                                          { { item.title,
                                              { 32, y, w - 300, 32 },
                                              hubui::ui (26, true),
                                              hubui::text,
                                              juce::Justification::centredLeft },
                                            { item.subtitle,
                                              { 32, y + 34, w - 300, 20 },
                                              hubui::ui (14, false),
                                              hubui::text2,
                                              juce::Justification::centredLeft },
                                            { c.versionLine,
                                              { w - 332, y + 46, 300, 18 },
                                              mono (12.5f),
                                              palette::versionText,
                                              juce::Justification::centredRight },
                                            { c.stateText,
                                              { w - 332, y + 62, 300, 18 },
                                              hubui::ui (12.5f, false),
                                              hubui::text3,
                                              juce::Justification::centredRight } })),
               "matches");
    // Pins the wording, which the comparison above can't do: an empty state text would be missing
    // from both images and still match.
    EXPECT_EQ (c.stateText, "Can't reach the download site");
}

struct StateColourRow
{
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    // Changes the prepared item, and the hub's manifestOk where the state depends on it, before
    // the page is opened.
    std::function<void (HubItem&, bool& manifestOk)> set;
    const char* stateText;
    // ARGB written out as a number instead of taken from the style, so a changed style constant
    // fails the row.
    juce::uint32 colour;
};

// GoogleTest prints a parameter through this operator; without it a failing row would be shown as
// raw bytes.
std::ostream& operator<< (std::ostream& os, const StateColourRow& row)
{
    return os << row.name;
}

// DetailPaint already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DetailStateColour : public DetailPaint, public ::testing::WithParamInterface<StateColourRow>
{
};

// The state line is painted in its state's colour, right-aligned against the buttons' edge.
TEST_P (DetailStateColour, PaintsTheStateLineInItsColour)
{
    const auto& row = GetParam();
    auto& item = hub->items[korvel];
    // The starting point for each row is an item with 1.2.0 installed and 1.3.0 on the site, which
    // is an available update. A row's setter then changes only what its state needs.
    item.installed = true;
    item.installedVersion = "1.2.0";
    item.onSite = true;
    item.remoteVersion = "1.3.0";
    row.set (item, hub->manifestOk);

    auto& c = open (korvel);
    // Stops here if the item ended up in another state, since comparing pixels for the wrong words
    // would only mislead.
    ASSERT_EQ (c.stateText, row.stateText);
    const auto image = paintContent (c);
    // Unlike the header test, this compares the whole box. The version line's box ends at y + 46 +
    // 18 = y + 64, two rows into this one, so its ink must stay out of those rows.
    const juce::Rectangle<int> box (w - 332, c.headerY + 62, 300, 18);

    EXPECT_EQ (describe (firstDifference (image,
                                          box,
                                          { { row.stateText,
                                              box,
                                              hubui::ui (12.5f, false),
                                              juce::Colour (row.colour),
                                              juce::Justification::centredRight } })),
               "matches");
}

// The setter of updateInRed is empty because the starting point is already that state;
// upToDateInText2 gets there by lowering the site's version to the installed 1.2.0.
INSTANTIATE_TEST_SUITE_P (
    DetailPaint,
    DetailStateColour,
    ::testing::Values (StateColourRow{ "workInAmber",
                                       [] (HubItem& i, bool&)
                                       {
                                           i.busy = true;
                                           i.progress = 37;
                                       },
                                       "Updating 37%",
                                       0xffe8b84a },
                       StateColourRow{ "failureInRed",
                                       [] (HubItem& i, bool&) { i.failed = true; },
                                       "Update failed, see the log in the list's ... menu",
                                       0xffd9452b },
                       StateColourRow{ "updateInRed", [] (HubItem&, bool&) {}, "Update available", 0xffd9452b },
                       StateColourRow{ "upToDateInText2",
                                       [] (HubItem& i, bool&) { i.remoteVersion = "1.2.0"; },
                                       "Up to date",
                                       0xff9a958d },
                       StateColourRow{ "unpublishedInText3",
                                       [] (HubItem& i, bool& manifestOk)
                                       {
                                           // Both are needed: the manifest was read, and it
                                           // doesn't have the item. With manifestOk false, a
                                           // missing item would not show that it is unpublished.
                                           i.onSite = false;
                                           manifestOk = true;
                                       },
                                       "Not on the website yet",
                                       0xff6f6b65 }),
    [] (const auto& p) { return std::string (p.param.name); });

struct PictureRow
{
    const char* name;
    // A function rather than an image, so the picture is made when the test runs and not while the
    // tests are being registered.
    std::function<juce::Image()> make;
};

std::ostream& operator<< (std::ostream& os, const PictureRow& row)
{
    return os << row.name;
}

class DetailPicturePixels : public DetailPaint, public ::testing::WithParamInterface<PictureRow>
{
};

// The picture covers its bounds at full strength: inside the rounded corners every pixel is the
// picture's own, stretched to the bounds, whatever was drawn under it.
TEST_P (DetailPicturePixels, AreThePicturesOwn)
{
    const auto picture = GetParam().make();
    // Also catches an embedded picture that is missing or can't be decoded, since both give an
    // invalid image.
    ASSERT_TRUE (picture.isValid());
    hub->items[korvel].picture = picture;

    auto& c = open (korvel);
    const auto r = c.pictureBounds;
    // With empty bounds the sampling loops below would run zero times and the test would pass
    // without looking at a pixel.
    ASSERT_GT (r.getWidth(), 0);
    const auto image = paintContent (c);

    juce::Image plain (juce::Image::ARGB, r.getWidth(), r.getHeight(), true);
    {
        juce::Graphics g (plain);
        // Stretches the picture to the whole rectangle without keeping its proportions. The result
        // has its origin at 0, 0, so its point x, y belongs to r.getX() + x, r.getY() + y on the
        // page.
        g.drawImage (picture, plain.getBounds().toFloat());
    }

    int worst = 0;
    juce::Point<int> worstAt;

    // Clear of the corners' curve and the outline.
    for (int y = 10; y < r.getHeight() - 10; y += 7)
        for (int x = 10; x < r.getWidth() - 10; x += 7)
        {
            // Every seventh pixel in both directions is sampled, starting 10 in from the edges,
            // which is enough to show a tint or a shift over the whole picture.
            const auto gap = channelGap (image.getPixelAt (r.getX() + x, r.getY() + y), plain.getPixelAt (x, y));

            if (gap > worst)
            {
                worst = gap;
                worstAt = { x, y };
            }
        }

    // One step per channel is allowed for rounding when the picture is scaled and blended;
    // anything drawn over it or showing through would move the colours further.
    EXPECT_LE (worst, 1) << "at " << worstAt.toString()
                         << " in the picture: " << pixel (image, r.getX() + worstAt.x, r.getY() + worstAt.y)
                         << " painted, " << pixel (plain, worstAt.x, worstAt.y) << " decoded";

    // The corner itself is cut off by the rounding; the shadow shows left of the picture.
    EXPECT_NE (pixel (image, r.getX(), r.getY()), pixel (plain, 0, 0));
    // Two pixels outside the left edge at mid-height, where only the page's fill and the shadow
    // can be, so a darker pixel than the fill proves the shadow is there.
    const auto shadow = image.getPixelAt (r.getX() - 2, r.getCentreY());
    EXPECT_LT (shadow.getBrightness(), palette::bg.getBrightness()) << hex (shadow);
}

INSTANTIATE_TEST_SUITE_P (DetailPaint,
                          DetailPicturePixels,
                          ::testing::Values (PictureRow{ "white",
                                                         []
                                                         {
                                                             // The false leaves the pixels unset, so the clear
                                                             // that follows has to cover the whole image. White
                                                             // makes even slight darkening visible.
                                                             juce::Image white (juce::Image::RGB, 400, 200, false);
                                                             white.clear (white.getBounds(), juce::Colours::white);
                                                             return white;
                                                         } },
                                             PictureRow{ "korvelsDecoded",
                                                         []
                                                         {
                                                             int size = 0;
                                                             const auto* data =
                                                                 BinaryData::getNamedResource ("korvel_big_jpg", size);
                                                             // An unknown resource name gives a null pointer; the
                                                             // empty image returned for it fails the test's
                                                             // isValid check.
                                                             return data != nullptr
                                                                        ? juce::ImageFileFormat::loadFrom (
                                                                              data, static_cast<size_t> (size))
                                                                        : juce::Image();
                                                         } }),
                          [] (const auto& p) { return std::string (p.param.name); });

// Each section has its heading in text3 over a one-pixel rule that spans the content less 32 a side.
TEST_F (DetailPaint, SectionsHaveTheirHeadingsAndRules)
{
    auto& c = open (korvel);
    const auto image = paintContent (c);

    for (const auto& [heading, y] :
         { std::pair{ "ABOUT", c.aboutY }, std::pair{ "FEATURES", c.featuresY }, std::pair{ "PATCH NOTES", c.notesY } })
    {
        SCOPED_TRACE (heading);
        // The area runs from y - 4 to y + 21 across the full width and ends just above the rule at
        // y + 22, so the rule is not part of the comparison.
        EXPECT_EQ (describe (firstDifference (image,
                                              { 0, y - 4, w, 26 },
                                              { { heading,
                                                  { 32, y, 300, 18 },
                                                  hubui::ui (11.5f, true),
                                                  hubui::text3,
                                                  juce::Justification::centredLeft } })),
                   "matches");
        // The rule fills x 32 to 1037. Its two end pixels have the line's colour and their outer
        // neighbours, 31 and 1038, the page's. The row below at y + 23 is clear, which limits its
        // height to one pixel.
        EXPECT_EQ (pixel (image, 32, y + 22), hex (palette::line));
        EXPECT_EQ (pixel (image, w - 33, y + 22), hex (palette::line));
        EXPECT_EQ (pixel (image, 31, y + 22), hex (palette::bg));
        EXPECT_EQ (pixel (image, w - 32, y + 22), hex (palette::bg));
        EXPECT_EQ (pixel (image, 500, y + 23), hex (palette::bg));
    }
}

// One red dot per feature line, in front of the line, and none after the last.
TEST_F (DetailPaint, FeatureLinesHaveTheirDots)
{
    for (const auto index : { korvel, 5 })
    {
        auto& c = open (index);
        SCOPED_TRACE (c.key.toStdString());
        const auto image = paintContent (c);
        const auto count = c.info.features.size();
        // Without features the loop would only confirm that no dot is there, and the text
        // comparison at the end would have no first line.
        ASSERT_GT (count, 0);

        // Runs one past the last feature on purpose: in that extra round dot is false, and the
        // same probes must find no ink.
        for (int i = 0; i <= count; ++i)
        {
            // Feature lines start 34 below the heading's y and follow every 24, so the third one,
            // with i = 2, is at featuresY + 82.
            const auto y = c.featuresY + 34 + 24 * i;
            SCOPED_TRACE (i);
            // Any colour other than the fill counts as ink, so the dot's softened edge pixels
            // count too.
            const auto inkAt = [&] (int x, int dy) { return image.getPixelAt (x, y + dy) != palette::bg; };
            const auto dot = i < count;

            // Its middle is solid red and its ink spans x 36 to 40 and y + 8 to y + 12.
            EXPECT_EQ (pixel (image, 38, y + 10), hex (dot ? hubui::red : palette::bg));
            EXPECT_EQ (inkAt (36, 10), dot);
            EXPECT_EQ (inkAt (40, 10), dot);
            EXPECT_EQ (inkAt (38, 8), dot);
            EXPECT_EQ (inkAt (38, 12), dot);
            // The four points just outside the dot stay clear in each round, whether there is a
            // dot or not, which fixes its size at five pixels each way.
            EXPECT_FALSE (inkAt (35, 10));
            EXPECT_FALSE (inkAt (41, 10));
            EXPECT_FALSE (inkAt (38, 7));
            EXPECT_FALSE (inkAt (38, 13));
        }

        // Only the first feature's text is compared. The area begins at x 48, right of the dot,
        // because the expected image has no dot; the text itself starts at 52. The alpha 0xe6 is
        // 230 of 255, about nine tenths.
        EXPECT_EQ (describe (firstDifference (image,
                                              { 48, c.featuresY + 34, w - 48, 22 },
                                              { { c.info.features[0],
                                                  { 52, c.featuresY + 34, w - 100, 22 },
                                                  hubui::ui (14, false),
                                                  hubui::text.withAlpha (static_cast<juce::uint8> (0xe6)),
                                                  juce::Justification::centredLeft } })),
                   "matches");
    }
}
} // namespace
