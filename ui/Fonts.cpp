#include "ui/Fonts.h"

namespace
{
#if JUCE_MAJOR_VERSION >= 8
// JUCE 8's fonts default to its new portable metrics; the legacy ones are what JUCE 7 measured
// with, so a height means the same ascent plus descent under both and nothing moves.
juce::Font legacyFont (juce::FontOptions options)
{
    return juce::Font (options.withMetricsKind (juce::TypefaceMetricsKind::legacy));
}
#endif
} // namespace

juce::Font hubui::makeFont (float height, bool bold)
{
    const auto style = bold ? juce::Font::bold : juce::Font::plain;
#if JUCE_MAJOR_VERSION >= 8
    return legacyFont (juce::FontOptions (juce::Font::getDefaultSansSerifFontName(), height, style));
#else
    return juce::Font (height, style);
#endif
}

juce::Font hubui::makeFont (const juce::String& typefaceName, float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return legacyFont (juce::FontOptions (typefaceName, height, juce::Font::plain));
#else
    return juce::Font (typefaceName, height, juce::Font::plain);
#endif
}

float hubui::stringWidth (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth (font, text);
#else
    return font.getStringWidthFloat (text);
#endif
}
