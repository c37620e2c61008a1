#pragma once

#include <juce_graphics/juce_graphics.h>

// Where JUCE 7 and JUCE 8 differ for fonts, and nowhere else: how a font is made and how wide a
// line of text is. Every font the hub draws with is made here, so both versions give the same
// faces at the same heights.
namespace hubui
{
// The default sans-serif face at a font height (ascent plus descent) in pixels.
juce::Font makeFont (float height, bool bold);

// A named face, plain, at a font height in pixels.
juce::Font makeFont (const juce::String& typefaceName, float height);

// The width of the text laid out on one line in the font, what wrapped-text heights are
// estimated from.
float stringWidth (const juce::Font& font, const juce::String& text);
} // namespace hubui
