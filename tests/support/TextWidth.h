#pragma once

#include "ui/Fonts.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

// The width a single line of text takes when drawn: the glyphs laid out on one line, or the
// font's own string width when that is larger, so a test never passes on the kinder measure.
inline float lineWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return std::max (glyphs.getBoundingBox (0, -1, true).getWidth(), hubui::stringWidth (font, text));
}
