#include "ui/RowThumbnail.h"

#include "ui/RowLayout.h"

#include <algorithm>

namespace
{
const juce::Identifier opaqueAreaKey ("opaqueArea");

// A rectangle of the image in which every pixel is opaque: from the whole image, the edge line
// holding the most pixels that are not is dropped until none is left.
juce::Rectangle<int> opaqueArea (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    auto seeThrough = [&] (int x0, int y0, int x1, int y1)
    {
        int count = 0;

        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += data.getPixelColour (x, y).getAlpha() != 255 ? 1 : 0;

        return count;
    };

    int left = 0, top = 0, right = image.getWidth(), bottom = image.getHeight();

    while (left < right && top < bottom)
    {
        const int edges[] = { seeThrough (left, top, right, top + 1),
                              seeThrough (left, bottom - 1, right, bottom),
                              seeThrough (left, top, left + 1, bottom),
                              seeThrough (right - 1, top, right, bottom) };
        const auto worst = std::max_element (std::begin (edges), std::end (edges));

        if (*worst == 0)
            break;

        switch (worst - std::begin (edges))
        {
            case 0:
                ++top;
                break;
            case 1:
                --bottom;
                break;
            case 2:
                ++left;
                break;
            default:
                --right;
                break;
        }
    }

    return { left, top, std::max (0, right - left), std::max (0, bottom - top) };
}
} // namespace

juce::AffineTransform hubui::coverTransform (const juce::Image& thumbnail, juce::Rectangle<float> box)
{
    const auto iw = static_cast<float> (thumbnail.getWidth());
    const auto ih = static_cast<float> (thumbnail.getHeight());
    const auto s = std::max (box.getWidth() / iw, box.getHeight() / ih);
    const auto x = box.getX() + (box.getWidth() - iw * s) / 2.0f;
    return juce::AffineTransform::scale (s).translated (x, box.getY());
}

juce::Image hubui::rowThumbnail (const juce::Image& thumbnail)
{
    if (!thumbnail.isValid() || thumbnail.getWidth() < 1 || thumbnail.getHeight() < 1)
        return {};

    // The framework's own renderer, whatever the system's: the image is only ever copied where
    // that renderer would have scaled the thumbnail. Drawn with an alpha channel first, as the
    // renderer covers a scaled picture's edge pixels only in part, and a frame blends those over
    // what lies beneath: they are not this image's to give.
    const auto box = rowlayout::boxes (0, 0).picture.withZeroOrigin();
    juce::Image scaled (juce::Image::ARGB, box.getWidth(), box.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (scaled);
        g.drawImageTransformed (thumbnail, coverTransform (thumbnail, box.toFloat()));
    }

    // Only the opaque part is ever copied; without the alpha channel a frame copies its pixels
    // rather than blending them.
    const auto opaque = opaqueArea (scaled);
    auto copied = scaled.convertedToFormat (juce::Image::RGB);

    if (auto* properties = copied.getProperties())
        properties->set (opaqueAreaKey, opaque.toString());

    return copied;
}

bool hubui::drawRowThumbnail (juce::Graphics& g,
                              const juce::Image& rowThumbnail,
                              const juce::Image& thumbnail,
                              juce::Rectangle<int> box)
{
    auto& context = g.getInternalContext();
    const auto* properties = rowThumbnail.isValid() ? rowThumbnail.getProperties() : nullptr;

    if (properties == nullptr || !properties->contains (opaqueAreaKey) ||
        rowThumbnail.getBounds() != box.withZeroOrigin() ||
        dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context) == nullptr ||
        context.getPhysicalPixelScaleFactor() != 1.0f)
        return false;

    // The opaque part is copied; the edge pixels the scaling covers in part are scaled again, so
    // they blend over what the frame holds beneath them as they always have.
    const auto opaque = juce::Rectangle<int>::fromString ((*properties)[opaqueAreaKey].toString()) + box.getPosition();
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (opaque);
        g.drawImageAt (rowThumbnail, box.getX(), box.getY());
    }

    if (opaque != box)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.excludeClipRegion (opaque);
        g.drawImageTransformed (thumbnail, coverTransform (thumbnail, box.toFloat()));
    }

    return true;
}
