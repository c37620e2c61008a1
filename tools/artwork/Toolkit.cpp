/*
 * Paints the parts of a plug-in panel picture, from background and frame down to knobs, meters,
 * keys and screws, straight onto a juce::Graphics. The functions keep no state between calls; what
 * they share is label() for text, glow() for light and the Look passed in, which sets line widths
 * and, through look.thumb, leaves out some small text. Painting runs back to front, so within a
 * function and between calls, whatever comes later covers what came before. A caller should not
 * count on g keeping its colour or font across a call.
 */
#include "tools/artwork/Artwork.h"

#include "ui/Fonts.h"
#include "ui/Style.h"

#include <algorithm>
#include <cmath>
#include <set>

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
constexpr float pi = juce::MathConstants<float>::pi;
} // namespace

// The final false passed to drawText turns ellipses off, so text too wide for the box is cut short
// without dots. The box has to be sized for the longest string expected. Tracking is extra spacing
// as a proportion of the font height, so it scales with size.
void label (Graphics& g,
            const juce::String& text,
            Rectangle<float> box,
            float size,
            Colour colour,
            juce::Justification justification,
            bool bold,
            float tracking)
{
    g.setColour (colour);
    g.setFont (hubui::makeFont (size, bold).withExtraKerningFactor (tracking));
    g.drawText (text, box, justification, false);
}

// A drop shadow with no offset spreads evenly around the shape and reads as light. It works on the
// filled area of the path, so an open line must first be turned into an outline, as knob() does.
// Call it before filling the shape, or the blur lands on top of it.
void glow (Graphics& g, const Path& path, Colour colour, int radius)
{
    juce::DropShadow (colour, radius, {}).drawForPath (g, path);
}

// Two fills over the same area: an opaque vertical gradient, then a translucent radial one in the
// tint.
void backdrop (Graphics& g, Rectangle<float> area, Colour tint)
{
    g.setGradientFill (juce::ColourGradient (palette::bg.brighter (0.05f),
                                             area.getCentreX(),
                                             area.getY(),
                                             Colour (0xff0f0f10),
                                             area.getCentreX(),
                                             area.getBottom(),
                                             false));
    g.fillRect (area);

    // The accent's glow behind the panel, strongest at its top edge.
    juce::ColourGradient halo (tint.withAlpha (0.16f),
                               area.getCentreX(),
                               area.getY() + area.getHeight() * 0.3f,
                               tint.withAlpha (0.0f),
                               area.getCentreX() + area.getWidth() * 0.55f,
                               area.getY() + area.getHeight() * 0.3f,
                               true);
    // Both points of the halo share the same height, so its radius is 0.55 of the area's width.
    // Its outer colour is the tint at zero alpha, which lets the base gradient show unchanged
    // beyond that radius.
    g.setGradientFill (halo);
    g.fillRect (area);
}

