#include "logic/ThumbnailDecodes.h"
#include "logic/Catalogue.h"
#include "support/HubTestUtils.h"
#include "support/RepaintWatch.h"
#include "support/TempHome.h"
#include "ui/RowThumbnail.h"

#include <gtest/gtest.h>

namespace
{
int thumbnailsIn (const HubComponent& hub)
{
    int count = 0;

    for (auto& item : hub.items)
        count += item.thumbnail.isValid() ? 1 : 0;

    return count;
}

int rowThumbnailsIn (const HubComponent& hub)
{
    int count = 0;

    for (auto& item : hub.items)
        count += item.rowThumbnail.isValid() ? 1 : 0;

    return count;
}

std::string describe (const std::optional<juce::Point<int>>& p)
{
    return p ? "differs at " + p->toString().toStdString() : "the same";
}
} // namespace

// The thumbnails decoded on threads while the window is made give the first frame the direct way
// paints, with the thumbnails decoded before the hub exists.
TEST (ThumbnailDecodes, TheFirstFrameIsTheOneTheDirectWayPaints)
{
    TempHome home;
    const auto direct = makeCatalogue();
    const auto decoded = ThumbnailDecodes().take();
    ASSERT_EQ (decoded.size(), direct.size());

    for (size_t i = 0; i < direct.size(); ++i)
    {
        SCOPED_TRACE (direct[i].key);
        ASSERT_EQ (decoded[i].thumbnail.isValid(), direct[i].thumbnail.isValid());
        EXPECT_FALSE (decoded[i].derived.isValid());

        if (decoded[i].thumbnail.isValid())
        {
            EXPECT_EQ (describe (firstDifference (decoded[i].thumbnail, direct[i].thumbnail)), "the same");
            EXPECT_NE (decoded[i].thumbnail.getPixelData(), direct[i].thumbnail.getPixelData());
        }
    }

    HubComponent directHub (false);
    settle (directHub);
    const auto directFrame = paintHeadless (directHub);

    HubComponent fastHub (false, std::make_unique<ThumbnailDecodes>());
    settle (fastHub);
    const auto fastFrame = paintHeadless (fastHub);
    EXPECT_EQ (describe (firstDifference (directFrame, fastFrame)), "the same");
    EXPECT_EQ (thumbnailsIn (fastHub), 9);
}

// Thumbnails scaled ahead to the rows' picture boxes and copied into the frame give the pixels
// that scaling each thumbnail into its box gives: in either pixel format, with repaints whose clip
// cuts through the boxes and their rounded corners, on a hovered row, and at a scale where the
// thumbnails themselves are drawn.
TEST (ThumbnailDecodes, RowThumbnailsPaintWhatScalingPaints)
{
    TempHome home;
    HubComponent directHub (false);
    HubComponent fastHub (false, std::make_unique<ThumbnailDecodes> (hubui::rowThumbnail));
    settle (directHub);
    settle (fastHub);
    paintHeadless (fastHub);
    ASSERT_EQ (rowThumbnailsIn (fastHub), 9);
    EXPECT_EQ (rowThumbnailsIn (directHub), 0);

    struct Case
    {
        const char* name;
        juce::Image::PixelFormat format;
        juce::Rectangle<int> clip; // empty: the whole frame
        float scale;
        int hoverRow;
    };

    // The first row's picture box is at (220, 100) and 132 x 80.
    const Case cases[] = {
        { "the whole frame, ARGB", juce::Image::ARGB, {}, 1.0f, -1 },
        { "the whole frame, RGB", juce::Image::RGB, {}, 1.0f, -1 },
        { "a clip through a box's middle", juce::Image::ARGB, { 251, 117, 37, 23 }, 1.0f, -1 },
        { "a clip over a rounded corner", juce::Image::RGB, { 215, 95, 9, 9 }, 1.0f, -1 },
        { "one column across every row", juce::Image::ARGB, { 300, 0, 1, 900 }, 1.0f, -1 },
        { "the box's last row and column", juce::Image::ARGB, { 351, 179, 4, 4 }, 1.0f, -1 },
        { "a hovered row", juce::Image::ARGB, {}, 1.0f, 1 },
        { "twice the scale", juce::Image::ARGB, {}, 2.0f, -1 },
        { "one and a half times the scale", juce::Image::RGB, { 200, 90, 200, 200 }, 1.5f, -1 },
    };

    auto paint = [] (HubComponent& hub, const Case& c)
    {
        hub.hoverRow = c.hoverRow;
        const auto size = (hub.getLocalBounds().toFloat() * c.scale).getSmallestIntegerContainer();
        juce::Image image (c.format, size.getWidth(), size.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::magenta);
        g.addTransform (juce::AffineTransform::scale (c.scale));

        if (!c.clip.isEmpty())
            g.reduceClipRegion (c.clip);

        hub.paint (g);
        return image;
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (describe (firstDifference (paint (directHub, c), paint (fastHub, c))), "the same");
    }

    // And the frame does copy them: a row thumbnail painted over shows in its box.
    juce::Graphics (fastHub.visibleItems().front()->rowThumbnail).fillAll (juce::Colours::lime);
    EXPECT_EQ (paint (fastHub, cases[0]).getPixelAt (286, 140), juce::Colours::lime);
}

// A page opened before any frame shows the item's picture; a hub gone before its first frame
// waits for its decodes on the way out.
TEST (ThumbnailDecodes, BeforeTheFirstFrame)
{
    TempHome home;
    {
        HubComponent hub (false, std::make_unique<ThumbnailDecodes>());
        settle (hub);
        hub.openDetail (3);
        EXPECT_EQ (thumbnailsIn (hub), 9);
        hub.closeDetail();
    }

    HubComponent gone (false, std::make_unique<ThumbnailDecodes>());
    settle (gone);
}
