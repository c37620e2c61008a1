// The hub's own icon, in the pictures' style: a dark panel tile with a screw in each corner and
// one knob ringed by eight lamps, one for each plugin the hub keeps, drawn once at 1024 pixels and
// halved down for each smaller size, as an .icns holds them.

#include "tools/artwork/Artwork.h"

#include "ui/Style.h"

namespace art
{
namespace
{
using juce::Colour;
using juce::Point;
using juce::Rectangle;

constexpr float pi = juce::MathConstants<float>::pi;

void paintIcon (juce::Graphics& g, float size)
{
    // Apple's grid: the tile fills 824 of 1024 pixels, rounded at a fifth of its side, and a
    // shadow falls in the margin below it.
    const auto unit = size / 1024.0f;
    const auto tile =
        Rectangle<float> (824.0f * unit, 824.0f * unit).withCentre ({ size / 2, size / 2 - 10.0f * unit });
    juce::Path outline;
    outline.addRoundedRectangle (tile, 185.0f * unit);
    juce::DropShadow (Colour (0x99000000), static_cast<int> (28.0f * unit), { 0, static_cast<int> (12.0f * unit) })
        .drawForPath (g, outline);

    {
        juce::Graphics::ScopedSaveState keep (g);
        g.reduceClipRegion (outline);
        g.setGradientFill (juce::ColourGradient (tone::panelTop.brighter (0.08f),
                                                 tile.getX(),
                                                 tile.getY(),
                                                 tone::panelBottom,
                                                 tile.getX(),
                                                 tile.getBottom(),
                                                 false));
        g.fillRect (tile);
        // The red of the hub's buttons glows faintly from behind the knob.
        g.setGradientFill (juce::ColourGradient (palette::red.withAlpha (0.22f),
                                                 tile.getCentreX(),
                                                 tile.getCentreY(),
                                                 palette::red.withAlpha (0.0f),
                                                 tile.getCentreX(),
                                                 tile.getY(),
                                                 true));
        g.fillRect (tile);
    }

    g.setColour (tone::knobEdge);
    g.strokePath (outline, juce::PathStrokeType (5.0f * unit));

    const auto inset = 110.0f * unit;

    for (const auto corner : { tile.getTopLeft() + Point<float> (inset, inset),
                               tile.getTopRight() + Point<float> (-inset, inset),
                               tile.getBottomLeft() + Point<float> (inset, -inset),
                               tile.getBottomRight() + Point<float> (-inset, -inset) })
        screw (g, corner, 30.0f * unit, 0.35f * pi);

    const auto centre = tile.getCentre();
    const auto radius = 205.0f * unit;
    Look look;
    knob (g, centre, radius, 0.72f, palette::red, {}, {}, look);

    // Eight lamps outside the knob's scale, lit amber, the last one red: an update waiting.
    for (int i = 0; i < 8; ++i)
    {
        const auto angle = static_cast<float> (i) * pi / 4.0f + pi / 8.0f;
        const auto at = onCircle (centre, radius * 1.78f, angle);
        const auto lamp = 24.0f * unit;
        const auto colour = i == 7 ? palette::red : palette::amber;
        juce::Path dot;
        dot.addEllipse (at.x - lamp, at.y - lamp, lamp * 2, lamp * 2);
        glow (g, dot, colour.withAlpha (0.6f), static_cast<int> (18.0f * unit));
        g.setColour (colour);
        g.fillPath (dot);
        g.setColour (Colour (0x55ffffff));
        g.fillEllipse (at.x - lamp * 0.45f, at.y - lamp * 0.7f, lamp * 0.8f, lamp * 0.55f);
    }
}

// Halving again and again keeps every pixel of the small sizes an average of the large one.
juce::Image halved (const juce::Image& image)
{
    return image.rescaled (image.getWidth() / 2, image.getHeight() / 2, juce::Graphics::highResamplingQuality);
}

void writeBigEndian (juce::MemoryOutputStream& out, juce::uint32 value)
{
    out.writeIntBigEndian (static_cast<int> (value));
}
} // namespace

juce::Image hubIcon (int size)
{
    juce::Image image (juce::Image::ARGB, 1024, 1024, true);
    {
        juce::Graphics g (image);
        paintIcon (g, 1024.0f);
    }

    while (image.getWidth() > size)
        image = halved (image);

    return image;
}

// Each entry a PNG under its type, the retina types holding the next size up. The file is a
// header ("icns", the whole length) and the entries, each its type, its length and its bytes.
juce::MemoryBlock icnsFile()
{
    struct Entry
    {
        const char* type;
        int pixels;
    };

    static const Entry entries[] = {
        { "icp4", 16 },  { "ic11", 32 },  { "icp5", 32 },  { "ic12", 64 },  { "icp6", 64 },   { "ic07", 128 },
        { "ic13", 256 }, { "ic08", 256 }, { "ic14", 512 }, { "ic09", 512 }, { "ic10", 1024 },
    };

    juce::MemoryOutputStream body;
    juce::PNGImageFormat png;

    for (const auto& entry : entries)
    {
        juce::MemoryOutputStream picture;
        png.writeImageToStream (hubIcon (entry.pixels), picture);
        body.write (entry.type, 4);
        writeBigEndian (body, static_cast<juce::uint32> (picture.getDataSize() + 8));
        body << picture.getMemoryBlock();
    }

    juce::MemoryOutputStream file;
    file.write ("icns", 4);
    writeBigEndian (file, static_cast<juce::uint32> (body.getDataSize() + 8));
    file << body.getMemoryBlock();
    return file.getMemoryBlock();
}
} // namespace art
