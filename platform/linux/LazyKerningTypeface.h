#pragma once

#include <juce_graphics/juce_graphics.h>

// JUCE 8 shapes text with HarfBuzz, which asks for the kerning of a pair only when it meets it,
// and has no CustomTypeface: this face stands in for JUCE 7's alone.
#if JUCE_MAJOR_VERSION < 8

#include <ft2build.h>
#include FT_FREETYPE_H

#include <bitset>
#include <unordered_set>
#include <utility>
#include <vector>

namespace platform
{
// JUCE 7's FreeType face with the kerning read per pair, when a text first puts the pair side by
// side, instead of against every character of the font for each new glyph. The framework's pass
// costs about 5,000 look-ups a glyph, and a first frame loads a hundred glyphs. Outlines, advances
// and the kerning of every pair are taken from the font exactly as the framework takes them, so
// what it draws is what the framework's face draws.
class LazyKerningTypeface final : public juce::CustomTypeface
{
public:
    // The face at `index` in `file`, under the name and style the framework gave its own face for
    // the same font; nullptr when FreeType cannot open it.
    static juce::Typeface::Ptr
    open (const juce::File& file, int index, const juce::String& name, const juce::String& style);

    ~LazyKerningTypeface() override;

    float getStringWidth (const juce::String& text) override;
    void
    getGlyphPositions (const juce::String& text, juce::Array<int>& glyphNumbers, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable*
    getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float height) override;

    // What a first text asks of a new face, done ahead, on any thread: the charmap that kerning
    // looks right-hand characters up in, and the printable ASCII glyphs. Changes nothing the face
    // answers.
    void readAhead();

protected:
    bool loadGlyphIfPossible (juce::juce_wchar character) override;

private:
    LazyKerningTypeface (FT_Library library, FT_Face face);

    // Adds the kerning of each neighbouring pair in the text that has not been looked up yet.
    void kernPairsIn (const juce::String& text);
    void kernPair (juce::juce_wchar left, juce::juce_wchar right);
    void readRightGlyphs();
    bool seen (juce::juce_wchar left, juce::juce_wchar right);

    FT_Library library;
    FT_Face face;
    juce::CriticalSection lock;

    std::unordered_set<juce::juce_wchar> loaded, unloadable;

    // The characters the framework kerns against, with their glyphs, in the font's own order
    // (first to next character of the charmap), sorted by character: read once, when the first
    // pair is kerned.
    std::vector<std::pair<juce::juce_wchar, FT_UInt>> rightGlyphs;
    bool rightGlyphsRead = false;

    static constexpr int asciiCount = 128;
    std::bitset<asciiCount * asciiCount> asciiPairsSeen;
    std::unordered_set<juce::uint64> otherPairsSeen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LazyKerningTypeface)
};
} // namespace platform

#endif