// Everything is placed from (0, 0) in panel units, so to put the frame elsewhere or at another
// scale, set a transform on g first. The first fill covers the whole panel, so call this before
// drawing any controls.
void pluginFrame (Graphics& g,
                  const Look& look,
                  const juce::String& name,
                  const juce::String& kind,
                  const juce::String& preset,
                  const juce::String& footer)
{
    const Rectangle<float> all (0.0f, 0.0f, panelWidth, panelHeight);

    // The gradient runs from the header's lower edge to the footer's top, so its full range shows
    // between the two bars. The parts above and below are painted over later.
    g.setGradientFill (
        juce::ColourGradient (tone::panelTop, 0.0f, headerHeight, tone::panelBottom, 0.0f, footerTop, false));
    g.fillRect (all);

    // Header bar.
    const auto header = all.withHeight (headerHeight);
    g.setGradientFill (juce::ColourGradient (
        palette::bar.brighter (0.08f), 0.0f, 0.0f, palette::bar.darker (0.15f), 0.0f, headerHeight, false));
    g.fillRect (header);
    // A dark line in the header's last two units and a lighter one just below it make the edge
    // look raised.
    g.setColour (Colour (0xff0e0e0f));
    g.fillRect (0.0f, headerHeight - 2.0f, panelWidth, 2.0f);
    g.setColour (palette::line.brighter (0.2f));
    g.fillRect (0.0f, headerHeight, panelWidth, 1.0f);

    const float nameSize = look.thumb ? 60.0f : 40.0f;
    // Must match the size and weight given to label() for the name below, since the measured width
    // decides where the kind text starts.
    const auto nameFont = hubui::makeFont (nameSize, true);
    const float nameWidth = hubui::stringWidth (nameFont, name);
    const float nameX = look.thumb ? 58.0f : 66.0f;

    Path mark;
    // In the full picture the dot's left edge is at 66 - 30 = 36, the same inset as the footer
    // text. In a thumbnail it is at 58 - 34 = 24, leaving more room for the larger name.
    mark.addEllipse (nameX - (look.thumb ? 34.0f : 30.0f), headerHeight / 2 - 8.0f, 16.0f, 16.0f);
    glow (g, mark, palette::red.withAlpha (0.8f), 10);
    g.setColour (palette::red);
    g.fillPath (mark);

    label (g,
           name,
           { nameX, 0.0f, nameWidth + 10.0f, headerHeight },
           nameSize,
           palette::text,
           juce::Justification::centredLeft,
           true);

    // A thumbnail keeps only the dot and the name in its header.
    if (!look.thumb)
    {
        label (g,
               kind.toUpperCase(),
               { nameX + nameWidth + 22.0f, 2.0f, 320.0f, headerHeight },
               14.0f,
               palette::text3,
               juce::Justification::centredLeft,
               true,
               0.18f);

        // Preset selector.
        const Rectangle<float> box (panelWidth / 2 - 170.0f, 18.0f, 340.0f, 40.0f);
        g.setColour (palette::inset);
        g.fillRoundedRectangle (box, 8.0f);
        g.setColour (palette::insetEdge);
        g.drawRoundedRectangle (box.reduced (0.5f), 8.0f, 1.0f);
        // The arrow is a multi-byte character, so it has to go through fromUTF8; juce::String's
        // plain char constructor expects ASCII.
        label (g, juce::String::fromUTF8 ("\xe2\x80\xb9"), box.withWidth (36.0f), 24.0f, palette::text3);
        label (g,
               juce::String::fromUTF8 ("\xe2\x80\xba"),
               box.withTrimmedLeft (box.getWidth() - 36.0f),
               24.0f,
               palette::text3);
        // The arrows take 36 units at each end, so an inset of 40 keeps the preset name 4 units
        // clear of them.
        label (g, preset, box.reduced (40.0f, 0.0f), 17.0f, palette::text);

        // The box ends at panelWidth - 36, mirroring the 36 unit inset on the left.
        label (g,
               "VELQUOR",
               { panelWidth - 300.0f, 0.0f, 264.0f, headerHeight },
               17.0f,
               palette::text2,
               juce::Justification::centredRight,
               true,
               0.32f);
    }

    // Footer.
    g.setColour (palette::side.darker (0.2f));
    g.fillRect (0.0f, footerTop, panelWidth, panelHeight - footerTop);
    g.setColour (palette::line);
    g.fillRect (0.0f, footerTop, panelWidth, 1.0f);

    if (!look.thumb)
        label (g,
               footer,
               { 36.0f, footerTop, panelWidth - 72.0f, panelHeight - footerTop },
               14.0f,
               palette::text3,
               juce::Justification::centredLeft);
}

// The fill is translucent black, so it darkens what is already there rather than replacing it. An
// empty title gives a plain box.
void section (Graphics& g, Rectangle<float> area, const juce::String& title, const Look& look)
{
    g.setColour (Colour (0x22000000));
    g.fillRoundedRectangle (area, 12.0f);
    g.setColour (palette::line.brighter (0.1f));
    // A stroke is centred on its path, so insetting by half a unit keeps a 1 unit line inside the
    // area.
    g.drawRoundedRectangle (area.reduced (0.5f), 12.0f, look.stroke (1.0f));

    if (title.isNotEmpty() && !look.thumb)
        label (g,
               title.toUpperCase(),
               area.reduced (18.0f, 10.0f).withHeight (22.0f),
               13.0f,
               palette::text3,
               juce::Justification::centredLeft,
               true,
               0.2f);
}

