/*
 * Draws one line of text in a box and measures one with the same kind of font.
 */
#include "ui/TextLine.h"

void hubui::textLine (juce::Graphics& g,
                      const juce::String& words,
                      juce::Rectangle<int> box,
                      const juce::Font& font,
                      juce::Colour colour,
                      juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (words, box, justification, true);
}

float hubui::textWidth (const juce::Font& font, const juce::String& words)
{
    // The range 0, -1 takes in every glyph, and true counts whitespace too.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, words, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}
