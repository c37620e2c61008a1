#include "logic/AppIcon.h"

#include "BinaryData.h"

namespace
{
juce::uint32 bigEndian (const juce::uint8* bytes)
{
    return (juce::uint32 (bytes[0]) << 24) | (juce::uint32 (bytes[1]) << 16) | (juce::uint32 (bytes[2]) << 8) |
           juce::uint32 (bytes[3]);
}
} // namespace

namespace appicon
{
std::map<int, juce::Image> pictures (const void* data, size_t size)
{
    std::map<int, juce::Image> found;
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
            const auto image = juce::ImageFileFormat::loadFrom (body, bodySize);

            if (image.isValid() && found.count (image.getWidth()) == 0)
                found.emplace (image.getWidth(), image);
        }

        at += length;
    }

    return found;
}

juce::Image windowIcon()
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("OrvoHub_icns", size);
    const auto all = pictures (data, static_cast<size_t> (std::max (size, 0)));

    if (all.empty())
        return {};

    const auto atLeast = all.lower_bound (64);
    return atLeast != all.end() ? atLeast->second : all.rbegin()->second;
}
} // namespace appicon