// The radius is that of the body alone. The ring lies at 1.2 times it, the dots at 1.42 times, and
// the texts below that, so leave room around the centre when laying knobs out.
void knob (Graphics& g,
           Point<float> centre,
           float radius,
           float value,
           Colour accent,
           const juce::String& name,
           const juce::String& valueText,
           const Look& look,
           bool bipolar)
{
    // JUCE arcs are measured clockwise from twelve o'clock, so the sweep covers 270 degrees with
    // the gap at the bottom. A value of 0.5 gives angle 0, straight up, and values outside 0 to 1
    // stop at the ends.
    const float start = -0.75f * pi;
    const float end = 0.75f * pi;
    const float angle = start + std::clamp (value, 0.0f, 1.0f) * (end - start);
    const float ring = radius * 1.2f;
    const float ringWidth = std::max (look.stroke (radius * 0.075f), 3.0f);
    const PathStrokeType ringStroke (ringWidth, PathStrokeType::curved, PathStrokeType::rounded);

    // Scale dots.
    g.setColour (palette::text3.withAlpha (0.7f));
    // Eleven dots make ten steps of 27 degrees, with dot 5 at the top. Their size has a lower
    // limit so they stay visible on small knobs.
    for (int i = 0; i <= 10; ++i)
    {
        const auto p = onCircle (centre, radius * 1.42f, start + static_cast<float> (i) * (end - start) / 10.0f);
        const float d = std::max (radius * 0.045f, 2.2f) * (look.thumb ? 1.6f : 1.0f);
        g.fillEllipse (p.x - d / 2, p.y - d / 2, d, d);
    }

    Path track;
    track.addCentredArc (centre.x, centre.y, ring, ring, 0.0f, start, end, true);
    g.setColour (tone::track);
    g.strokePath (track, ringStroke);

    // A bipolar arc grows from the top instead of the left end. For value 0.3 the angle is -0.3
    // pi, so the arc covers -0.3 pi to 0; min and max keep its ends in order on either side of
    // centre.
    const float from = bipolar ? 0.0f : start;
    Path arc;
    arc.addCentredArc (centre.x, centre.y, ring, ring, 0.0f, std::min (from, angle), std::max (from, angle), true);
    Path arcShape;
    // The stroke is made into a closed shape so that the glow follows the ring. Blurring the open
    // arc itself would fill in the area between its ends.
    ringStroke.createStrokedPath (arcShape, arc);
    glow (g, arcShape, accent.withAlpha (0.55f), static_cast<int> (radius * 0.22f));
    g.setColour (accent);
    g.fillPath (arcShape);

    // Body.
    Path body;
    body.addEllipse (centre.x - radius, centre.y - radius, radius * 2, radius * 2);
    // The shadow is offset downwards and must come before the body, which hides its middle. It
    // comes after the ring, so it can also fall across that.
    juce::DropShadow (Colour (0xcc000000), static_cast<int> (radius * 0.35f), { 0, static_cast<int> (radius * 0.14f) })
        .drawForPath (g, body);
    g.setGradientFill (juce::ColourGradient (
        tone::knobTop, centre.x, centre.y - radius, tone::knobBottom, centre.x, centre.y + radius, false));
    g.fillPath (body);
    g.setColour (tone::knobEdge);
    g.drawEllipse (centre.x - radius, centre.y - radius, radius * 2, radius * 2, look.stroke (1.2f));

    // Cap.
    const float cap = radius * 0.72f;
    g.setGradientFill (juce::ColourGradient (tone::knobTop.brighter (0.1f),
                                             centre.x,
                                             centre.y - cap,
                                             tone::knobBottom.brighter (0.15f),
                                             centre.x,
                                             centre.y + cap,
                                             false));
    g.fillEllipse (centre.x - cap, centre.y - cap, cap * 2, cap * 2);
    g.setColour (Colour (0x40000000));
    g.drawEllipse (centre.x - cap, centre.y - cap, cap * 2, cap * 2, look.stroke (1.0f));

    // Pointer.
    Path pointer;
    // addLineSegment already builds a thin rectangle, and stroking its outline with the same width
    // doubles the result: a width of 3 paints a pointer 6 across. Change both widths together.
    pointer.addLineSegment ({ onCircle (centre, radius * 0.3f, angle), onCircle (centre, radius * 0.86f, angle) },
                            std::max (look.stroke (radius * 0.085f), 3.0f));
    g.setColour (palette::text);
    g.strokePath (pointer,
                  PathStrokeType (
                      std::max (look.stroke (radius * 0.085f), 3.0f), PathStrokeType::curved, PathStrokeType::rounded));

    // The value text is drawn only along with a name, as it takes its position and size from the
    // name's row.
    if (name.isNotEmpty())
    {
        // The size follows the radius within limits: radius 60 gives 16.2, while radius 100 would
        // give 27 and is held at 22.
        const float size = std::clamp (radius * 0.27f, 13.0f, 22.0f);
        const float top = centre.y + radius * 1.42f + 6.0f;
        label (g,
               name.toUpperCase(),
               { centre.x - radius * 2.2f, top, radius * 4.4f, size + 4.0f },
               size,
               palette::text2,
               juce::Justification::centred,
               true,
               0.12f);

        if (valueText.isNotEmpty() && !look.thumb)
            label (g,
                   valueText,
                   { centre.x - radius * 2.2f, top + size + 4.0f, radius * 4.4f, size + 4.0f },
                   size * 0.92f,
                   palette::text3,
                   juce::Justification::centred);
    }
}

