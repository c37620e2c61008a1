#include "platform/FaceWarmUp.h"
#include "platform/Platform.h"
#if JUCE_LINUX && JUCE_MAJOR_VERSION < 8
#include "platform/linux/LazyKerningTypeface.h"
#endif
#include "support/HubTestUtils.h"
#include "support/TempHome.h"
#include "ui/HubLookAndFeel.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

// The platform's faces stand in for JUCE 7's; JUCE 8 draws with its own.
#if JUCE_MAJOR_VERSION < 8

// The platform's own faces against the framework's, where the platform has them: the same face
// for every font on the machine, the same glyphs, advances and kerning of every pair, and the
// same pixels in every font the hub draws with and in the hub's frames.
namespace
{
// Pairs that kern in most faces, the hub's own characters beyond ASCII and one character the
// hub's faces lack.
const juce::String sample = juce::String::fromUTF8 ("AV To Wa Ty Yo LT P. F, r. \"Orvo Hub\" 1.7.0 \xe2\x80\xb9 Korvel "
                                                    "\xc2\xb7 Update all\xe2\x80\xa6 2\xc3\x97 \xc2\xb1 \xe4\xb8\xad");

bool platformHasFaces()
{
    return platform::typefaceForFont (juce::Font (13.0f)) != nullptr;
}

std::string pointText (const std::optional<juce::Point<int>>& p)
{
    return p ? "they differ at " + p->toString().toStdString() : "they match";
}

std::optional<juce::Point<int>> firstDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return juce::Point<int> (-1, -1);

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return juce::Point<int> (x, y);

    return std::nullopt;
}

