#include "logic/ThumbnailDecodes.h"
#include "logic/Catalogue.h"
#include "support/HubTestUtils.h"
#include "support/RepaintWatch.h"
#include "support/TempHome.h"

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
        ASSERT_EQ (decoded[i].isValid(), direct[i].thumbnail.isValid());

        if (decoded[i].isValid())
        {
            EXPECT_EQ (describe (firstDifference (decoded[i], direct[i].thumbnail)), "the same");
            EXPECT_NE (decoded[i].getPixelData(), direct[i].thumbnail.getPixelData());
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
