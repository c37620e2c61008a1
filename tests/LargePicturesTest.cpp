#include "logic/LargePictures.h"
#include "logic/Catalogue.h"
#include "support/HubTestUtils.h"
#include "support/MouseEvents.h"
#include "support/RepaintWatch.h"
#include "support/TempHome.h"
#include "ui/DetailPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::string describe (const std::optional<juce::Point<int>>& p)
{
    return p ? "differs at " + p->toString().toStdString() : "the same";
}

std::vector<int> holding (const std::vector<HubItem>& items)
{
    std::vector<int> which;

    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].picture.isValid())
            which.push_back (static_cast<int> (i));

    return which;
}

// Pages shown one after another: which pictures are held, the most recent first, and how many
// decodes it took. Item 3 has no picture to decode.
TEST (LargePictures, KeepsTheTwoMostRecentlyShown)
{
    struct Show
    {
        int index;
        std::vector<int> held;
        int decodes;
    };

    const Show shows[] = {
        { 0, { 0 }, 1 },    { 1, { 1, 0 }, 2 },  { 0, { 0, 1 }, 2 }, // still held: no decode
        { 2, { 2, 0 }, 3 },                                          // 1 is dropped
        { 1, { 1, 2 }, 4 },                                          // and decoded again
        { 3, { 1, 2 }, 5 },                                          // nothing to hold, so nothing dropped
        { 1, { 1, 2 }, 5 }, { -1, { 1, 2 }, 5 }, { 4, { 1, 2 }, 5 },
    };

    std::vector<HubItem> items (4);
    int decodes = 0;
    LargePictures pictures (
        [&] (const HubItem& item)
        {
            ++decodes;
            return &item == &items[3] ? juce::Image() : juce::Image (juce::Image::RGB, 16, 9, true);
        });

    for (const auto& show : shows)
    {
        SCOPED_TRACE ("show " + std::to_string (show.index));
        pictures.show (items, show.index);
        EXPECT_EQ (pictures.held(), show.held);
        EXPECT_EQ (decodes, show.decodes);

        auto sorted = show.held;
        std::sort (sorted.begin(), sorted.end());
        EXPECT_EQ (holding (items), sorted);
    }
}

class DetailPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hub = std::make_unique<HubComponent>();
        settle (*hub);
    }

    void TearDown() override { hub = nullptr; }

    juce::Image openAndPaint (int index)
    {
        hub->openDetail (index);
        return frameOf (*hub->detailPage);
    }

    TempHome home;
    std::unique_ptr<HubComponent> hub;
};

// Every page, opened with its picture decoded only then, looks as it does with every picture
// decoded before the window opened.
TEST_F (DetailPictures, APictureDecodedOnOpeningPaintsTheSamePage)
{
    EXPECT_TRUE (holding (hub->items).empty()); // nothing decoded at start

    for (int i = 0; i < static_cast<int> (hub->items.size()); ++i)
    {
        SCOPED_TRACE (hub->items[static_cast<size_t> (i)].key);

        for (auto& item : hub->items)
            item.picture = {};

        const auto lazy = openAndPaint (i);

        loadLargePictures (hub->items);
        const auto upFront = openAndPaint (i);

        EXPECT_EQ (describe (firstDifference (lazy, upFront)), "the same");
        EXPECT_EQ (hub->detailPage->content->pictureBounds.isEmpty(),
                   hub->items[static_cast<size_t> (i)].kind == "script");
    }
}

TEST_F (DetailPictures, OpeningEveryPageHoldsTwoPicturesAtMost)
{
    for (int i = 0; i < 9; ++i)
    {
        hub->openDetail (i);
        const auto held = holding (hub->items);
        EXPECT_LE (held.size(), LargePictures::keep);
        EXPECT_NE (std::find (held.begin(), held.end(), i), held.end()) << "page " << i;
    }

    EXPECT_EQ (holding (hub->items), (std::vector<int>{ 7, 8 }));

    for (const auto& item : hub->items)
        EXPECT_EQ (item.thumbnail.isValid(), item.kind != "script") << item.key;
}

// The pointer resting on a row gets its picture ready before the click.
TEST_F (DetailPictures, APointerRestingOnARowDecodesItsPicture)
{
    paintHeadless (*hub);
    const auto* row = [&]() -> const HubComponent::Hit*
    {
        for (const auto& hit : hub->hits)
            if (hit.index == 2)
                return &hit;
        return nullptr;
    }();
    ASSERT_NE (row, nullptr);

    // Left of the row's buttons, on its title.
    hub->mouseMove (mouseAt (*hub, 300, row->area.getCentreY()));
    ASSERT_EQ (hub->hoverRow, 2);
    EXPECT_TRUE (runUntil ([&] { return hub->items[2].picture.isValid(); }, 5000));
    EXPECT_EQ (holding (hub->items), std::vector<int>{ 2 });
}
} // namespace