// The background is opaque, so draw curves or other content after this call. The counts are of
// cells, so 4 columns give 3 inner lines, and a count of 1 or less gives none.
void screen (Graphics& g, Rectangle<float> area, const Look& look, int columns, int rows)
{
    g.setColour (Colour (0xff0c0c0d));
    // The rim is 2 units wider on each side and its corner is 10 + 2, which keeps the two curves
    // concentric.
    g.fillRoundedRectangle (area.expanded (2.0f), 12.0f);
    g.setColour (palette::inset);
    g.fillRoundedRectangle (area, 10.0f);

    {
        Graphics::ScopedSaveState keep (g);
        // The clip keeps grid lines and the 24 unit shade inside the area, even a low one. The
        // enclosing scope restores it before the border is drawn.
        g.reduceClipRegion (area.toNearestInt());
        g.setColour (palette::line.withAlpha (0.55f));

        for (int i = 1; i < columns; ++i)
            g.fillRect (area.getX() + area.getWidth() * static_cast<float> (i) / static_cast<float> (columns),
                        area.getY(),
                        look.stroke (1.0f),
                        area.getHeight());

        for (int i = 1; i < rows; ++i)
            g.fillRect (area.getX(),
                        area.getY() + area.getHeight() * static_cast<float> (i) / static_cast<float> (rows),
                        area.getWidth(),
                        look.stroke (1.0f));

        // A shade along the top edge, as in a recess.
        g.setGradientFill (juce::ColourGradient (
            Colour (0x66000000), 0.0f, area.getY(), Colour (0x00000000), 0.0f, area.getY() + 24.0f, false));
        g.fillRect (area.withHeight (24.0f));
    }

    g.setColour (palette::insetEdge);
    g.drawRoundedRectangle (area.reduced (0.5f), 10.0f, look.stroke (1.0f));
}

void pill (Graphics& g, Rectangle<float> area, const juce::String& text, bool on, Colour accent, const Look& look)
{
    // Low pills get fully round ends, while taller ones stop at 10: a height of 16 gives 8, a
    // height of 40 gives 10.
    const float corner = std::min (area.getHeight() / 2, 10.0f);

    if (on)
    {
        Path shape;
        shape.addRoundedRectangle (area, corner);
        glow (g, shape, accent.withAlpha (0.45f), 14);
        g.setColour (palette::btnBg.interpolatedWith (accent, 0.25f));
        g.fillPath (shape);
        g.setColour (accent);
        g.drawRoundedRectangle (area.reduced (0.5f), corner, look.stroke (1.5f));
    }
    else
    {
        g.setColour (palette::btnBg);
        g.fillRoundedRectangle (area, corner);
        g.setColour (palette::btnEdge);
        g.drawRoundedRectangle (area.reduced (0.5f), corner, look.stroke (1.0f));
    }

    if (text.isNotEmpty())
        label (g,
               text,
               area,
               std::min (area.getHeight() * 0.44f, 16.0f),
               on ? accent.brighter (0.3f) : palette::text2,
               juce::Justification::centred,
               true,
               0.1f);
}

