#pragma once

#include <juce_graphics/juce_graphics.h>

// A list row's picture box shows its thumbnail scaled to cover the box, centred across and aligned
// to the top. Scaling nine thumbnails is most of a list frame's cost, so they can be scaled once,
// ahead of the first frame and on any thread, to the box's size, and then copied into each frame.
namespace hubui
{
// The thumbnail's transform into a box of that size at that place.
juce::AffineTransform coverTransform (const juce::Image& thumbnail, juce::Rectangle<float> box);

// The thumbnail drawn into an image of the picture box's size, as a frame at a scale of one draws
// it into the box. Null for a null thumbnail.
juce::Image rowThumbnail (const juce::Image& thumbnail);

// Draws the row thumbnail made from the thumbnail into the box, clipped as the caller set, with
// the pixels that drawing the thumbnail with coverTransform gives, and returns true; returns false,
// drawing nothing, where it cannot: a screen that scales and a renderer of the system's resample in
// their own ways, and a row thumbnail of another size is not this box's.
bool drawRowThumbnail (juce::Graphics& g,
                       const juce::Image& rowThumbnail,
                       const juce::Image& thumbnail,
                       juce::Rectangle<int> box);
} // namespace hubui