// The first index at which the two differ, -1 when they are the same.
template <typename Value>
int firstMismatch (const juce::Array<Value>& a, const juce::Array<Value>& b)
{
    for (int i = 0; i < std::max (a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            return i;

    return -1;
}

// Two looks that differ only in where their faces come from.
struct FrameworkFaces final : juce::LookAndFeel_V4
{
};

struct PlatformFaces final : juce::LookAndFeel_V4
{
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        if (auto face = platform::typefaceForFont (font))
            return face;

        return LookAndFeel_V4::getTypefaceForFont (font);
    }
};

// The framework keeps the last arrangements of glyphs it drew, for each way of drawing text, by
// font and text but not by face, and draws a text it meets again from them: a face drawn first
// would stand in for the next. Twice as many other texts as it keeps (128 of each) push them out.
void forgetArrangements()
{
    juce::Image scratch (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (scratch);
    g.setFont (juce::Font (8.0f));

    for (int i = 0; i < 256; ++i)
    {
        const auto text = juce::String (i);
        g.drawSingleLineText (text, 0, 6);
        g.drawMultiLineText (text, 0, 6, 8);
        g.drawText (text, juce::Rectangle<float> (8.0f, 8.0f), juce::Justification::left, false);
        g.drawFittedText (text, { 0, 0, 8, 8 }, juce::Justification::left, 1);
    }
}

// Runs `paint` with `look` as the default, so every font finds its face through it, with nothing
// kept from an earlier face: the framework's caches of faces, glyphs and arrangements are emptied
// before, and again after, when the framework's own look is back.
template <typename Result>
Result paintWith (juce::LookAndFeel& look, const std::function<Result()>& paint)
{
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    juce::Typeface::clearTypefaceCache();
    forgetArrangements();
    auto result = paint();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
    forgetArrangements();
    return result;
}

// Whether the font is drawn with the platform's own face.
// The face's dynamic type, read through a reference: typeid on a dereferenced pointer is an
// expression with effects to clang.
std::type_index faceType (const juce::Typeface::Ptr& face)
{
    const juce::Typeface& object = *face;
    return typeid (object);
}

bool drawnWithPlatformFace (const juce::Font& font)
{
    const auto drawn = font.getTypefacePtr();
    const auto platformFace = platform::typefaceForFont (font);
    return drawn != nullptr && platformFace != nullptr && faceType (drawn) == faceType (platformFace);
}

// Every ordered pair of printable ASCII characters side by side, then the sample.
juce::String everyPair()
{
    juce::String text;

    for (juce::juce_wchar left = 32; left < 127; ++left)
        for (juce::juce_wchar right = 32; right < 127; ++right)
            text << juce::String::charToString (left) << juce::String::charToString (right);

    return text + sample;
}

TEST (PlatformTypeface, EveryFaceOnTheMachineIsTheFrameworksOwn)
{
    if (!platformHasFaces())
        GTEST_SKIP() << "the framework's faces are the platform's";

    const auto families = juce::Font::findAllTypefaceNames();
    ASSERT_FALSE (families.isEmpty());
    int compared = 0;

    for (const auto& family : families)
    {
        for (const auto& style : juce::Font::findAllTypefaceStyles (family))
        {
            const juce::Font font (family, style, 13.0f);
            const auto ours = platform::typefaceForFont (font);
            const auto theirs = juce::Font::getDefaultTypefaceForFont (font);
            const auto what = (family + " " + style).toStdString();
            ASSERT_TRUE (ours != nullptr && theirs != nullptr) << what;

            EXPECT_EQ (ours->getName(), theirs->getName()) << what;
            EXPECT_EQ (ours->getStyle(), theirs->getStyle()) << what;
            EXPECT_EQ (ours->getAscent(), theirs->getAscent()) << what;
            EXPECT_EQ (ours->getDescent(), theirs->getDescent()) << what;
            EXPECT_EQ (ours->getHeightToPointsFactor(), theirs->getHeightToPointsFactor()) << what;

            juce::Array<int> ourGlyphs, theirGlyphs;
            juce::Array<float> ourOffsets, theirOffsets;
            ours->getGlyphPositions (sample, ourGlyphs, ourOffsets);
            theirs->getGlyphPositions (sample, theirGlyphs, theirOffsets);
            EXPECT_EQ (firstMismatch (ourGlyphs, theirGlyphs), -1) << what;
            EXPECT_EQ (firstMismatch (ourOffsets, theirOffsets), -1) << what;

            for (auto glyph : theirGlyphs)
            {
                juce::Path ourPath, theirPath;
                EXPECT_EQ (ours->getOutlineForGlyph (glyph, ourPath), theirs->getOutlineForGlyph (glyph, theirPath))
                    << what << " glyph " << glyph;
                EXPECT_TRUE (ourPath == theirPath) << what << " glyph " << glyph;
            }

            ++compared;
        }
    }

    EXPECT_GT (compared, 0);
}

// The hub's faces: its sans-serif plain and bold and its monospaced one.
struct FaceRow
{
    const char* name;
    std::function<juce::Font()> font;
};

void PrintTo (const FaceRow& row, std::ostream* os)
{
    *os << row.name;
}

class FaceKerning : public ::testing::TestWithParam<FaceRow>
{
};

TEST_P (FaceKerning, EveryPrintablePairSpacesAsTheFrameworksFaceSpacesIt)
{
    if (!platformHasFaces())
        GTEST_SKIP() << "the framework's faces are the platform's";

    const auto font = GetParam().font();
    const auto ours = platform::typefaceForFont (font);
    const auto theirs = juce::Font::getDefaultTypefaceForFont (font);
    ASSERT_TRUE (ours != nullptr && theirs != nullptr);
    ASSERT_NE (faceType (ours), faceType (theirs)) << "the platform gave the framework's own face";

    const auto text = everyPair();
    juce::Array<int> ourGlyphs, theirGlyphs;
    juce::Array<float> ourOffsets, theirOffsets;
    ours->getGlyphPositions (text, ourGlyphs, ourOffsets);
    theirs->getGlyphPositions (text, theirGlyphs, theirOffsets);
    // Each offset adds up the spacings before it, so the first that differs names its pair.
    const auto mismatch = firstMismatch (ourOffsets, theirOffsets);
    EXPECT_EQ (mismatch, -1) << "the spacing of \"" << text.substring (mismatch - 1, mismatch + 1) << "\"";
    EXPECT_EQ (firstMismatch (ourGlyphs, theirGlyphs), -1);
    EXPECT_EQ (ours->getStringWidth (text), theirs->getStringWidth (text));

    // A pair met a second time keeps the kerning it was given the first time.
    juce::Array<int> againGlyphs;
    juce::Array<float> againOffsets;
    ours->getGlyphPositions (text, againGlyphs, againOffsets);
    EXPECT_EQ (firstMismatch (againOffsets, theirOffsets), -1);

    // A face that read ahead, before any text, spaces the pairs the same.
    const auto ahead = platform::typefaceForFont (font);
    auto* lazy = dynamic_cast<platform::LazyKerningTypeface*> (ahead.get());
    ASSERT_NE (lazy, nullptr);
    lazy->readAhead();
    juce::Array<int> aheadGlyphs;
    juce::Array<float> aheadOffsets;
    ahead->getGlyphPositions (text, aheadGlyphs, aheadOffsets);
    EXPECT_EQ (firstMismatch (aheadOffsets, theirOffsets), -1);
    EXPECT_EQ (firstMismatch (aheadGlyphs, theirGlyphs), -1);
}

INSTANTIATE_TEST_SUITE_P (PlatformTypeface,
                          FaceKerning,
                          ::testing::Values (FaceRow{ "sans", [] { return ui (13.0f, false); } },
                                             FaceRow{ "sansBold", [] { return ui (13.0f, true); } },
                                             FaceRow{ "mono", [] { return mono (12.5f); } }),
                          [] (const auto& p) { return std::string (p.param.name); });

// Every font the hub draws with: its own sizes and weights, then the framework's widgets' (the
// message box's text and title, the menu bar, the popup menus).
struct FontRow
{
    const char* name;
    float size;
    bool bold;
    bool monospaced;
};

void PrintTo (const FontRow& row, std::ostream* os)
{
    *os << row.name;
}

class FontPixels : public ::testing::TestWithParam<FontRow>
{
};

juce::Image sampleLines (const FontRow& row)
{
    const auto font = row.monospaced ? mono (row.size) : ui (row.size, row.bold);
    const int lineHeight = static_cast<int> (std::ceil (row.size * 1.5f));
    juce::Image image (juce::Image::ARGB, 720, lineHeight * 4, true);
    juce::Graphics g (image);
    g.fillAll (palette::bg);
    g.setColour (palette::text);
    g.setFont (font);
    g.drawText (sample, juce::Rectangle<int> (4, 0, 716, lineHeight), juce::Justification::centredLeft, true);
    // Off the pixel grid, centred, and cut short with an ellipsis.
    g.drawText (sample,
                juce::Rectangle<float> (4.3f, lineHeight + 0.4f, 700.0f, (float) lineHeight),
                juce::Justification::centred,
                true);
    g.drawText (
        sample, juce::Rectangle<int> (4, lineHeight * 2, 180, lineHeight), juce::Justification::centredLeft, true);
    g.drawSingleLineText ("AVAVAV WaWa ToTo", 4, lineHeight * 4 - 4);
    return image;
}

TEST_P (FontPixels, SampleTextPaintsTheSameWithEitherFace)
{
    if (!platformHasFaces())
        GTEST_SKIP() << "the framework's faces are the platform's";

    const auto& row = GetParam();
    const auto font = [&] { return row.monospaced ? mono (row.size) : ui (row.size, row.bold); };
    FrameworkFaces frameworkFaces;
    PlatformFaces platformFaces;

    const auto theirs = paintWith<juce::Image> (frameworkFaces,
                                                [&]
                                                {
                                                    EXPECT_FALSE (drawnWithPlatformFace (font()));
                                                    return sampleLines (row);
                                                });
    const auto ours = paintWith<juce::Image> (platformFaces,
                                              [&]
                                              {
                                                  EXPECT_TRUE (drawnWithPlatformFace (font()));
                                                  return sampleLines (row);
                                              });

    const auto difference = firstDifference (ours, theirs);
    EXPECT_FALSE (difference.has_value()) << pointText (difference);
}

INSTANTIATE_TEST_SUITE_P (PlatformTypeface,
                          FontPixels,
                          ::testing::Values (FontRow{ "ui10_5Bold", 10.5f, true, false },
                                             FontRow{ "ui11Bold", 11.0f, true, false },
                                             FontRow{ "ui11_5", 11.5f, false, false },
                                             FontRow{ "ui11_5Bold", 11.5f, true, false },
                                             FontRow{ "ui12_5", 12.5f, false, false },
                                             FontRow{ "ui13", 13.0f, false, false },
                                             FontRow{ "ui13Bold", 13.0f, true, false },
                                             FontRow{ "ui13_5", 13.5f, false, false },
                                             FontRow{ "ui14", 14.0f, false, false },
                                             FontRow{ "ui15", 15.0f, false, false },
                                             FontRow{ "ui15Bold", 15.0f, true, false },
                                             FontRow{ "ui18Bold", 18.0f, true, false },
                                             FontRow{ "ui19Bold", 19.0f, true, false },
                                             FontRow{ "ui26Bold", 26.0f, true, false },
                                             FontRow{ "alertIcon", 42.0f * 0.7f, true, false },
                                             FontRow{ "mono11_5", 11.5f, false, true },
                                             FontRow{ "mono12_5", 12.5f, false, true },
                                             FontRow{ "alertSmall", 12.0f, false, false },
                                             FontRow{ "alertTitle", 16.5f, true, false },
                                             FontRow{ "menuBar", 24.0f * 0.7f, false, false },
                                             FontRow{ "popupMenu", 17.0f, false, false }),
                          [] (const auto& p) { return std::string (p.param.name); });

// The comparison tells faces apart: a look that draws every font in another family paints other
// pixels, though every font asks for the same family, style and size.
struct OtherFamilyFaces final : juce::LookAndFeel_V4
{
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        return juce::Font::getDefaultTypefaceForFont (
            juce::Font (juce::Font::getDefaultSerifFontName(), font.getTypefaceStyle(), font.getHeight()));
    }
};

TEST (PlatformTypeface, TheComparisonTellsFacesApart)
{
    const FontRow row{ "ui13", 13.0f, false, false };
    FrameworkFaces frameworkFaces;
    OtherFamilyFaces otherFaces;

    if (otherFaces.getTypefaceForFont (ui (13.0f, false))->getName() ==
        frameworkFaces.getTypefaceForFont (ui (13.0f, false))->getName())
        GTEST_SKIP() << "the machine has one family only";

    const auto theirs = paintWith<juce::Image> (frameworkFaces, [&] { return sampleLines (row); });
    const auto others = paintWith<juce::Image> (otherFaces, [&] { return sampleLines (row); });
    EXPECT_TRUE (firstDifference (others, theirs).has_value());
}

// The hub's frames in the states that bring out most of its text: rows in every state with one
// hovered, the hub's own update ready and a message in the footer; an item's detail page; its
// patch notes.
std::vector<juce::Image> hubFrames()
{
    TempHome home;
    const auto plist = home.library().getChildFile ("Audio/Plug-Ins/Components/Korvel.component/Contents/Info.plist");
    plist.getParentDirectory().createDirectory();
    plist.replaceWithText ("<plist><dict><key>CFBundleShortVersionString</key><string>2.0.3</string></dict></plist>");

    HubComponent hub;
    settle (hub);
    hub.manifestOk = true;
    hub.hubRemoteVersion = "99.0.0";
    hub.hoverRow = 3;
    hub.hoverButton = 0;

    for (size_t i = 0; i < hub.items.size(); ++i)
    {
        auto& item = hub.items[i];
        item.onSite = i != 7;
        item.remoteVersion = i % 2 == 0 ? "2.1.0" : "1.0.0";
        item.busy = i == 1 || i == 4;
        item.progress = i == 4 ? 37 : 0;
        item.failed = i == 5;
    }

    const auto notes = HubComponent::notesFile (hub.items.front());
    notes.getParentDirectory().createDirectory();
    notes.replaceWithText ("2.1.0\n- AV sync To Wa: fixed\n- Yo LT P. F, r.\n2.0.3\n- Typeset \"Orvo\" 1.7.0\n");
    hub.setStatusMessage (juce::String::fromUTF8 ("Updating 2 plugins in the background\xe2\x80\xa6"));

    const auto frame = [&]
    {
        juce::Image image (juce::Image::ARGB, hub.getWidth(), hub.getHeight(), true);
        juce::Graphics g (image);
        hub.paintEntireComponent (g, false);
        return image;
    };

    std::vector<juce::Image> frames;
    frames.push_back (frame());
    hub.openDetail (0);
    frames.push_back (frame());
    hub.closeDetail();
    hub.showNotes (hub.items.front());
    frames.push_back (frame());
    return frames;
}

TEST (PlatformTypeface, HubFramesPaintTheSameWithEitherFace)
{
    if (!platformHasFaces())
        GTEST_SKIP() << "the framework's faces are the platform's";

    FrameworkFaces frameworkFaces;
    PlatformFaces platformFaces;
    const auto theirs = paintWith<std::vector<juce::Image>> (frameworkFaces, hubFrames);
    const auto ours = paintWith<std::vector<juce::Image>> (platformFaces, hubFrames);

    const char* names[] = { "the list", "the detail page", "the notes panel" };
    ASSERT_EQ (ours.size(), std::size (names));
    ASSERT_EQ (theirs.size(), std::size (names));

    for (size_t i = 0; i < ours.size(); ++i)
    {
        const auto difference = firstDifference (ours[i], theirs[i]);
        EXPECT_FALSE (difference.has_value()) << names[i] << ": " << pointText (difference);
    }
}

// The faces made on a thread while the framework starts are the ones made when a font first asks:
// the hub's frames paint the same with either.
TEST (PlatformTypeface, FacesMadeAheadPaintWhatFacesMadeWhenAskedPaint)
{
    if (!platformHasFaces())
        GTEST_SKIP() << "the framework's faces are the platform's";

    PlatformFaces platformFaces;
    const auto asked = paintWith<std::vector<juce::Image>> (platformFaces, hubFrames);
    const auto ahead = paintWith<std::vector<juce::Image>> (platformFaces,
                                                            []
                                                            {
                                                                platform::FaceWarmUp faces (hubui::facesDrawn);
                                                                EXPECT_EQ (faces.ready(), 3);
                                                                EXPECT_EQ (faces.ready(), 0);
                                                                return hubFrames();
                                                            });
    // A face asked for before ready() waits for the warm-up and takes its face.
    const auto early =
        paintWith<std::vector<juce::Image>> (platformFaces,
                                             []
                                             {
                                                 platform::FaceWarmUp faces (hubui::facesDrawn);
                                                 EXPECT_NE (platform::typefaceForFont (ui (13.0f, true)), nullptr);
                                                 EXPECT_EQ (faces.ready(), 0);
                                                 return hubFrames();
                                             });
    ASSERT_EQ (ahead.size(), asked.size());
    ASSERT_EQ (early.size(), asked.size());

    for (size_t i = 0; i < asked.size(); ++i)
    {
        const auto difference = firstDifference (ahead[i], asked[i]);
        EXPECT_FALSE (difference.has_value()) << "frame " << i << ": " << pointText (difference);
        const auto earlyDifference = firstDifference (early[i], asked[i]);
        EXPECT_FALSE (earlyDifference.has_value()) << "frame " << i << ": " << pointText (earlyDifference);
    }
}

TEST (PlatformTypeface, TheHubsLookTakesThePlatformsFaces)
{
    if (!platformHasFaces())
        GTEST_SKIP() << "the framework's faces are the platform's";

    hubui::HubLookAndFeel look;

    for (const auto& font : { ui (12.5f, false), ui (15.0f, true), mono (12.5f) })
    {
        const auto face = look.getTypefaceForFont (font);
        const auto platformFace = platform::typefaceForFont (font);
        const auto frameworkFace = juce::Font::getDefaultTypefaceForFont (font);
        ASSERT_TRUE (face != nullptr && platformFace != nullptr && frameworkFace != nullptr);
        EXPECT_EQ (faceType (face), faceType (platformFace));
        EXPECT_NE (faceType (face), faceType (frameworkFace));
    }
}
} // namespace

#endif
