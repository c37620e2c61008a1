#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

// How strongly text of one colour was drawn over a plain ground, read from the pixels: each
// pixel of antialiased text is a mix of the two, with the same share in every channel. The two
// colours must differ by 40 or more in at least one channel.
struct Ink
{
    bool onlyThisInk = true; // false when some pixel is not a mix of ground and ink
    float strongest = 0.0f;  // the highest share of ink in any pixel, 0 to 1
    juce::Point<int> stray;  // the first pixel that is not a mix, when there is one
};

inline Ink inkIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground, juce::Colour ink)
{
    Ink result;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            const int channels[3][3] = { { p.getRed(), ground.getRed(), ink.getRed() },
                                         { p.getGreen(), ground.getGreen(), ink.getGreen() },
                                         { p.getBlue(), ground.getBlue(), ink.getBlue() } };
            float low = 1.0f, high = 0.0f;
            bool mixed = true;
            int measured = 0;

            for (const auto& [value, from, to] : channels)
            {
                // A channel the two colours nearly share says nothing about the mix, but it must
                // still be theirs.
                if (std::abs (to - from) < 40)
                {
                    mixed = mixed && std::abs (value - from) <= std::abs (to - from) + 2;
                    continue;
                }

                const auto share = static_cast<float> (value - from) / static_cast<float> (to - from);
                low = std::min (low, share);
                high = std::max (high, share);
                ++measured;
            }

            mixed = mixed && low >= -0.03f && high <= 1.03f && measured > 0 && high - low <= 0.04f;

            if (!mixed && result.onlyThisInk)
            {
                result.onlyThisInk = false;
                result.stray = { x, y };
            }

            if (mixed)
                result.strongest = std::max (result.strongest, high);
        }

    return result;
}
