#pragma once

#include <juce_graphics/juce_graphics.h>

// The list views' text convention: one line into a box, cut with an ellipsis when too wide.
namespace hubui
{
void textLine (juce::Graphics& g,
               const juce::String& words,
               juce::Rectangle<int> box,
               const juce::Font& font,
               juce::Colour colour,
               juce::Justification justification = juce::Justification::centredLeft);

// Width of the text's glyph bounds in the font, the measure the toolbar and row buttons are
// laid out by (advance widths would count the trailing bearing too).
float textWidth (const juce::Font& font, const juce::String& words);
} // namespace hubui
