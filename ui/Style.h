#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The hub's one visual vocabulary: a dark palette, two font helpers and the button painter.

// The main list's palette.
namespace palette
{
inline const juce::Colour bg{ 0xff1c1c1e };      // window, list and detail page background
inline const juce::Colour bar{ 0xff232325 };     // header bar
inline const juce::Colour side{ 0xff1f1f21 };    // sidebar and footer
inline const juce::Colour line{ 0xff2a2a2c };    // one-pixel rules
inline const juce::Colour text{ 0xfff1ede6 };    // titles, selected tab, search text
inline const juce::Colour text2{ 0xff9a958d };   // subtitles, neutral state words
inline const juce::Colour text3{ 0xff6f6b65 };   // headings, captions, placeholders
inline const juce::Colour red{ 0xffd9452b };     // primary buttons, updates, failures, caret
inline const juce::Colour btnBg{ 0xff2b2b2d };   // secondary button fill
inline const juce::Colour btnEdge{ 0xff3a3a3d }; // secondary button border

// Colours more than one view shares, beyond the basic set above.
inline const juce::Colour amber{ 0xffe8b84a };       // work in progress, progress fills
inline const juce::Colour versionText{ 0xffb9b4ac }; // version numbers
inline const juce::Colour inset{ 0xff161617 };       // search box, thumbnail placeholder
inline const juce::Colour insetEdge{ 0xff333336 };   // inset outlines, list progress track
inline const juce::Colour thumb{ 0xff4a4a4e };       // focused search outline, scroll thumbs
} // namespace palette

namespace hubui
{
inline const juce::Colour card{ 0xff202022 };
inline const juce::Colour edge{ 0xff38383b };
inline const juce::Colour text{ 0xfff1ede6 };
inline const juce::Colour text2{ 0xff9a958d };
inline const juce::Colour text3{ 0xff6f6b65 };
inline const juce::Colour red{ 0xffd9452b };

// The keyboard's focus and selection outlines: 3:1 and more against every fill they fall on.
inline const juce::Colour focusRing{ 0xffb0aba3 };

juce::Font ui (float size, bool bold);

// One font of each face the hub draws with: the sans-serif plain and bold, the monospaced. Makes
// no face; any thread.
std::vector<juce::Font> facesDrawn();
} // namespace hubui

// The default sans-serif face at a font height (ascent plus descent) in pixels.
juce::Font ui (float size, bool bold);

// Menlo, or the system's monospaced face where there is no Menlo: version numbers.
juce::Font mono (float size);

// Paints one button; where it can be clicked is the caller's business.
void drawButton (
    juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& label, bool primary, bool hovered, bool flat);