// Cells fill from the bottom when the area is at least as tall as it is wide, otherwise from the
// left.
void ledMeter (Graphics& g, Rectangle<float> area, float level, int segments, const Look& look)
{
    const bool vertical = area.getHeight() >= area.getWidth();
    const float length = vertical ? area.getHeight() : area.getWidth();
    // Without gaps the cells of a thumbnail sit edge to edge and read as one bar.
    const float gap = look.thumb ? 0.0f : 3.0f;
    const float step = length / static_cast<float> (segments);

    g.setColour (Colour (0xff101011));
    g.fillRoundedRectangle (area.expanded (3.0f), 4.0f);

    for (int i = 0; i < segments; ++i)
    {
        // A cell is judged by its lower end. With 10 segments and level 0.5, cells 0 to 4 light up
        // and cell 5 does not, since 0.5 is not below 0.5. Only cell 9 is red there, and unlit
        // cells ignore the colour.
        const float at = static_cast<float> (i) / static_cast<float> (segments);
        const bool lit = at < level;
        const auto colour = at > 0.85f ? palette::red : palette::amber;
        // Half the gap goes on each side of a cell. The vertical case uses i + 1 because a
        // rectangle is placed by its top: at 100 high with 10 segments, cell 0 starts 8.5 above
        // the bottom and is 7 high.
        Rectangle<float> cell =
            vertical
                ? Rectangle<float> (area.getX(),
                                    area.getBottom() - static_cast<float> (i + 1) * step + gap / 2,
                                    area.getWidth(),
                                    step - gap)
                : Rectangle<float> (
                      area.getX() + static_cast<float> (i) * step + gap / 2, area.getY(), step - gap, area.getHeight());
        g.setColour (lit ? colour : tone::unlit);
        g.fillRoundedRectangle (cell, 1.5f);
    }
}

// The value is used as it comes, so pass 0 to 1 to keep the cap on its slot. The cap has a fixed
// size of 44 by 22, whatever the area's width.
void fader (Graphics& g, Rectangle<float> area, float value, Colour accent, const juce::String& name, const Look& look)
{
    // Starting 10 below the top and 40 shorter than the area, the slot ends 30 above the bottom,
    // which leaves 6 units before the name's 24 unit row.
    const auto slot =
        area.withSizeKeepingCentre (look.stroke (6.0f), area.getHeight() - 40.0f).withY (area.getY() + 10.0f);
    g.setColour (Colour (0xff0f0f10));
    g.fillRoundedRectangle (slot, 3.0f);

    // Measured up from the slot's bottom: in a slot 200 high, 0.25 puts the cap's centre 50 above
    // it. The accent fills from there down.
    const float y = slot.getBottom() - value * slot.getHeight();
    g.setColour (accent);
    g.fillRoundedRectangle (slot.withTop (y), 3.0f);

    const Rectangle<float> cap (area.getCentreX() - 22.0f, y - 11.0f, 44.0f, 22.0f);
    Path capShape;
    capShape.addRoundedRectangle (cap, 5.0f);
    juce::DropShadow (Colour (0xaa000000), 8, { 0, 3 }).drawForPath (g, capShape);
    g.setGradientFill (juce::ColourGradient (
        tone::knobTop.brighter (0.2f), 0.0f, cap.getY(), tone::knobBottom, 0.0f, cap.getBottom(), false));
    g.fillPath (capShape);
    g.setColour (palette::text);
    g.fillRect (cap.getX() + 8.0f, cap.getCentreY() - 1.0f, cap.getWidth() - 16.0f, look.stroke (2.0f));

    label (g,
           name,
           { area.getX() - 10.0f, area.getBottom() - 24.0f, area.getWidth() + 20.0f, 24.0f },
           15.0f,
           palette::text2,
           juce::Justification::centred,
           true,
           0.1f);
}

