/*
 * Tests the reading of .icns icons, on files built in memory and on the committed icon. The
 * helpers draw PNG pictures and wrap them in a container whose lengths can be made to lie. Each
 * file is then checked in two ways: by the widths found when everything is decoded, and by
 * comparing the picture chosen for a width with the one picked from the full set. Full decoding is
 * thus the yardstick for the shorter way.
 */
#include "logic/AppIcon.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A transparent square with one red corner pixel, so that the picture is not wholly blank.
juce::MemoryBlock png (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    image.setPixelAt (0, 0, juce::Colours::red);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// Lengths in the container are four bytes, highest byte first.
void bigEndian (juce::MemoryOutputStream& out, size_t value)
{
    out.writeIntBigEndian (static_cast<int> (value));
}

// type needs at least four characters, since icns copies exactly four bytes of it.
struct Entry
{
    const char* type;
    juce::MemoryBlock data;
};

// An .icns as the artwork tool writes it; headerExtra makes the header claim more than follows.
juce::MemoryBlock icns (const std::vector<Entry>& entries, size_t headerExtra = 0)
{
    juce::MemoryOutputStream body;

    for (const auto& entry : entries)
    {
        body.write (entry.type, 4);
        // An entry's length includes its own type and length fields, 8 bytes together: 100 bytes
        // of picture are written as 108.
        bigEndian (body, entry.data.getSize() + 8);
        body << entry.data;
    }

    juce::MemoryOutputStream file;
    file.write ("icns", 4);
    // The total counts the file's 8-byte header as well. headerExtra changes only this number; no
    // bytes are added for it.
    bigEndian (file, body.getDataSize() + 8 + headerExtra);
    file << body.getMemoryBlock();
    return file.getMemoryBlock();
}

// Widths come out in ascending order, the order of the map's keys, so expected lists must be
// written that way. Each picture must also be square and as wide as its key says.
std::vector<int> widths (const juce::MemoryBlock& file)
{
    std::vector<int> found;

    for (const auto& [width, image] : appicon::pictures (file.getData(), file.getSize()))
    {
        EXPECT_EQ (image.getHeight(), width);
        found.push_back (width);
    }

    return found;
}
// What the direct way picks, every entry decoded, for a width.
juce::Image directlyNear (const juce::MemoryBlock& file, int width)
{
    const auto all = appicon::pictures (file.getData(), file.getSize());

    if (all.empty())
        return {};

    // The smallest picture at least as wide as asked wins, otherwise the largest. With 16 and 128
    // in the file, 1 gives 16, 32 gives 128, and 2048 falls back to 128.
    const auto atLeast = all.lower_bound (width);
    return atLeast != all.end() ? atLeast->second : all.rbegin()->second;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Two invalid images count as the same, so files without any picture can go through the
    // comparison too.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();

    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;

    // Sizes are known to be equal here, so the coordinates are valid in both images.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// The one entry decoded is the picture the direct way gives, for widths below, between, at and
// above what the file holds.
void expectNearestAsDirectly (const juce::MemoryBlock& file, const char* name)
{
    for (int width : { 1, 16, 32, 64, 100, 128, 2048 })
        EXPECT_TRUE (
            samePixels (appicon::pictureNear (file.getData(), file.getSize(), width), directlyNear (file, width)))
            << name << ", width " << width;
}
} // namespace

// The committed icon, as macOS reads it from the bundle and Linux from the hub: a PNG at every size
// Finder and the Dock ask for.
TEST (AppIcon, TheHubsIconHoldsEverySizeFrom16To1024)
{
    const auto file = juce::File (ORVO_TEST_SOURCE_DIR).getSiblingFile ("resources").getChildFile ("OrvoHub.icns");
    juce::MemoryBlock bytes;
    // Stops the test at once if the icon cannot be loaded; the checks below would otherwise report
    // misleading differences.
    ASSERT_TRUE (file.loadFileAsData (bytes));
    EXPECT_EQ (widths (bytes), (std::vector<int>{ 16, 32, 64, 128, 256, 512, 1024 }));

    const auto icon = appicon::windowIcon();
    EXPECT_EQ (icon.getWidth(), 64);
    EXPECT_EQ (icon.getHeight(), 64);
    // windowIcon takes no file, so this comparison is what ties its picture to the committed icon.
    EXPECT_TRUE (samePixels (icon, directlyNear (bytes, 64)));
    expectNearestAsDirectly (bytes, "the hub's icon");
}

TEST (AppIcon, ReadsOnlyWhatTheFileHolds)
{
    const auto entries = std::vector<Entry>{ { "icp4", png (16) }, { "ic07", png (128) } };
    const auto whole = icns (entries);
    auto truncated = whole;
    // The 10 bytes come off the end of the second picture: its entry now claims more than is left,
    // while the first entry stays whole.
    truncated.setSize (whole.getSize() - 10);
    auto notIcns = whole;
    // Spoils the first byte of the "icns" mark and leaves the rest intact, so only the mark can be
    // the reason for finding nothing.
    static_cast<char*> (notIcns.getData())[0] = 'x';
    const char jpeg[] = "\xff\xd8\xff\xe0 not a png";
    // One less than the array's size, to leave out the literal's terminating NUL.
    const juce::MemoryBlock jpegLike (jpeg, sizeof (jpeg) - 1);

    const struct
    {
        const char* name;
        juce::MemoryBlock file;
        std::vector<int> widths;
    } cases[] = {
        { "two entries", whole, { 16, 128 } },
        { "a last entry cut short", truncated, { 16 } },
        { "a header claiming more than there is", icns (entries, 4096), { 16, 128 } },
        { "an entry that is no PNG is passed over", icns ({ { "is32", jpegLike }, { "ic07", png (128) } }), { 128 } },
        { "a retina entry of the same width keeps the first",
          icns ({ { "ic11", png (32) }, { "icp5", png (32) } }),
          { 32 } },
        { "not an icns", notIcns, {} },
        { "empty", juce::MemoryBlock(), {} },
    };

    for (const auto& c : cases)
    {
        // The case's name goes into the message because every case fails on this same line.
        EXPECT_EQ (widths (c.file), c.widths) << c.name;
        // Runs for the damaged and empty files as well: where no picture can be read, both ways
        // must give an invalid image.
        expectNearestAsDirectly (c.file, c.name);
    }
}
