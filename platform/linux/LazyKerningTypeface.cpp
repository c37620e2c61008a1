/*
 * A JUCE typeface that copies glyphs and kerning out of a FreeType face as texts need them.
 * Measuring or laying out a text first runs kernPairsIn, which stores the kerning of each new
 * neighbouring pair in the CustomTypeface base, and then lets the base work out the answer. Glyphs
 * reach the base through loadGlyphIfPossible, whether kerning, readAhead or the base itself asks.
 * The FreeType face and the records of what was already tried change along the way, so the public
 * overrides and readAhead hold one lock throughout.
 */
#include "platform/linux/LazyKerningTypeface.h"

#if JUCE_MAJOR_VERSION < 8

#include <algorithm>

namespace platform
{
namespace
{
// The glyph's outline in units of the font's height, y upwards turned downwards: the framework's
// own conversion, step for step, so that every point of every path comes out the same.
bool glyphShape (juce::Path& destShape, const FT_Outline& outline, float scaleX)
{
    const auto scaleY = -scaleX;
    const auto* contours = outline.contours;
    const auto* tags = outline.tags;
    const auto* points = outline.points;

    for (int c = 0; c < outline.n_contours; ++c)
    {
        // FreeType stores the index of each contour's last point: with ends 3 and 9, the second
        // contour covers points 4 to 9.
        const int startPoint = (c == 0) ? 0 : contours[c - 1] + 1;
        const int endPoint = contours[c];

        for (int p = startPoint; p <= endPoint; ++p)
        {
            const auto x = scaleX * static_cast<float> (points[p].x);
            const auto y = scaleY * static_cast<float> (points[p].y);

            if (p == startPoint)
            {
                // A contour may begin on a control point. The path then starts at the contour's
                // last point if that is on the curve, otherwise halfway between the last and the
                // first.
                if (FT_CURVE_TAG (tags[p]) == FT_CURVE_TAG_CONIC)
                {
                    auto x2 = scaleX * static_cast<float> (points[endPoint].x);
                    auto y2 = scaleY * static_cast<float> (points[endPoint].y);

                    if (FT_CURVE_TAG (tags[endPoint]) != FT_CURVE_TAG_ON)
                    {
                        x2 = (x + x2) * 0.5f;
                        y2 = (y + y2) * 0.5f;
                    }

                    destShape.startNewSubPath (x2, y2);
                }
                else
                {
                    destShape.startNewSubPath (x, y);
                }
            }

            if (FT_CURVE_TAG (tags[p]) == FT_CURVE_TAG_ON)
            {
                if (p != startPoint)
                    destShape.lineTo (x, y);
            }
            else if (FT_CURVE_TAG (tags[p]) == FT_CURVE_TAG_CONIC)
            {
                // Two conic controls in a row imply a curve point midway: controls at x 100 and
                // 200 end this curve at 150, and the second control is handled on the next pass.
                // The last point wraps round to the first.
                const int nextIndex = (p == endPoint) ? startPoint : p + 1;
                auto x2 = scaleX * static_cast<float> (points[nextIndex].x);
                auto y2 = scaleY * static_cast<float> (points[nextIndex].y);

                if (FT_CURVE_TAG (tags[nextIndex]) == FT_CURVE_TAG_CONIC)
                {
                    x2 = (x + x2) * 0.5f;
                    y2 = (y + y2) * 0.5f;
                }
                else
                {
                    // The end point is used up here; without this the next pass would handle it
                    // again.
                    ++p;
                }

                destShape.quadraticTo (x, y, x2, y2);
            }
            else if (FT_CURVE_TAG (tags[p]) == FT_CURVE_TAG_CUBIC)
            {
                const int next1 = p + 1;
                const int next2 = (p == (endPoint - 1)) ? startPoint : (p + 2);

                // A cubic needs a second control and an end on the curve, or the whole glyph is
                // refused. The bounds test comes first so that no tag past the contour is read.
                if (p >= endPoint || FT_CURVE_TAG (tags[next1]) != FT_CURVE_TAG_CUBIC ||
                    FT_CURVE_TAG (tags[next2]) != FT_CURVE_TAG_ON)
                    return false;

                const auto x2 = scaleX * static_cast<float> (points[next1].x);
                const auto y2 = scaleY * static_cast<float> (points[next1].y);
                const auto x3 = scaleX * static_cast<float> (points[next2].x);
                const auto y3 = scaleY * static_cast<float> (points[next2].y);

                destShape.cubicTo (x, y, x2, y2, x3, y3);
                // Together with the loop's own step this passes the second control and the end
                // point.
                p += 2;
            }
        }

        destShape.closeSubPath();
    }

    return true;
}
} // namespace

juce::Typeface::Ptr
LazyKerningTypeface::open (const juce::File& file, int index, const juce::String& name, const juce::String& style)
{
    // Each typeface has a FreeType library of its own, so its one lock covers all the FreeType
    // state it uses.
    FT_Library library = nullptr;

    if (FT_Init_FreeType (&library) != 0)
        return nullptr;

    FT_Face face = nullptr;

    if (FT_New_Face (library, file.getFullPathName().toUTF8(), index, &face) != 0 || face == nullptr)
    {
        FT_Done_FreeType (library);
        return nullptr;
    }

    // In a font with no Unicode charmap, characters are looked up in its first charmap as they
    // stand.
    if (FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
        FT_Set_Charmap (face, face->charmaps[0]);

    // From here the typeface owns both handles and releases them in its destructor.
    auto* typeface = new LazyKerningTypeface (library, face);
    // The ascent is given as a share of the height: ascender 1500 and descender -500 give 0.75.
    typeface->setCharacteristics (
        name, style, face->ascender / static_cast<float> (face->ascender - face->descender), L' ');
    return typeface;
}

LazyKerningTypeface::LazyKerningTypeface (FT_Library ftLibrary, FT_Face ftFace) : library (ftLibrary), face (ftFace) {}

LazyKerningTypeface::~LazyKerningTypeface()
{
    // The face goes first, because closing the library also destroys the faces still open in it.
    FT_Done_Face (face);
    FT_Done_FreeType (library);
}

bool LazyKerningTypeface::loadGlyphIfPossible (juce::juce_wchar character)
{
    // A glyph that failed fails again: FreeType's answer for it never changes.
    if (unloadable.count (character) != 0)
        return false;

    const auto glyphIndex = FT_Get_Char_Index (face, static_cast<FT_ULong> (character));

    // Unscaled loading gives font units, so no size has to be set on the face. Glyphs that are not
    // outlines count as failures.
    if (FT_Load_Glyph (face,
                       glyphIndex,
                       FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        // The descender is normally negative, so 1500 and -500 make a height of 2000, and an
        // advance of 1000 units becomes 0.5.
        const auto scale = 1.0f / static_cast<float> (face->ascender - face->descender);
        juce::Path shape;

        if (glyphShape (shape, face->glyph->outline, scale))
        {
            addGlyph (character, shape, static_cast<float> (face->glyph->metrics.horiAdvance) * scale);
            loaded.insert (character);
            return true;
        }
    }

    unloadable.insert (character);
    return false;
}

// Marks the pair as well as testing it, so a pair that turned out to have no kerning is not looked
// up again.
bool LazyKerningTypeface::seen (juce::juce_wchar left, juce::juce_wchar right)
{
    if (left >= 0 && left < asciiCount && right >= 0 && right < asciiCount)
    {
        // One bit per ordered pair: 'A' then 'V' is 65 * 128 + 86 = 8406, while 'V' then 'A' has
        // another bit.
        const auto bit = static_cast<size_t> (left * asciiCount + right);
        const bool before = asciiPairsSeen.test (bit);
        asciiPairsSeen.set (bit);
        return before;
    }

    // The step through uint32 keeps a negative right-hand value from spreading its sign over the
    // left half of the key.
    const auto key =
        (static_cast<juce::uint64> (static_cast<juce::uint32> (left)) << 32) | static_cast<juce::uint32> (right);
    return !otherPairsSeen.insert (key).second;
}

void LazyKerningTypeface::readRightGlyphs()
{
    if (rightGlyphsRead)
        return;

    rightGlyphsRead = true;
    FT_UInt glyph = 0;
    auto code = FT_Get_First_Char (face, &glyph);

    // FreeType marks the end of the charmap with glyph 0, not with a character code.
    while (glyph != 0)
    {
        rightGlyphs.emplace_back (static_cast<juce::juce_wchar> (code), glyph);
        code = FT_Get_Next_Char (face, code, &glyph);
    }

    // The charmap's order is the characters' own, unless a code is beyond any character.
    const auto byCharacter = [] (const auto& a, const auto& b) { return a.first < b.first; };

    // equal_range needs ascending order, which a code that turns negative in the cast would break.
    // The stable sort keeps entries for the same character in charmap order.
    if (!std::is_sorted (rightGlyphs.begin(), rightGlyphs.end(), byCharacter))
        std::stable_sort (rightGlyphs.begin(), rightGlyphs.end(), byCharacter);
}

void LazyKerningTypeface::readAhead()
{
    const juce::ScopedLock sl (lock);

    // kernPairsIn makes the same test, so a font without kerning has no use for the table.
    if ((face->face_flags & FT_FACE_FLAG_KERNING) != 0)
        readRightGlyphs();

    // The glyphs are loaded past the base's own search, so this test is what keeps one from being
    // added twice.
    for (juce::juce_wchar c = 32; c < 127; ++c)
        if (loaded.count (c) == 0)
            loadGlyphIfPossible (c);
}

// Expects the lock to be held and the pair to be marked by seen() already, so a return without
// kerning is final. The left glyph must be loaded first, because the base stores the kerning with
// it.
void LazyKerningTypeface::kernPair (juce::juce_wchar left, juce::juce_wchar right)
{
    // The framework kerns a glyph once it has loaded it, and one it cannot load never.
    if (loaded.count (left) == 0 && !loadGlyphIfPossible (left))
        return;

    readRightGlyphs();
    const auto leftGlyph = FT_Get_Char_Index (face, static_cast<FT_ULong> (left));
    const auto height = static_cast<float> (face->ascender - face->descender);
    // The glyph in the search key is filler, as only characters are compared. A right-hand
    // character absent from the charmap gives an empty range and no kerning.
    const auto [first, last] = std::equal_range (rightGlyphs.begin(),
                                                 rightGlyphs.end(),
                                                 std::make_pair (right, FT_UInt{}),
                                                 [] (const auto& a, const auto& b) { return a.first < b.first; });

    // Should two codes of the charmap stand for one character, the framework's spacing takes the
    // first of them, in the charmap's order, that kerns at all.
    for (auto it = first; it != last; ++it)
    {
        FT_Vector kerning;

        if (FT_Get_Kerning (face, leftGlyph, it->second, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
        {
            // In font units like the outline: -100 at a height of 2000 is stored as -0.05.
            addKerningPair (left, right, static_cast<float> (kerning.x) / height);
            return;
        }
    }
}

void LazyKerningTypeface::kernPairsIn (const juce::String& text)
{
    if ((face->face_flags & FT_FACE_FLAG_KERNING) == 0)
        return;

    for (auto t = text.getCharPointer(); !t.isEmpty();)
    {
        // The right-hand character is only peeked at, so it becomes the next left: "AVA" gives the
        // pairs AV and VA.
        const auto left = t.getAndAdvance();
        const auto right = *t;

        if (right == 0)
            break;

        if (!seen (left, right))
            kernPair (left, right);
    }
}

float LazyKerningTypeface::getStringWidth (const juce::String& text)
{
    const juce::ScopedLock sl (lock);
    // Has to come before the base measures, or a pair met for the first time would be counted
    // without its kerning.
    kernPairsIn (text);
    return CustomTypeface::getStringWidth (text);
}

void LazyKerningTypeface::getGlyphPositions (const juce::String& text,
                                             juce::Array<int>& glyphNumbers,
                                             juce::Array<float>& xOffsets)
{
    const juce::ScopedLock sl (lock);
    kernPairsIn (text);
    CustomTypeface::getGlyphPositions (text, glyphNumbers, xOffsets);
}

bool LazyKerningTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    // The base may load a missing glyph here, which writes to the FreeType face and the glyph
    // sets.
    const juce::ScopedLock sl (lock);
    return CustomTypeface::getOutlineForGlyph (glyphNumber, path);
}

juce::EdgeTable*
LazyKerningTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float height)
{
    const juce::ScopedLock sl (lock);
    return CustomTypeface::getEdgeTableForGlyph (glyphNumber, transform, height);
}
} // namespace platform

#endif
