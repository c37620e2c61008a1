/*
 * Checks the list of items the hub shows and the pictures compiled in for them. The tests build
 * the list with makeCatalogue(), or row by row with addCatalogueRow(), and compare keys, titles,
 * state and images with fixed tables. Thumbnails are decoded as a row is added, while large
 * pictures come only from loadLargePictures() or decodeLargePicture(), so several tests first
 * expect item.picture to be null. Resource names follow from the lower-cased key, and the tests
 * repeat that rule to find the raw bytes themselves. The last part feeds addCatalogueRow()
 * missing, sizeless, unreadable and good image bytes through a parameterised fixture.
 */
#include "logic/Catalogue.h"
#include "BinaryData.h"
#include "logic/CatalogueData.h"
#include "support/TextWidth.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>

namespace
{
// What a row must look like before any disk or site check has filled it in. Shared by the full
// catalogue test and the single-row test, so a new state field needs its starting value checked
// only here.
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

    // The order is part of the check. Key and title may differ, as for Ledra, shown as "Orvo
    // Ledra"; the key is what picture lookups use.
    const Expected expected[] = {
        { "Korvel", "Korvel", "plugin" },      { "Halvern", "Halvern", "plugin" }, { "Pellin", "Pellin", "plugin" },
        { "Darrow", "Darrow", "plugin" },      { "Tressel", "Tressel", "plugin" }, { "Movane", "Movane", "plugin" },
        { "Ferrin", "Ferrin", "plugin" },      { "Gavrel", "Gavrel", "plugin" },   { "Ledra", "Orvo Ledra", "app" },
        { "DrumWisp", "Drum Wisp", "script" },
    };

    const auto items = makeCatalogue();
    // Has to stop the test on a mismatch: the loop below runs to items.size() and would read past
    // the end of expected if the catalogue had grown.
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

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Must come before the row comparison, which takes the width, height and pixel stride from a
    // alone and would read outside b if b were smaller or of another format.
    if (a.getFormat() != b.getFormat() || a.getBounds() != b.getBounds())
        return false;

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

    // Compared line by line over the visible pixels only, because a line in memory may end in
    // padding whose content means nothing.
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (
                da.getLinePointer (y), db.getLinePointer (y), static_cast<size_t> (a.getWidth() * da.pixelStride)) != 0)
            return false;

    return true;
}

// The large pictures are decoded side by side: each must still land on the item whose key names
// it, whatever the order, with unknown keys in between and an item already holding a picture.
TEST (Catalogue, LargePicturesLandOnTheirOwnItems)
{
    // "Korvel" and "korvel" both lower-case to korvel_big_jpg, so two items want the same
    // resource. "DrumWisp" and "nothing" have none. The checks below use positions in this list,
    // so keep them in step.
    const char* keys[] = { "Ledra", "DrumWisp", "Korvel", "nothing", "korvel", "Movane", "Darrow" };
    std::vector<HubItem> items;

    for (auto* key : keys)
        addCatalogueRow (items, key, key, {}, "plugin", nullptr, 0);

    // Given to "nothing", whose key finds no resource: the load must not clear a picture it cannot
    // replace.
    const juce::Image kept (juce::Image::RGB, 3, 2, true);
    items[3].picture = kept;
    loadLargePictures (items);

    for (auto& item : items)
    {
        SCOPED_TRACE (item.key);
        int size = 0;
        const auto* data = BinaryData::getNamedResource ((item.key.toLowerCase() + "_big_jpg").toRawUTF8(), size);

        if (data == nullptr)
            continue;

        ASSERT_TRUE (item.picture.isValid());
        EXPECT_TRUE (samePixels (item.picture, juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size))));
    }

    EXPECT_TRUE (items[1].picture.isNull());
    // juce::Image's == asks whether both share the same pixel data, not whether they look alike,
    // so this proves the very same image was kept.
    EXPECT_EQ (items[3].picture, kept);
    EXPECT_FALSE (items[2].picture == items[4].picture); // one decode each, not a shared image
}

// The pictures compiled in for the nine products, looked up the way the hub looks them up. The
// thumbnails are decoded with the catalogue, the large pictures only when a page asks.
TEST (Catalogue, EveryProductHasItsPictures)
{
    const auto items = makeCatalogue();
    ASSERT_EQ (items.size(), 10u);

    // Relies on the nine products coming before the script, which is at index 9.
    for (size_t i = 0; i < 9; ++i)
    {
        const auto& item = items[i];
        SCOPED_TRACE (item.key);

        ASSERT_TRUE (item.thumbnail.isValid());
        EXPECT_EQ (item.thumbnail.getWidth(), 264);
        EXPECT_EQ (item.thumbnail.getHeight(), 160);

        EXPECT_TRUE (item.picture.isNull());
        const auto picture = decodeLargePicture (item.key);
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), 1600);
        EXPECT_EQ (picture.getHeight(), 900);
    }

    // The script has no pictures, and no resource that its key would find.
    EXPECT_TRUE (items[9].thumbnail.isNull());
    EXPECT_TRUE (items[9].picture.isNull());
    EXPECT_TRUE (decodeLargePicture (items[9].key).isNull());
    int size = 0;
    EXPECT_EQ (BinaryData::getNamedResource ("drumwisp_big_jpg", size), nullptr);
}

