/*
 * Paints a still of a sample library app's window: title bar, sidebar, toolbar, list and preview
 * on the 1320 x 800 canvas. The toolbar, list and preview are each placed from the edge of the
 * band above, so a taller title bar moves them down and the preview takes whatever height is left.
 * Texts and numbers are literals and the waveforms come from seeded random draws, so painting
 * twice gives the same picture. Later fills cover earlier ones, which makes the order of the calls
 * part of the result.
 */
#include "tools/artwork/Artwork.h"

#include "ui/Style.h"

#include <cmath>

namespace art
{
using juce::Colour;
using juce::Graphics;
using juce::Path;
using juce::PathStrokeType;
using juce::Point;
using juce::Rectangle;

namespace
{
// References, not copies: binding one reads no colour, so it does not matter whether the palette's
// objects are initialised before these.
const auto& red = palette::red;
const auto& amber = palette::amber;

// Fills the area with bars mirrored about its centre line, each followed by a gap of its own
// width. An area 200 wide with a bar of 1.6 steps by 3.2 and gets 63 bars.
void miniWave (Graphics& g, Rectangle<float> area, int seed, Colour colour, float bar, const Look& look)
{
    // The same seed, width and bar give the same heights again, which the preview relies on when
    // it draws one wave twice.
    juce::Random random (seed);
    const float mid = area.getCentreY();
    // Seeds that divide by three get the sustained, wavering shape and the others a decaying one.
    // The list passes r + 3, so rows 0, 3, 6 and 9 are sustained: the shape follows the row
    // number, not the type column.
    const bool oneShot = seed % 3 != 0;

    for (float x = area.getX(); x < area.getRight(); x += bar * 2.0f)
    {
        const float t = (x - area.getX()) / area.getWidth();
        // The decay falls from 1 to about 0.007 at the right edge; the sustained shape swings
        // between 0.2 and 0.9. Neither passes 1, so no bar leaves the area.
        const float env =
            oneShot ? std::exp (-5.0f * t) : 0.55f + 0.35f * std::sin (t * 25.0f + static_cast<float> (seed));
        const float h = area.getHeight() * 0.5f * env * (0.35f + 0.65f * random.nextFloat());
        g.setColour (colour);
        // The floor of one pixel keeps the quiet tail visible as a line. In the thumbnail a bar is
        // 2.2 times as wide but the step stays at twice, so neighbours merge into a solid shape.
        g.fillRect (x, mid - h, look.stroke (bar), std::max (2 * h, 1.0f));
    }
}

// A radius of half the height rounds the ends fully. Fill and text come from one colour, so a
// caller picks just that.
void tag (Graphics& g, Rectangle<float> area, const juce::String& text, Colour colour)
{
    g.setColour (colour.withAlpha (0.16f));
    g.fillRoundedRectangle (area, area.getHeight() / 2);
    label (g, text, area, 13.0f, colour.brighter (0.2f), juce::Justification::centred, true);
}
} // namespace

// ---- Orvo Ledra: the sample library app ------------------------------------------------------

void paintLedra (Graphics& g, const Look& look)
{
    const Rectangle<float> all (0.0f, 0.0f, panelWidth, panelHeight);
    g.setColour (palette::bg);
    g.fillRect (all);

    // Title bar.
    const float titleHeight = look.thumb ? 76.0f : 52.0f;
    g.setColour (palette::bar);
    g.fillRect (all.withHeight (titleHeight));
    g.setColour (palette::line);
    g.fillRect (0.0f, titleHeight, panelWidth, 1.0f);
    const Colour lights[] = { red, amber, palette::text3 };
    // The comma joins both calls into the loop's one statement, so each light is filled in its own
    // colour. Splitting them needs braces.
    for (int i = 0; i < 3; ++i)
        g.setColour (lights[i]),
            g.fillEllipse (22.0f + static_cast<float> (i) * 26.0f, titleHeight / 2 - 8.0f, 16.0f, 16.0f);
    label (g,
           "Orvo Ledra",
           all.withHeight (titleHeight),
           look.thumb ? 52.0f : 18.0f,
           look.thumb ? palette::text : palette::text2,
           juce::Justification::centred,
           true);

    // Sidebar.
    const Rectangle<float> sidebar (0.0f, titleHeight + 1.0f, 250.0f, panelHeight - titleHeight - 1.0f);
    g.setColour (palette::side);
    g.fillRect (sidebar);
    g.setColour (palette::line);
    g.fillRect (sidebar.getRight(), sidebar.getY(), 1.0f, sidebar.getHeight());

    // A running cursor that heading and entry capture by reference and move down, so the order of
    // the calls below is the layout.
    float y = sidebar.getY() + 20.0f;
    const auto heading = [&] (const char* text)
    {
        label (
            g, text, { 24.0f, y, 200.0f, 20.0f }, 12.5f, palette::text3, juce::Justification::centredLeft, true, 0.2f);
        y += 30.0f;
    };
    // A default Colour, passed as {}, means no dot, and the text then starts at 24 instead of 44.
    const auto entry = [&] (const char* text, const char* count, bool selected, Colour dot)
    {
        // The highlight starts 4 above the 24 high text and is 32 high, so the text sits in its
        // middle. Rows advance by 34, which leaves 2 between two highlights.
        const Rectangle<float> row (10.0f, y - 4.0f, 230.0f, 32.0f);
        if (selected)
        {
            g.setColour (red.withAlpha (0.18f));
            g.fillRoundedRectangle (row, 6.0f);
        }
        float x = 24.0f;
        if (dot != Colour())
        {
            g.setColour (dot);
            g.fillEllipse (x, y + 7.0f, 10.0f, 10.0f);
            x += 20.0f;
        }
        label (g,
               text,
               { x, y, 170.0f, 24.0f },
               15.0f,
               selected ? palette::text : palette::text2,
               juce::Justification::centredLeft);
        label (g, count, { 150.0f, y, 80.0f, 24.0f }, 13.0f, palette::text3, juce::Justification::centredRight);
        y += 34.0f;
    };

    // Three headings of 30, eleven entries of 34 and two gaps of 14 take 492 in all, which ends at
    // 565 in the large picture and 589 in the thumbnail.
    heading ("LIBRARY");
    entry ("All samples", "18,426", true, {});
    entry ("One-shots", "12,324", false, {});
    entry ("Loops", "6,102", false, {});
    entry ("Favourites", "214", false, {});
    y += 14.0f;
    heading ("COLLECTIONS");
    entry ("Crisp snares", "86", false, {});
    entry ("Dusty breaks", "140", false, {});
    entry ("Vocal chops", "392", false, {});
    y += 14.0f;
    heading ("TAGS");
    entry ("punchy", "1,204", false, red);
    entry ("vintage", "862", false, amber);
    entry ("bright", "517", false, palette::text2);
    entry ("808", "233", false, red.darker (0.3f));

    // Toolbar: search and filters.
    const float x0 = sidebar.getRight() + 1.0f;
    const Rectangle<float> search (x0 + 24.0f, titleHeight + 16.0f, 360.0f, 38.0f);
    g.setColour (palette::inset);
    g.fillRoundedRectangle (search, 8.0f);
    g.setColour (palette::insetEdge);
    // Moved in by half a pixel, so that an outline 1 wide stays inside the filled box.
    g.drawRoundedRectangle (search.reduced (0.5f), 8.0f, look.stroke (1.0f));
    g.setColour (palette::text3);
    g.drawEllipse (search.getX() + 14.0f, search.getY() + 11.0f, 13.0f, 13.0f, look.stroke (2.0f));
    // The handle starts on the lower right edge of the circle, whose centre is at 20.5, 17.5 in
    // the box and whose radius is 6.5.
    g.drawLine (
        search.getX() + 25.0f, search.getY() + 22.0f, search.getX() + 31.0f, search.getY() + 28.0f, look.stroke (2.0f));
    label (g, "snare tight", search.withTrimmedLeft (42.0f), 16.0f, palette::text, juce::Justification::centredLeft);
    g.setColour (red);
    // The text cursor stands at a fixed offset and is not measured from the text: a new search
    // word or size needs a new offset.
    g.fillRect (search.getX() + 130.0f, search.getY() + 9.0f, 2.0f, 20.0f);

    const char* chips[] = { "Snares", "All types", "118-128 BPM", "Any key" };
    float cx = search.getRight() + 18.0f;
    for (int i = 0; i < 4; ++i)
    {
        // The third chip has the longest text and gets 20 more. With the running cx the four end
        // at 1175, inside the 1320 of the panel.
        const float w = 118.0f + (i == 2 ? 20.0f : 0.0f);
        pill (g, { cx, search.getY() + 1.0f, w, 36.0f }, chips[i], i == 0, red, look);
        cx += w + 10.0f;
    }

    // The list.
    const float listTop = search.getBottom() + 18.0f;
    // Headers and cells both take their left edges from here, which keeps them aligned. There must
    // be one entry for each header.
    const float columnsX[] = { x0 + 24.0f, x0 + 330.0f, x0 + 560.0f, x0 + 670.0f, x0 + 750.0f, x0 + 830.0f };
    const char* headers[] = { "NAME", "WAVEFORM", "TYPE", "KEY", "BPM", "TAGS" };
    g.setColour (palette::bar);
    g.fillRect (x0, listTop, panelWidth - x0, 34.0f);
    for (int c = 0; c < 6; ++c)
        label (g,
               headers[c],
               { columnsX[c], listTop, 200.0f, 34.0f },
               12.5f,
               palette::text3,
               juce::Justification::centredLeft,
               true,
               0.15f);

    struct Row
    {
        const char* name;
        const char* type;
        const char* key;
        const char* bpm;
        const char* tag;
    };
    // The row count, 11, is written out again in the loop below and in previewTop; change all
    // three together.
    const Row rows[] = {
        { "Snare_Tight_01.wav", "Snare", "D", "-", "punchy" },
        { "Snare_Tight_02.wav", "Snare", "D#", "-", "bright" },
        { "Snare_Tight_04.wav", "Snare", "F", "-", "punchy" },
        { "Tight_Rim_Snare.wav", "Snare", "E", "-", "vintage" },
        { "BrushSnare_Tight.wav", "Snare", "-", "-", "vintage" },
        { "TightGroove_124.wav", "Loop", "F min", "124", "punchy" },
        { "Snare_Tight_Room.wav", "Snare", "C#", "-", "bright" },
        { "SnareTight_Layer.wav", "Snare", "F", "-", "808" },
        { "Tight_Break_120.wav", "Loop", "-", "120", "vintage" },
        { "Snare_Tight_Dry.wav", "Snare", "D", "-", "punchy" },
        { "Snare_Tight_Flam.wav", "Snare", "G", "-", "bright" },
    };
    // Row 2 is Snare_Tight_04.wav. The preview repeats its name and key as literals, so another
    // selection means editing those too.
    constexpr int selected = 2;
    const float rowHeight = 40.0f;

    for (int r = 0; r < 11; ++r)
    {
        const float ry = listTop + 34.0f + static_cast<float> (r) * rowHeight;
        const Rectangle<float> row (x0, ry, panelWidth - x0, rowHeight);
        if (r == selected)
        {
            g.setColour (red.withAlpha (0.2f));
            g.fillRect (row);
            g.setColour (red);
            g.fillRect (row.withWidth (4.0f));
        }
        else if (r % 2 == 1)
        {
            // White at about 4 percent on odd rows; the selected row is handled first and never
            // gets the stripe.
            g.setColour (Colour (0x0affffff));
            g.fillRect (row);
        }

        const bool sel = r == selected;
        label (g,
               rows[r].name,
               { columnsX[0], ry, 300.0f, rowHeight },
               15.0f,
               sel ? palette::text : palette::text2,
               juce::Justification::centredLeft);
        miniWave (
            g, { columnsX[1], ry + 8.0f, 200.0f, rowHeight - 16.0f }, r + 3, sel ? amber : palette::text3, 1.6f, look);
        label (g,
               rows[r].type,
               { columnsX[2], ry, 100.0f, rowHeight },
               14.0f,
               palette::text2,
               juce::Justification::centredLeft);
        label (g,
               rows[r].key,
               { columnsX[3], ry, 70.0f, rowHeight },
               14.0f,
               palette::versionText,
               juce::Justification::centredLeft);
        label (g,
               rows[r].bpm,
               { columnsX[4], ry, 70.0f, rowHeight },
               14.0f,
               palette::versionText,
               juce::Justification::centredLeft);
        // A juce::String, so that the comparisons below compare the text; on the plain pointers
        // they would compare addresses.
        const juce::String tagText (rows[r].tag);
        tag (g,
             { columnsX[5], ry + 10.0f, 84.0f, 20.0f },
             tagText,
             tagText == "punchy"    ? red
             : tagText == "vintage" ? amber
                                    : palette::text2);
        if (r % 3 == 0)
        {
            g.setColour (amber);
            // The bytes are UTF-8 beyond ASCII, so they go through fromUTF8 and not the plain
            // string constructor.
            label (
                g, juce::String::fromUTF8 ("\xe2\x98\x85"), { panelWidth - 60.0f, ry, 30.0f, rowHeight }, 18.0f, amber);
        }
    }

    // Preview.
    const float previewTop = listTop + 34.0f + 11.0f * rowHeight + 8.0f;
    // With the 52 high title bar the preview starts at 606 and is 194 high; with the thumbnail's
    // 76 it starts at 630 and keeps 170.
    const Rectangle<float> preview (x0, previewTop, panelWidth - x0, panelHeight - previewTop);
    g.setColour (palette::side);
    g.fillRect (preview);
    g.setColour (palette::line);
    g.fillRect (preview.withHeight (1.0f));

    const Point<float> play (x0 + 66.0f, preview.getCentreY());
    Path button;
    button.addEllipse (play.x - 34.0f, play.y - 34.0f, 68.0f, 68.0f);
    // The glow goes down first, so that the solid button covers its middle.
    glow (g, button, red.withAlpha (0.7f), 18);
    g.setColour (red);
    g.fillPath (button);
    Path triangle;
    // The triangle reaches 9 to the left and 16 to the right, which puts its centre of mass within
    // a pixel of the button's centre.
    triangle.addTriangle (play.x - 9.0f, play.y - 15.0f, play.x - 9.0f, play.y + 15.0f, play.x + 16.0f, play.y);
    g.setColour (juce::Colours::white);
    g.fillPath (triangle);

    label (g,
           "Snare_Tight_04.wav",
           { x0 + 124.0f, preview.getY() + 18.0f, 400.0f, 26.0f },
           18.0f,
           palette::text,
           juce::Justification::centredLeft,
           true);
    label (
        g,
        juce::String::fromUTF8 ("One-shot  \xc2\xb7  F  \xc2\xb7  0.42 s  \xc2\xb7  44.1 kHz  \xc2\xb7  Crisp snares"),
        { x0 + 124.0f, preview.getY() + 46.0f, 500.0f, 22.0f },
        14.0f,
        palette::text2,
        juce::Justification::centredLeft);
    pill (g, { panelWidth - 360.0f, preview.getY() + 20.0f, 140.0f, 36.0f }, "SYNC 124", true, amber, look);
    pill (g, { panelWidth - 210.0f, preview.getY() + 20.0f, 180.0f, 36.0f }, "FIND SIMILAR", false, amber, look);

    const Rectangle<float> wave (
        x0 + 124.0f, preview.getY() + 78.0f, panelWidth - x0 - 154.0f, preview.getHeight() - 92.0f);
    // The whole wave in grey, then the same wave in amber over its played part. Seed, area and bar
    // must match in both calls, or the amber bars miss the grey ones.
    miniWave (g, wave, 4, palette::text3, 2.0f, look);
    {
        // Restores the clip at the closing brace; otherwise the position line below would be cut
        // off.
        Graphics::ScopedSaveState keep (g);
        // The clip is narrowed and not the area given to miniWave, which would squeeze the entire
        // wave into the played part.
        g.reduceClipRegion (wave.withWidth (wave.getWidth() * 0.34f).toNearestInt());
        miniWave (g, wave, 4, amber, 2.0f, look);
    }
    g.setColour (palette::text);
    // Uses the same 0.34 as the clip, so the line stands where amber turns to grey.
    g.fillRect (wave.getX() + wave.getWidth() * 0.34f, wave.getY() - 4.0f, look.stroke (2.0f), wave.getHeight() + 8.0f);
}
} // namespace art
