#include "hub/Catalogue.h"
#include "support/TextWidth.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace
{
void expectFreshState (const HubItem& item)
{
    EXPECT_TRUE (item.installedVersion.isEmpty());
    EXPECT_TRUE (item.remoteVersion.isEmpty());
    EXPECT_FALSE (item.installed);
    EXPECT_FALSE (item.onSite);
    EXPECT_FALSE (item.busy);
    EXPECT_FALSE (item.failed);
    EXPECT_EQ (item.progress, 0);
}

TEST (Catalogue, TenItemsInListOrder)
{
    struct Expected
    {
        const char* key;
        const char* title;
        const char* kind;
    };

    const Expected expected[] = {
        { "Korvel", "Korvel", "plugin" },      { "Halvern", "Halvern", "plugin" }, { "Pellin", "Pellin", "plugin" },
        { "Darrow", "Darrow", "plugin" },      { "Tressel", "Tressel", "plugin" }, { "Movane", "Movane", "plugin" },
        { "Ferrin", "Ferrin", "plugin" },      { "Gavrel", "Gavrel", "plugin" },   { "Ledra", "Orvo Ledra", "app" },
        { "DrumWisp", "Drum Wisp", "script" },
    };

    const auto items = makeCatalogue();
    ASSERT_EQ (items.size(), std::size (expected));

    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE (expected[i].key);
        EXPECT_EQ (items[i].key, expected[i].key);
        EXPECT_EQ (items[i].title, expected[i].title);
        EXPECT_EQ (items[i].kind, expected[i].kind);
        EXPECT_TRUE (items[i].subtitle.isNotEmpty());
        expectFreshState (items[i]);
    }

    const auto& script = items.back();
    EXPECT_TRUE (script.thumbnail.isNull());
    EXPECT_TRUE (script.picture.isNull());
}

TEST (Catalogue, SubtitlesFitTheListAtItsNarrowest)
{
    // In a 1280-pixel window the list's title column leaves 304 pixels for a subtitle line.
    for (const auto& item : makeCatalogue())
    {
        SCOPED_TRACE (item.key);
        EXPECT_LE (lineWidth (ui (12.5f, false), item.subtitle), 304.0f) << item.subtitle;
    }
}

juce::MemoryBlock jpegOf (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    image.clear (image.getBounds(), colour);

    juce::MemoryOutputStream out;
    juce::JPEGImageFormat format;
    format.setQuality (1.0f);
    EXPECT_TRUE (format.writeImageToStream (image, out));
    return out.getMemoryBlock();
}

struct ThumbRow
{
    const char* name;
    std::function<juce::MemoryBlock()> bytes;
    enum Pass
    {
        asIs,
        nullData, // nullptr, with the size of the bytes
        noSize    // the bytes, with a size of zero
    } pass;
    int expectWidth;
    int expectHeight;
};

std::ostream& operator<< (std::ostream& os, const ThumbRow& row)
{
    return os << row.name;
}

class CatalogueRow : public ::testing::TestWithParam<ThumbRow>
{
};

TEST_P (CatalogueRow, DecodesTheThumbnailOrLeavesItNull)
{
    const auto& row = GetParam();
    const auto bytes = row.bytes();

    std::vector<HubItem> items;
    addCatalogueRow (items, "Earlier", "Earlier", "first", "plugin", nullptr, 0);
    addCatalogueRow (items,
                     "Korvel",
                     "Korvel title",
                     "A subtitle",
                     "plugin",
                     row.pass == ThumbRow::nullData ? nullptr : bytes.getData(),
                     row.pass == ThumbRow::noSize ? 0 : bytes.getSize());

    ASSERT_EQ (items.size(), 2u);
    EXPECT_EQ (items[0].key, "Earlier");

    const auto& item = items[1];
    EXPECT_EQ (item.key, "Korvel");
    EXPECT_EQ (item.title, "Korvel title");
    EXPECT_EQ (item.subtitle, "A subtitle");
    EXPECT_EQ (item.kind, "plugin");
    EXPECT_TRUE (item.picture.isNull());
    expectFreshState (item);

    if (row.expectWidth == 0)
    {
        EXPECT_TRUE (item.thumbnail.isNull());
        return;
    }

    ASSERT_TRUE (item.thumbnail.isValid());
    EXPECT_EQ (item.thumbnail.getWidth(), row.expectWidth);
    EXPECT_EQ (item.thumbnail.getHeight(), row.expectHeight);

    // The pixels are the encoded ones, give or take the compression.
    const auto centre = item.thumbnail.getPixelAt (row.expectWidth / 2, row.expectHeight / 2);
    EXPECT_NEAR (centre.getRed(), 0xd9, 6);
    EXPECT_NEAR (centre.getGreen(), 0x45, 6);
    EXPECT_NEAR (centre.getBlue(), 0x2b, 6);
}

const juce::Colour jpegColour{ 0xffd9452b };

INSTANTIATE_TEST_SUITE_P (
    Catalogue,
    CatalogueRow,
    ::testing::Values (ThumbRow{ "noBytes", [] { return juce::MemoryBlock(); }, ThumbRow::nullData, 0, 0 },
                       ThumbRow{ "nullWithASize", [] { return jpegOf (8, 8, jpegColour); }, ThumbRow::nullData, 0, 0 },
                       ThumbRow{ "jpegWithNoSize", [] { return jpegOf (8, 8, jpegColour); }, ThumbRow::noSize, 0, 0 },
                       ThumbRow{ "notAnImage",
                                 []
                                 {
                                     const juce::String s ("this is not a picture at all");
                                     return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8());
                                 },
                                 ThumbRow::asIs,
                                 0,
                                 0 },
                       ThumbRow{ "jpeg", [] { return jpegOf (24, 16, jpegColour); }, ThumbRow::asIs, 24, 16 }),
    [] (const ::testing::TestParamInfo<ThumbRow>& info) { return std::string (info.param.name); });
} // namespace