TEST (Catalogue, PictureResourcesAreJpegsOfTheirSize)
{
    struct Expected
    {
        const char* suffix;
        int width;
        int height;
    };

    for (const auto& entry : catalogueEntries())
    {
        if (entry.thumbnailResource == nullptr)
            continue;

        const juce::String thumbName (entry.thumbnailResource);
        // For example key "Korvel" must give "korvel_jpg". The large picture is found by the same
        // rule with "_big_jpg".
        EXPECT_EQ (thumbName, juce::String (entry.key).toLowerCase() + "_jpg");

        for (const auto& expected : { Expected{ "_jpg", 264, 160 }, Expected{ "_big_jpg", 1600, 900 } })
        {
            const auto name = juce::String (entry.key).toLowerCase() + expected.suffix;
            SCOPED_TRACE (name);

            int size = 0;
            const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
            ASSERT_NE (data, nullptr);
            ASSERT_GT (size, 0);

            // The false means the stream reads the compiled-in bytes in place instead of copying
            // them.
            juce::MemoryInputStream in (data, static_cast<size_t> (size), false);
            juce::JPEGImageFormat jpeg;
            ASSERT_TRUE (jpeg.canUnderstand (in));
            // canUnderstand() has read the first bytes to recognise the format, so decoding must
            // start again from the beginning.
            in.setPosition (0);

            const auto image = jpeg.decodeImage (in);
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (image.getWidth(), expected.width);
            EXPECT_EQ (image.getHeight(), expected.height);
        }
    }
}

// Mean difference of the colour channels, 0 to 255, of two pictures of one size.
double meanDifference (const juce::Image& a, const juce::Image& b)
{
    // Adds up three channel differences per pixel and divides by three times the pixel count:
    // black against white gives 765 per pixel, so 255. Both pictures must have the same size, and
    // an empty one would divide zero by zero.
    double total = 0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            total += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) +
                     std::abs (p.getBlue() - q.getBlue());
        }
    }

    return total / (3.0 * a.getWidth() * a.getHeight());
}

TEST (Catalogue, ThumbnailsTellTheProductsApart)
{
    const auto items = makeCatalogue();

    for (size_t i = 0; i < 9; ++i)
    {
        // Starting at i + 1 compares each pair once and no picture with itself, which would give
        // 0: 36 pairs for nine products.
        for (size_t j = i + 1; j < 9; ++j)
        {
            SCOPED_TRACE (items[i].key + " and " + items[j].key);
            ASSERT_TRUE (items[i].thumbnail.isValid() && items[j].thumbnail.isValid());
            EXPECT_GT (meanDifference (items[i].thumbnail, items[j].thumbnail), 12.0);
        }
    }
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
    // The false leaves the pixels uninitialised, so the clear() on the next line has to fill all
    // of them.
    juce::Image image (juce::Image::RGB, width, height, false);
    image.clear (image.getBounds(), colour);

    juce::MemoryOutputStream out;
    juce::JPEGImageFormat format;
    format.setQuality (1.0f);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE (format.writeImageToStream (image, out));
    return out.getMemoryBlock();
}

struct ThumbRow
{
    // Also becomes the end of the generated test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    // A function, so the image is encoded when the test runs and not when the rows are registered.
    std::function<juce::MemoryBlock()> bytes;
    enum Pass
    {
        asIs,
        nullData, // nullptr, with the size of the bytes
        noSize    // the bytes, with a size of zero
    } pass;
    // Zero means the thumbnail must stay null; the height is then not looked at.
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
    // Kept in a variable because getData() below points into it.
    const auto bytes = row.bytes();

    std::vector<HubItem> items;
    // A row already in the list, to show that the new one is appended after it and leaves it
    // alone.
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

// The expected channels in DecodesTheThumbnailOrLeavesItNull are this colour's: 0xd9, 0x45 and
// 0x2b, each give or take 6. Change them together.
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
                                     // Real bytes with a real size, so unlike the rows above only
                                     // their content keeps them from becoming a picture.
                                     const juce::String s ("this is not a picture at all");
                                     return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8());
                                 },
                                 ThumbRow::asIs,
                                 0,
                                 0 },
                       ThumbRow{ "jpeg", [] { return jpegOf (24, 16, jpegColour); }, ThumbRow::asIs, 24, 16 }),
    [] (const ::testing::TestParamInfo<ThumbRow>& row) { return std::string (row.param.name); });
} // namespace