// Pressed keys are semitones counted from the leftmost key, which is 0. Repeated numbers make no
// difference, and numbers beyond the last key match nothing.
void keyboard (Graphics& g,
               Rectangle<float> area,
               int octaves,
               std::initializer_list<int> pressed,
               Colour accent,
               const Look& look)
{
    const std::set<int> down (pressed);
    // The extra white key closes the top octave: 2 octaves give 15 white keys, the last being
    // semitone 24.
    const int whites = octaves * 7 + 1;
    const float w = area.getWidth() / static_cast<float> (whites);
    constexpr int whiteSemis[] = { 0, 2, 4, 5, 7, 9, 11 };
    constexpr int blackAfter[] = { 0, 1, 3, 4, 5 }; // white key index a black key follows
    constexpr int blackSemis[] = { 1, 3, 6, 8, 10 };

    g.setColour (Colour (0xff0b0b0c));
    g.fillRoundedRectangle (area.expanded (4.0f), 6.0f);

    for (int i = 0; i < whites; ++i)
    {
        const int semi = (i / 7) * 12 + whiteSemis[i % 7];
        const Rectangle<float> key (
            area.getX() + static_cast<float> (i) * w + 1.0f, area.getY(), w - 2.0f, area.getHeight());
        const bool isDown = down.count (semi) > 0;
        const auto top = isDown ? accent.brighter (0.25f) : tone::ivory;
        const auto bottom = isDown ? accent : tone::ivoryShade;
        g.setGradientFill (juce::ColourGradient (top, 0.0f, key.getY(), bottom, 0.0f, key.getBottom(), false));
        g.fillRoundedRectangle (key, 3.0f);
    }

    // Black keys overlap the white ones, so they need a second pass. It covers whole octaves only,
    // so the extra white key at the end has no black key after it.
    for (int octave = 0; octave < octaves; ++octave)
    {
        for (int b = 0; b < 5; ++b)
        {
            const int semi = octave * 12 + blackSemis[b];
            // Centres the key on the line between two white keys, 0.31 being half its 0.62 width.
            // In octave 1 with b = 2, that line is at (7 + 3 + 1) = 11 white widths and the key is
            // semitone 18.
            const float x = area.getX() + static_cast<float> (octave * 7 + blackAfter[b] + 1) * w - w * 0.31f;
            const Rectangle<float> key (x, area.getY(), w * 0.62f, area.getHeight() * 0.6f);
            const bool isDown = down.count (semi) > 0;
            g.setGradientFill (juce::ColourGradient (isDown ? accent : Colour (0xff2a2a2c),
                                                     0.0f,
                                                     key.getY(),
                                                     isDown ? accent.darker (0.4f) : tone::ebony,
                                                     0.0f,
                                                     key.getBottom(),
                                                     false));
            g.fillRoundedRectangle (key, 2.5f);
        }
    }

    // The felt strip along the top.
    g.setColour (palette::red.darker (0.8f));
    g.fillRect (area.withHeight (look.stroke (3.0f)));
}

void screw (Graphics& g, Point<float> centre, float radius, float angle)
{
    g.setGradientFill (juce::ColourGradient (
        Colour (0xff505055), centre.x, centre.y - radius, Colour (0xff202022), centre.x, centre.y + radius, false));
    g.fillEllipse (centre.x - radius, centre.y - radius, radius * 2, radius * 2);
    Path slot;
    // The two ends are half a turn apart, so the slot passes through the centre and is 1.4 radii
    // long. The segment is already a closed rectangle, so filling it is enough.
    slot.addLineSegment ({ onCircle (centre, radius * 0.7f, angle), onCircle (centre, radius * 0.7f, angle + pi) },
                         radius * 0.28f);
    g.setColour (Colour (0xff111112));
    g.fillPath (slot);
}
} // namespace art
