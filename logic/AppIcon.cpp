#include "logic/AppIcon.h"

#include "BinaryData.h"

#include <vector>

namespace
{
juce::uint32 bigEndian (const juce::uint8* bytes)
{
    return (juce::uint32 (bytes[0]) << 24) | (juce::uint32 (bytes[1]) << 16) | (juce::uint32 (bytes[2]) << 8) |
           juce::uint32 (bytes[3]);
}

struct PngEntry
{
    const juce::uint8* body;
    size_t size;
    int width; // from the header, before anything is decoded; 0 when it has none
};

// The PNG entries of an .icns in file order, each only when its length fits the file.
std::vector<PngEntry> pngEntries (const void* data, size_t size)
{
    std::vector<PngEntry> found;
    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (bytes == nullptr || size < 8 || std::memcmp (bytes, "icns", 4) != 0)
        return found;

    // The header's length can claim more than there is: the entries are read only as far as both go.
    const auto end = std::min (size, static_cast<size_t> (bigEndian (bytes + 4)));
    static const juce::uint8 pngSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    for (size_t at = 8; at + 8 <= end;)
    {
        const auto length = static_cast<size_t> (bigEndian (bytes + at + 4));

        if (length < 8 || length > end - at)
            break;

        const auto* body = bytes + at + 8;
        const auto bodySize = length - 8;

        if (bodySize > sizeof (pngSignature) && std::memcmp (body, pngSignature, sizeof (pngSignature)) == 0)
        {
            // The IHDR chunk comes first: its width is the eight bytes of signature, four of length
            // and four of type on.
            const bool header = bodySize >= 24 && std::memcmp (body + 12, "IHDR", 4) == 0;
            const auto width = header ? static_cast<int> (std::min (bigEndian (body + 16), juce::uint32 (1 << 30))) : 0;
            found.push_back ({ body, bodySize, width });
        }

        at += length;
    }

    return found;
}

juce::Image nearest (const std::map<int, juce::Image>& all, int width)
{
    if (all.empty())
        return {};

    const auto atLeast = all.lower_bound (width);
    return atLeast != all.end() ? atLeast->second : all.rbegin()->second;
}
} // namespace

namespace appicon
{
std::map<int, juce::Image> pictures (const void* data, size_t size)
{
    std::map<int, juce::Image> found;

    for (const auto& entry : pngEntries (data, size))
    {
        const auto image = juce::ImageFileFormat::loadFrom (entry.body, entry.size);

        if (image.isValid() && found.count (image.getWidth()) == 0)
            found.emplace (image.getWidth(), image);
    }

    return found;
}

juce::Image pictureNear (const void* data, size_t size, int width)
{
    const auto entries = pngEntries (data, size);
    const PngEntry* chosen = nullptr;

    for (const auto& entry : entries)
    {
        const bool better =
            chosen == nullptr ||
            (chosen->width < width ? entry.width > chosen->width : entry.width >= width && entry.width < chosen->width);

        if (entry.width > 0 && better)
            chosen = &entry;
    }

    if (chosen != nullptr)
    {
        const auto image = juce::ImageFileFormat::loadFrom (chosen->body, chosen->size);

        // A header that tells the truth, and a first entry of its width that decodes: the entry
        // the direct way keeps too.
        if (image.isValid() && image.getWidth() == chosen->width)
            return image;
    }

    // Anything else, as the direct way reads it.
    return nearest (pictures (data, size), width);
}

juce::Image windowIcon()
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("OrvoHub_icns", size);
    return pictureNear (data, static_cast<size_t> (std::max (size, 0)), 64);
}
} // namespace appicon
