/*
 * Paints still pictures of five audio plug-in windows: a compressor, a reverb, a tape echo, a
 * transient shaper and a multiband saturator. Each painter first calls pluginFrame for the
 * surroundings and then layers displays, controls and captions over it from back to front, so the
 * order of the calls decides what covers what. Positions are fixed numbers in panel coordinates,
 * and the caller's transform places or scales them. The curves are formulas with seeded noise
 * rather than processed sound, and the readings are plain text that has to be kept in step with
 * the knob positions by hand. The Look argument is handed on to the shared helpers and sets line
 * widths through stroke().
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
constexpr float pi = juce::MathConstants<float>::pi;
const auto& red = palette::red;
const auto& amber = palette::amber;

// Puts one screw in each corner, 18 in from the sides and from the header and footer edges. The
// last argument depends on x, so the left pair gets 0.3 + 0.18 = 0.48 and the right pair a larger
// value, which keeps the two sides from matching.
void bodyScrews (Graphics& g)
{
    for (auto p : { Point<float> (18.0f, headerHeight + 18.0f),
                    Point<float> (panelWidth - 18.0f, headerHeight + 18.0f),
                    Point<float> (18.0f, footerTop - 18.0f),
                    Point<float> (panelWidth - 18.0f, footerTop - 18.0f) })
        screw (g, p, 7.0f, 0.3f + p.x * 0.01f);
}

} // namespace

// ---- Korvel: bus compressor ------------------------------------------------------------------

static void needleMeter (Graphics& g, Rectangle<float> area, float needle, const Look& look)
{
    // The needle argument is a position along the dial from 0 at the left end to 1 at the right,
    // the same scale the marks use, and not a value in dB.
    g.setColour (Colour (0xff0d0d0e));
    g.fillRoundedRectangle (area, 18.0f);
    g.setColour (tone::knobEdge.darker (0.3f));
    g.drawRoundedRectangle (area.reduced (1.0f), 18.0f, look.stroke (2.0f));

    const auto face = area.reduced (20.0f);
    Path faceShape;
    faceShape.addRoundedRectangle (face, 8.0f);

    // The clip holds until the function returns. It trims the needle and the pivot's cover, both
    // of which reach below the face.
    Graphics::ScopedSaveState keep (g);
    g.reduceClipRegion (faceShape);

    // A radial blend whose second point lies 40 beyond the lower left corner. Its radius therefore
    // exceeds the distance to the corners, and they stop short of the darkest tone.
    g.setGradientFill (juce::ColourGradient (Colour (0xfff8dc98),
                                             face.getCentreX(),
                                             face.getY() + face.getHeight() * 0.5f,
                                             Colour (0xffb9802b),
                                             face.getX() - 40.0f,
                                             face.getBottom() + 40.0f,
                                             true));
    g.fillRect (face);

    // The pivot sits below the visible face, which flattens the arc. For Korvel's meter the face
    // is 532 x 400 with its bottom at 524, so the pivot is at y = 612 and the radius is 344.
    const Point<float> pivot (face.getCentreX(), face.getBottom() + face.getHeight() * 0.22f);
    const float radius = face.getHeight() * 0.86f;
    const float sweep = 0.68f;
    // Maps 0..1 to an angle in radians measured clockwise from straight up: 0 gives -0.68, 0.5
    // gives 0 and 1 gives +0.68.
    const auto angleAt = [&] (float t) { return -sweep + t * 2.0f * sweep; };
    const Colour ink (0xff241a10);

    Path scale;
    scale.addCentredArc (pivot.x, pivot.y, radius, radius, 0.0f, angleAt (0.0f), angleAt (0.74f), true);
    g.setColour (ink);
    g.strokePath (scale, PathStrokeType (look.stroke (3.0f)));
    Path hot;
    // The red band takes over at 0.74, just before the "2" mark at 0.75. Its radius is 4 larger
    // because the stroke is wider: at the nominal widths its inner edge is at radius - 0.5, close
    // to the thin arc's radius - 1.5, and the extra width grows outwards.
    hot.addCentredArc (pivot.x, pivot.y, radius + 4.0f, radius + 4.0f, 0.0f, angleAt (0.74f), angleAt (1.0f), true);
    g.setColour (red.darker (0.1f));
    g.strokePath (hot, PathStrokeType (look.stroke (9.0f)));

    const char* marks[] = { "20", "10", "7", "5", "3", "2", "1", "0" };
    // Pairs with marks by index, and the loop below counts to 8 by hand, so a new mark needs an
    // entry in both arrays and a new limit. The spacing is uneven, so the positions cannot be
    // worked out from the numbers.
    const float at[] = { 0.0f, 0.24f, 0.38f, 0.5f, 0.64f, 0.75f, 0.87f, 1.0f };

    for (int i = 0; i < 8; ++i)
    {
        const float a = angleAt (at[i]);
        Path tick;
        tick.addLineSegment ({ onCircle (pivot, radius, a), onCircle (pivot, radius + 22.0f, a) }, look.stroke (3.0f));
        g.setColour (ink);
        g.fillPath (tick);
        const auto p = onCircle (pivot, radius + 46.0f, a);
        label (g, marks[i], { p.x - 30.0f, p.y - 14.0f, 60.0f, 28.0f }, 24.0f, ink, juce::Justification::centred, true);
    }

    // 21 short ticks at even steps of 0.05, independent of the numbered marks. They meet the long
    // ones at 0, 0.5, 0.75 and 1.
    for (int i = 0; i <= 20; ++i)
    {
        const float a = angleAt (static_cast<float> (i) / 20.0f);
        Path tick;
        tick.addLineSegment ({ onCircle (pivot, radius, a), onCircle (pivot, radius + 10.0f, a) }, look.stroke (1.5f));
        g.setColour (ink.withAlpha (0.8f));
        g.fillPath (tick);
    }

    // The captions are placed before the needle is drawn, so that it passes over them as it would
    // on a printed dial.
    label (g,
           "GAIN REDUCTION",
           { face.getX(), face.getY() + face.getHeight() * 0.58f, face.getWidth(), 30.0f },
           22.0f,
           ink,
           juce::Justification::centred,
           true,
           0.16f);
    label (g,
           "dB",
           { face.getX(), face.getY() + face.getHeight() * 0.58f + 30.0f, face.getWidth(), 24.0f },
           18.0f,
           ink.withAlpha (0.7f),
           juce::Justification::centred);
    label (g,
           "KORVEL",
           { face.getX() + 24.0f, face.getY() + 18.0f, 200.0f, 24.0f },
           16.0f,
           ink.withAlpha (0.6f),
           juce::Justification::centredLeft,
           true,
           0.3f);

    // Needle, then the pivot's cover.
    Path needlePath;
    // Starts at the pivot outside the face, and the clip leaves just the upper part visible. The
    // tip at radius + 30 passes the long ticks, which end at + 22, but stops short of the middle
    // of the numbers at + 46.
    needlePath.addLineSegment ({ pivot, onCircle (pivot, radius + 30.0f, angleAt (needle)) }, look.stroke (3.5f));
    juce::DropShadow (Colour (0x55000000), 6, { 4, 4 }).drawForPath (g, needlePath);
    g.setColour (Colour (0xff1a1108));
    g.fillPath (needlePath);

    // The cover follows the needle so that it hides the needle's lower end. With a face 400 high
    // its radius is 144, so its top is at 612 - 144 = 468 and 56 of it shows above the face's
    // lower edge at 524.
    const float coverRadius = face.getHeight() * 0.36f;
    g.setGradientFill (juce::ColourGradient (
        Colour (0xff2e2e31), pivot.x, pivot.y - coverRadius, Colour (0xff0f0f10), pivot.x, pivot.y, false));
    g.fillEllipse (pivot.x - coverRadius * 1.4f, pivot.y - coverRadius, coverRadius * 2.8f, coverRadius * 2);

    // The glass.
    g.setGradientFill (juce::ColourGradient (
        Colour (0x38ffffff), 0.0f, face.getY(), Colour (0x00ffffff), 0.0f, face.getCentreY(), false));
    // The reflection comes last, over ink and needle alike, and fades to nothing at half height so
    // that it has no visible lower edge.
    g.fillRect (face.withHeight (face.getHeight() * 0.5f));
}

// The meter fills the left side, six knobs the right and a strip of smaller controls the bottom.
// The middle dots in the footer are UTF-8 bytes, so the text has to go through fromUTF8 and not
// the plain String constructor, which expects ASCII.
void paintKorvel (Graphics& g, const Look& look)
{
    pluginFrame (g,
                 look,
                 "Korvel",
                 "Bus compressor",
                 "Mix Bus Glue",
                 juce::String::fromUTF8 (
                     "Sidechain HPF 90 Hz   \xc2\xb7   Soft knee   \xc2\xb7   Oversampling 2x   \xc2\xb7   v1.4.2"));
    bodyScrews (g);

    // 0.64 is exactly where the dial has its "3", so the needle shows 3 dB of gain reduction.
    needleMeter (g, { 48.0f, 104.0f, 572.0f, 440.0f }, 0.64f, look);

    // The value is the printed reading and the amount the knob's position. Nothing derives one
    // from the other, so change them together.
    struct Control
    {
        const char* name;
        const char* value;
        float amount;
        Colour colour;
    };
    const Control controls[] = {
        { "Threshold", "-18.5 dB", 0.42f, amber }, { "Ratio", "4:1", 0.55f, red },
        { "Attack", "10 ms", 0.38f, amber },       { "Release", "Auto", 0.7f, amber },
        { "Makeup", "+3.5 dB", 0.58f, amber },     { "Mix", "78%", 0.78f, red },
    };

    // Fills three columns and two rows from the table, left to right. For i = 4 the remainder is 1
    // and the quotient 1, which puts "Makeup" at x = 970, y = 428.
    for (int i = 0; i < 6; ++i)
    {
        const float x = 770.0f + static_cast<float> (i % 3) * 200.0f;
        const float y = 196.0f + static_cast<float> (i / 3) * 232.0f;
        knob (g, { x, y }, 58.0f, controls[i].amount, controls[i].colour, controls[i].name, controls[i].value, look);
    }

    // The strip along the bottom: side chain, meters and switches.
    const Rectangle<float> strip (48.0f, 580.0f, 1224.0f, 160.0f);
    // The section is drawn before the controls that stand on it.
    section (g, strip, "Sidechain  /  Meters", look);
    knob (g, { 130.0f, 652.0f }, 28.0f, 0.3f, amber, "SC HPF", "", look);
    knob (g, { 250.0f, 652.0f }, 28.0f, 0.6f, amber, "Knee", "", look);

    label (g, "IN", { 340.0f, 626.0f, 40.0f, 20.0f }, 14.0f, palette::text3, juce::Justification::centredLeft, true);
    label (g, "OUT", { 340.0f, 672.0f, 40.0f, 20.0f }, 14.0f, palette::text3, juce::Justification::centredLeft, true);
    ledMeter (g, { 390.0f, 628.0f, 400.0f, 16.0f }, 0.78f, 32, look);
    ledMeter (g, { 390.0f, 674.0f, 400.0f, 16.0f }, 0.7f, 32, look);

    // The switches repeat what the knobs say: AUTO REL is on because Release reads "Auto", and 4 :
    // 1 is the one ratio set because Ratio reads "4:1".
    pill (g, { 840.0f, 622.0f, 130.0f, 40.0f }, "AUTO REL", true, amber, look);
    pill (g, { 986.0f, 622.0f, 130.0f, 40.0f }, "SC LISTEN", false, amber, look);
    pill (g, { 1132.0f, 622.0f, 110.0f, 40.0f }, "LINK", true, red, look);
    pill (g, { 840.0f, 676.0f, 130.0f, 40.0f }, "1.5 : 1", false, amber, look);
    pill (g, { 986.0f, 676.0f, 130.0f, 40.0f }, "4 : 1", true, red, look);
    pill (g, { 1132.0f, 676.0f, 110.0f, 40.0f }, "10 : 1", false, amber, look);
}

// ---- Halvern: plate and hall reverb ----------------------------------------------------------

void paintHalvern (Graphics& g, const Look& look)
{
    // The upper display shows an impulse response in time order: the direct hit, the early
    // reflections, then the decaying tail. Below it come the character slider and one row of
    // knobs.
    pluginFrame (g,
                 look,
                 "Halvern",
                 "Plate & hall reverb",
                 "Vocal Plate Long",
                 juce::String::fromUTF8 (
                     "Pre-delay 1/16   \xc2\xb7   Ducking -6 dB   \xc2\xb7   Tail low cut 180 Hz   \xc2\xb7   v2.1.0"));

    const Rectangle<float> display (48.0f, 102.0f, 1224.0f, 340.0f);
    screen (g, display, look, 12, 4);
    // The fixed seed gives the same bars in every run. The numbers are drawn in sequence, so an
    // extra nextFloat() call, or a moved one, changes all that follows it.
    juce::Random random (7);

    // The time axis, 36 above the display's lower edge, which leaves room for the seconds below
    // it. Here it is at 442 - 36 = 406, and bars have 264 of height up to top at 142.
    const float floorY = display.getBottom() - 36.0f;
    const float top = display.getY() + 40.0f;
    const float x0 = display.getX() + 60.0f;

    {
        // The block limits the clip to the display. The slider and the knobs further down lie
        // outside it and would vanish if the clip were still set.
        Graphics::ScopedSaveState keep (g);
        g.reduceClipRegion (display.toNearestInt());

        // The dry hit.
        g.setColour (palette::text);
        g.fillRect (x0, top, look.stroke (4.0f), floorY - top);

        // Early reflections after the pre-delay.
        for (int i = 0; i < 16; ++i)
        {
            // The step is 9 and the jitter below 6, so neighbouring bars may crowd but never swap
            // places. The last one starts before x = 329, clear of the tail at 338.
            const float x = x0 + 80.0f + static_cast<float> (i) * 9.0f + random.nextFloat() * 6.0f;
            // The ceiling falls from 0.75 to 0.30 of the height over the 16 bars, and chance takes
            // off up to 40%. The first bar is thus between about 119 and 198 high.
            const float h =
                (floorY - top) * (0.75f - static_cast<float> (i) * 0.03f) * (0.6f + 0.4f * random.nextFloat());
            g.setColour (amber.withAlpha (0.9f));
            g.fillRect (x, floorY - h, look.stroke (3.0f), h);
        }

        // The dense tail and its envelope.
        const float tailStart = x0 + 230.0f;
        const float tailEnd = display.getRight() - 30.0f;
        Path envelope;
        Path fill;
        // The fill starts and ends on the axis to form a closed area, while the envelope stays an
        // open line, since it is stroked and would otherwise gain a base line.
        fill.startNewSubPath (tailStart, floorY);

        for (float x = tailStart; x < tailEnd; x += 3.0f)
        {
            const float t = (x - tailStart) / (tailEnd - tailStart);
            // An exponential decay over a floor of 0.08, with a ramp across the first 4% so that
            // the tail swells in. The level is 0 at t = 0, about 0.88 at t = 0.04 and about 0.11
            // at the end.
            const float level = (0.08f + 0.92f * std::exp (-3.6f * t)) * (t < 0.04f ? t / 0.04f : 1.0f);
            const float h = (floorY - top) * 0.62f * level;
            // Stays between 0.45 and 1, so no bar rises above the envelope, which is drawn from h
            // without the jitter.
            const float jitter = 0.45f + 0.55f * random.nextFloat();
            g.setColour (red.interpolatedWith (amber, t).withAlpha (0.55f + 0.3f * (1.0f - t)));
            g.fillRect (x, floorY - h * jitter, look.stroke (1.6f), h * jitter);

            // Comparing floats is exact here, because the loop starts from this very value. It
            // holds on the first pass alone and begins the line there.
            if (x == tailStart)
                envelope.startNewSubPath (x, floorY - h);
            else
                envelope.lineTo (x, floorY - h);
            fill.lineTo (x, floorY - h);
        }

        fill.lineTo (tailEnd, floorY);
        fill.closeSubPath();
        // A faint red wash over the bars, gone by the time it reaches the axis, so the bars' feet
        // keep their colour.
        g.setGradientFill (
            juce::ColourGradient (red.withAlpha (0.22f), 0.0f, top, red.withAlpha (0.0f), 0.0f, floorY, false));
        g.fillPath (fill);
        g.setColour (amber);
        g.strokePath (envelope, PathStrokeType (look.stroke (2.5f)));

        g.setColour (palette::line.brighter (0.3f));
        g.fillRect (display.getX(), floorY, display.getWidth(), 1.0f);

        // One second is 270 wide, counted from the direct hit, which puts "4 s" at x = 108 + 1080
        // = 1188. Each box is 60 wide and starts 30 to the left, so the text is centred on its
        // moment.
        for (int s = 0; s <= 4; ++s)
            label (g,
                   juce::String (s) + " s",
                   { x0 + static_cast<float> (s) * 270.0f - 30.0f, floorY + 6.0f, 60.0f, 22.0f },
                   14.0f,
                   palette::text3);

        label (g,
               "PRE 24 ms",
               { x0 + 6.0f, top - 30.0f, 160.0f, 24.0f },
               15.0f,
               palette::text2,
               juce::Justification::centredLeft,
               true,
               0.1f);
        label (g,
               "DECAY 3.8 s",
               { display.getRight() - 260.0f, top - 30.0f, 230.0f, 24.0f },
               15.0f,
               palette::text2,
               juce::Justification::centredRight,
               true,
               0.1f);
    }

    // Character: plate to hall.
    const Rectangle<float> slider (180.0f, 470.0f, 960.0f, 14.0f);
    label (g, "PLATE", { 48.0f, 458.0f, 120.0f, 38.0f }, 17.0f, red, juce::Justification::centredLeft, true, 0.2f);
    label (g, "HALL", { 1152.0f, 458.0f, 120.0f, 38.0f }, 17.0f, amber, juce::Justification::centredRight, true, 0.2f);
    g.setGradientFill (juce::ColourGradient (
        red.withAlpha (0.8f), slider.getX(), 0.0f, amber.withAlpha (0.8f), slider.getRight(), 0.0f, false));
    g.fillRoundedRectangle (slider, 7.0f);
    // The handle stands at 36% of the track, on the plate side: 180 + 0.36 * 960 = 525.6. Its
    // radius of 20 makes it overlap the track, which is 14 high, on both sides.
    const Point<float> handle (slider.getX() + slider.getWidth() * 0.36f, slider.getCentreY());
    Path handleShape;
    handleShape.addEllipse (handle.x - 20.0f, handle.y - 20.0f, 40.0f, 40.0f);
    juce::DropShadow (Colour (0xcc000000), 12, { 0, 4 }).drawForPath (g, handleShape);
    g.setColour (palette::text);
    g.fillPath (handleShape);
    g.setColour (tone::knobBottom);
    g.fillEllipse (handle.x - 6.0f, handle.y - 6.0f, 12.0f, 12.0f);
    label (g,
           "CHARACTER",
           { 500.0f, 494.0f, 320.0f, 22.0f },
           13.0f,
           palette::text3,
           juce::Justification::centred,
           true,
           0.2f);

    struct Control
    {
        const char* name;
        const char* value;
        float amount;
    };
    // "24 ms" and "3.8 s" also appear in the display above, and the ducking and low cut values in
    // the footer, so a change here has to be made there too.
    const Control controls[] = {
        { "Pre-delay", "24 ms", 0.3f }, { "Decay", "3.8 s", 0.62f }, { "Size", "82%", 0.82f },
        { "Damping", "6.4 kHz", 0.5f }, { "Duck", "-6 dB", 0.4f },   { "Low cut", "180 Hz", 0.28f },
        { "Mix", "24%", 0.24f },
    };

    // Seven centres from 136 to 1183.6 leave about 88 at either end, measured from the display's
    // edges. The last one, Mix, is red to set it apart.
    for (int i = 0; i < 7; ++i)
        knob (g,
              { 136.0f + static_cast<float> (i) * 174.6f, 624.0f },
              42.0f,
              controls[i].amount,
              i == 6 ? red : amber,
              controls[i].name,
              controls[i].value,
              look);
}

// ---- Pellin: tape echo -----------------------------------------------------------------------

static void reel (Graphics& g, Point<float> c, float radius, float pack, float turn, const Look& look)
{
    // Pack is the wound tape's share of the radius, and turn the rotation in radians of the
    // windows and spokes. The parts are stacked as on a real reel seen from the front, flange
    // first and hub last.
    Path flange;
    flange.addEllipse (c.x - radius, c.y - radius, radius * 2, radius * 2);
    juce::DropShadow (Colour (0xcc000000), 24, { 0, 8 }).drawForPath (g, flange);
    g.setGradientFill (juce::ColourGradient (
        Colour (0xff48484d), c.x - radius, c.y - radius, Colour (0xff1b1b1d), c.x + radius, c.y + radius, false));
    g.fillPath (flange);

    // Tape wound on the hub.
    const float tape = radius * pack;
    g.setGradientFill (
        juce::ColourGradient (Colour (0xff4a3422), c.x, c.y - tape, Colour (0xff24190f), c.x, c.y + tape, false));
    g.fillEllipse (c.x - tape, c.y - tape, tape * 2, tape * 2);
    g.setColour (Colour (0x30000000));
    // Rings suggest the windings. They begin at 0.3 of the radius, outside the hub's 0.22, so a
    // pack of 0.3 or less gets none.
    for (float r = radius * 0.3f; r < tape; r += 7.0f)
        g.drawEllipse (c.x - r, c.y - r, r * 2, r * 2, 1.0f);

    // Windows in the flange.
    for (int i = 0; i < 3; ++i)
    {
        // Three openings a third of a turn apart. Each spans 1.1 radians of the 2.09 available,
        // and the rest reads as the flange's arms.
        const float a = turn + static_cast<float> (i) * 2.0f * pi / 3.0f;
        Path window;
        // The last argument leaves out the inner 42% of the segment, so an opening runs from about
        // 0.38 to 0.9 of the reel's radius and touches neither the hub nor the rim. The fill is
        // translucent, which keeps the tape visible beneath.
        window.addPieSegment (
            c.x - radius * 0.9f, c.y - radius * 0.9f, radius * 1.8f, radius * 1.8f, a - 0.55f, a + 0.55f, 0.42f);
        g.setColour (Colour (0x66000000));
        g.fillPath (window);
        g.setColour (Colour (0x22ffffff));
        g.strokePath (window, PathStrokeType (look.stroke (1.5f)));
    }

    // Hub.
    const float hub = radius * 0.22f;
    g.setGradientFill (
        juce::ColourGradient (Colour (0xff6a6a70), c.x, c.y - hub, Colour (0xff2a2a2d), c.x, c.y + hub, false));
    g.fillEllipse (c.x - hub, c.y - hub, hub * 2, hub * 2);
    for (int i = 0; i < 3; ++i)
    {
        // The spokes share the windows' turn with an offset of 0.5 radians, so the whole reel
        // rotates as one piece. They end at 0.95 of the hub's radius and stay inside it.
        const float a = turn + 0.5f + static_cast<float> (i) * 2.0f * pi / 3.0f;
        Path spoke;
        spoke.addLineSegment ({ onCircle (c, hub * 0.35f, a), onCircle (c, hub * 0.95f, a) }, hub * 0.28f);
        g.setColour (Colour (0xff151516));
        g.fillPath (spoke);
    }
}

// The deck on the left is built up in layers: plate, tape, reels, then guides and heads. The panel
// on the right and the knobs below repeat its settings.
void paintPellin (Graphics& g, const Look& look)
{
    pluginFrame (g,
                 look,
                 "Pellin",
                 "Tape echo",
                 "Worn Cassette Dub",
                 juce::String::fromUTF8 (
                     "Heads 1 + 3   \xc2\xb7   Sync 1/8 dotted   \xc2\xb7   Tape age 62%   \xc2\xb7   v1.2.3"));
    bodyScrews (g);

    const Rectangle<float> deck (48.0f, 100.0f, 830.0f, 420.0f);
    g.setGradientFill (juce::ColourGradient (
        Colour (0xff18181a), 0.0f, deck.getY(), Colour (0xff111112), 0.0f, deck.getBottom(), false));
    g.fillRoundedRectangle (deck, 14.0f);
    g.setColour (palette::line.brighter (0.1f));
    g.drawRoundedRectangle (deck.reduced (0.5f), 14.0f, look.stroke (1.0f));

    const Point<float> left (252.0f, 268.0f);
    const Point<float> right (674.0f, 268.0f);
    const float radius = 150.0f;

    // The tape's path from reel to reel across the heads.
    Path tape;
    // Both ends of the tape lie inside the reels, about 115 from a centre whose radius is 150. The
    // reels are drawn afterwards and hide them, so the tape seems to come out from underneath.
    tape.startNewSubPath (left.x - radius * 0.72f, left.y + 40.0f);
    tape.lineTo (170.0f, 462.0f);
    tape.lineTo (756.0f, 462.0f);
    tape.lineTo (right.x + radius * 0.72f, right.y + 40.0f);
    g.setColour (Colour (0xff3b291b));
    g.strokePath (tape, PathStrokeType (look.stroke (5.0f)));

    // The left reel is the fuller one, and the two turns differ so that the reels do not look like
    // copies.
    reel (g, left, radius, 0.8f, 0.2f, look);
    reel (g, right, radius, 0.55f, 1.1f, look);

    // Guides, heads and capstan.
    for (auto x : { 170.0f, 756.0f })
    {
        // The guides are centred on y = 462, at the two points where the tape's path bends.
        g.setColour (Colour (0xff8a8a90));
        g.fillEllipse (x - 11.0f, 451.0f, 22.0f, 22.0f);
    }

    g.setColour (Colour (0xff3a3a3e));
    g.fillRoundedRectangle (236.0f, 466.0f, 40.0f, 38.0f, 6.0f);
    const char* heads[] = { "1", "2", "3" };
    // Also sets the head switches in the panel on the right, so both places agree. The footer's
    // "Heads 1 + 3" is separate text.
    const bool lit[] = { true, false, true };

    for (int i = 0; i < 3; ++i)
    {
        // The heads start at x = 322, 418 and 514, right below the tape. The number's box is
        // derived from this rectangle, so it stays centred if a head moves.
        const Rectangle<float> head (322.0f + static_cast<float> (i) * 96.0f, 464.0f, 60.0f, 42.0f);
        Path headShape;
        headShape.addRoundedRectangle (head, 8.0f);
        if (lit[i])
            glow (g, headShape, amber.withAlpha (0.7f), 18);
        // The glow is already down at this point, so the head covers its middle and just the halo
        // shows around the edge.
        g.setGradientFill (juce::ColourGradient (lit[i] ? Colour (0xffe0e0e4) : Colour (0xff76767c),
                                                 0.0f,
                                                 head.getY(),
                                                 lit[i] ? Colour (0xff9a9aa0) : Colour (0xff3e3e42),
                                                 0.0f,
                                                 head.getBottom(),
                                                 false));
        g.fillPath (headShape);
        label (g,
               heads[i],
               head.translated (0.0f, 40.0f).withHeight (18.0f),
               14.0f,
               lit[i] ? amber : palette::text3,
               juce::Justification::centred,
               true);
    }

    g.setColour (Colour (0xffb0b0b6));
    g.fillEllipse (640.0f, 474.0f, 20.0f, 20.0f);
    // The gradient runs from the circle's top at 462 to its bottom at 506. The dark hole that
    // follows shares its centre (692, 484), so the two have to be moved together.
    g.setGradientFill (
        juce::ColourGradient (Colour (0xff4a4a4f), 692.0f, 462.0f, Colour (0xff161617), 692.0f, 506.0f, false));
    g.fillEllipse (670.0f, 462.0f, 44.0f, 44.0f);
    g.setColour (Colour (0xff0a0a0b));
    g.fillEllipse (684.0f, 476.0f, 16.0f, 16.0f);

    // Repeats panel.
    const Rectangle<float> side (900.0f, 100.0f, 372.0f, 420.0f);
    section (g, side, "Repeats", look);
    // The two lines of text use overlapping parts of this box: the large one is centred on y = 189
    // and the small one on y = 233.
    const Rectangle<float> readout (922.0f, 140.0f, 328.0f, 112.0f);
    screen (g, readout, look);
    label (g,
           "1/8 D",
           readout.withTrimmedBottom (34.0f).translated (0.0f, 10.0f),
           52.0f,
           amber,
           juce::Justification::centred,
           true);
    // 375 ms is a dotted eighth at 120 beats per minute: a beat lasts 500 ms, an eighth 250 and
    // the dot adds half of that.
    label (g,
           "375 ms   SYNC",
           readout.withTrimmedTop (74.0f),
           15.0f,
           palette::text2,
           juce::Justification::centred,
           true,
           0.15f);

    label (g,
           "HEADS",
           { 922.0f, 272.0f, 200.0f, 20.0f },
           13.0f,
           palette::text3,
           juce::Justification::centredLeft,
           true,
           0.2f);
    // Takes names and states from the arrays that drew the heads on the deck.
    for (int i = 0; i < 3; ++i)
        pill (g, { 922.0f + static_cast<float> (i) * 112.0f, 298.0f, 100.0f, 44.0f }, heads[i], lit[i], amber, look);

    label (g,
           "TAPE",
           { 922.0f, 362.0f, 200.0f, 20.0f },
           13.0f,
           palette::text3,
           juce::Justification::centredLeft,
           true,
           0.2f);
    ledMeter (g, { 922.0f, 392.0f, 328.0f, 16.0f }, 0.74f, 24, look);
    // Two switches of 160 with a gap of 8 add up to 328, the width of the readout and the meter
    // above.
    pill (g, { 922.0f, 430.0f, 160.0f, 44.0f }, "SYNC", true, red, look);
    pill (g, { 1090.0f, 430.0f, 160.0f, 44.0f }, "KILL DRY", false, red, look);

    struct Control
    {
        const char* name;
        const char* value;
        float amount;
    };
    // The position is not always the percentage: Wow at 32% stands at 0.32, but Feedback at 104%
    // stands at 0.86.
    const Control controls[] = {
        { "Time", "1/8 D", 0.46f },  { "Feedback", "104%", 0.86f }, { "Wow", "32%", 0.32f },
        { "Flutter", "18%", 0.18f }, { "Age", "62%", 0.62f },       { "Drive", "+6 dB", 0.55f },
        { "Spring", "20%", 0.2f },   { "Mix", "35%", 0.35f },
    };

    // Eight centres 155 apart run from 118 to 1203. Index 1, Feedback, is the red one.
    for (int i = 0; i < 8; ++i)
        knob (g,
              { 118.0f + static_cast<float> (i) * 155.0f, 636.0f },
              38.0f,
              controls[i].amount,
              i == 1 ? red : amber,
              controls[i].name,
              controls[i].value,
              look);
}

// ---- Darrow: transient shaper ----------------------------------------------------------------

void paintDarrow (Graphics& g, const Look& look)
{
    // The waveform across the top compares the signal before and after, and the two large knobs
    // below it give the settings, with meters and switches between them.
    pluginFrame (g,
                 look,
                 "Darrow",
                 "Transient shaper",
                 "Snare Crack",
                 juce::String::fromUTF8 (
                     "Split mode off   \xc2\xb7   Clip guard on   \xc2\xb7   Latency 0 ms   \xc2\xb7   v1.0.4"));

    const Rectangle<float> display (48.0f, 100.0f, 1224.0f, 240.0f);
    screen (g, display, look, 16, 2);
    // A fixed seed again, so the noise in the hits is the same in each run.
    juce::Random random (3);

    {
        Graphics::ScopedSaveState keep (g);
        g.reduceClipRegion (display.toNearestInt());
        const float mid = display.getCentreY();
        const float height = display.getHeight() * 0.44f;

        // Four snare hits: the input in grey, the shaped result in red over it.
        Path before;
        Path after;
        Path envelope;
        bool first = true;

        for (float x = display.getX(); x < display.getRight(); x += 2.0f)
        {
            // Position within a hit that is 306 long. The offset of 260 starts the picture near
            // the end of an earlier decay, so new hits begin at x = 94, 400, 706 and 1012.
            const float local = std::fmod (x - display.getX() + 260.0f, 306.0f);
            const float t = local / 306.0f;
            // Rises from 0 to 1 over the first 6 units. Without it each hit would jump to full
            // height in a single step.
            const float attack = std::min (1.0f, local / 6.0f);
            // The input peaks near 0.82 and keeps a slow remainder, while the shaped curve below
            // heads for 1.0 and dies sooner. Halfway through a hit they are at about 0.12 and
            // 0.01, which shows more attack and less sustain.
            const float input = attack * (0.72f * std::exp (-5.0f * t) + 0.1f * std::exp (-1.0f * t));
            const float shaped = attack * (1.0f * std::exp (-9.0f * t));
            // One random factor per step serves both signals, so the output looks like the same
            // sound reshaped and not like a different one.
            const float wave = 0.3f + 0.7f * random.nextFloat();

            // The bar reaches equally far above and below the middle line. Both envelopes stay at
            // or below 1 and height is 0.44 of the display, so neither signal touches the edge.
            before.addRectangle (
                x, mid - std::abs (input * wave) * height, look.stroke (1.2f), 2 * std::abs (input * wave) * height);
            after.addRectangle (
                x, mid - std::abs (shaped * wave) * height, look.stroke (1.2f), 2 * std::abs (shaped * wave) * height);

            // Follows the shaped level without the noise, so it runs along the upper limit of the
            // red bars.
            if (first)
                envelope.startNewSubPath (x, mid - shaped * height);
            else
                envelope.lineTo (x, mid - shaped * height);
            first = false;
        }

        // Grey goes first. Where the input is the taller of the two, as in the decay, it stays
        // visible beyond the red.
        g.setColour (palette::text3.withAlpha (0.7f));
        g.fillPath (before);
        g.setColour (red.withAlpha (0.85f));
        g.fillPath (after);
        g.setColour (amber);
        g.strokePath (envelope, PathStrokeType (look.stroke (2.0f)));

        label (g,
               "INPUT",
               { display.getX() + 20.0f, display.getY() + 14.0f, 100.0f, 20.0f },
               14.0f,
               palette::text3,
               juce::Justification::centredLeft,
               true,
               0.15f);
        label (g,
               "OUTPUT",
               { display.getX() + 110.0f, display.getY() + 14.0f, 100.0f, 20.0f },
               14.0f,
               red,
               juce::Justification::centredLeft,
               true,
               0.15f);
    }

    // These knobs run from -100% to +100% with zero in the middle, so the position is (1 + value)
    // / 2: +62% gives 0.81 and -35% gives 0.325, rounded to 0.33. They are the two that pass the
    // extra true at the end.
    knob (g, { 330.0f, 548.0f }, 104.0f, 0.81f, red, "Attack", "+62%", look, true);
    knob (g, { 990.0f, 548.0f }, 104.0f, 0.33f, amber, "Sustain", "-35%", look, true);

    // Between the two: meters, output and the switches.
    label (g, "IN", { 590.0f, 380.0f, 40.0f, 20.0f }, 13.0f, palette::text3, juce::Justification::centred, true);
    label (g, "OUT", { 690.0f, 380.0f, 40.0f, 20.0f }, 13.0f, palette::text3, juce::Justification::centred, true);
    // Taller than wide, unlike the meters of the other panels. Their centres at 610 and 710 match
    // the IN and OUT captions and lie evenly around 660, midway between the knobs.
    ledMeter (g, { 598.0f, 408.0f, 24.0f, 220.0f }, 0.66f, 20, look);
    ledMeter (g, { 698.0f, 408.0f, 24.0f, 220.0f }, 0.88f, 20, look);
    pill (g, { 560.0f, 652.0f, 200.0f, 40.0f }, "CLIP GUARD", true, red, look);
    // Two halves of 96 with a gap of 8 match the 200 of CLIP GUARD above them.
    pill (g, { 560.0f, 702.0f, 96.0f, 40.0f }, "SPLIT", false, amber, look);
    pill (g, { 664.0f, 702.0f, 96.0f, 40.0f }, "LISTEN", false, amber, look);
}

// ---- Tressel: multiband saturation -----------------------------------------------------------

void paintTressel (Graphics& g, const Look& look)
{
    // A hex escape takes in all hex digits that follow it, so the space between \xb7 and "900" is
    // needed: without it the digits would become part of the escape.
    pluginFrame (
        g,
        look,
        "Tressel",
        "Multiband saturation",
        "Warm Bus Grit",
        juce::String::fromUTF8 ("Crossovers 120 Hz \xc2\xb7 900 Hz \xc2\xb7 5.2 kHz   \xc2\xb7   Auto gain on   "
                                "\xc2\xb7   v1.3.1"));

    const Rectangle<float> display (48.0f, 100.0f, 1224.0f, 270.0f);
    screen (g, display, look, 10, 3);
    // Band edges as fractions of the display's width. Four bands need five entries, since band b
    // runs from splits[b] to splits[b + 1]: the second goes from x = 341.76 to 684.48.
    const float splits[] = { 0.0f, 0.24f, 0.52f, 0.79f, 1.0f };
    // Neighbouring bands alternate in colour, and the same entry tints the band's caption, circuit
    // name and knobs further down.
    const Colour tints[] = { amber, red, amber, red };
    juce::Random random (11);

    {
        Graphics::ScopedSaveState keep (g);
        g.reduceClipRegion (display.toNearestInt());

        for (int b = 0; b < 4; ++b)
        {
            const float x1 = display.getX() + display.getWidth() * splits[b];
            const float x2 = display.getX() + display.getWidth() * splits[b + 1];
            // Bands with an odd index get an alpha of 0.10 and the others 0.07.
            g.setColour (tints[b].withAlpha (0.07f + 0.03f * static_cast<float> (b % 2)));
            g.fillRect (x1, display.getY(), x2 - x1, display.getHeight());
        }

        // A spectrum, and above it the harmonics the drive adds.
        Path spectrum;
        Path added;
        const float floorY = display.getBottom();
        spectrum.startNewSubPath (display.getX(), floorY);
        added.startNewSubPath (display.getX(), floorY);

        // The width of 1224 is a whole number of steps of 4, so the last point falls exactly on
        // the right edge and the curves fill the display.
        for (float x = display.getX(); x <= display.getRight(); x += 4.0f)
        {
            const float t = (x - display.getX()) / display.getWidth();
            // A slope from 0.58 down to 0.22 of the height, with a slow ripple and a little noise
            // on top.
            const float shape = 0.58f - 0.36f * t + 0.12f * std::sin (t * 9.0f) + 0.05f * random.nextFloat();
            // The squared sine cannot be negative, so this is at least 0.08 and the upper curve
            // never dips below the spectrum.
            const float extra = 0.08f + 0.1f * std::sin (t * 23.0f) * std::sin (t * 23.0f) + 0.05f * random.nextFloat();
            spectrum.lineTo (x, floorY - display.getHeight() * shape);
            added.lineTo (x, floorY - display.getHeight() * (shape + extra));
        }

        // Brings both outlines back down to the floor. Filling joins the end to the start along
        // it, so no closing call is needed.
        spectrum.lineTo (display.getRight(), floorY);
        added.lineTo (display.getRight(), floorY);
        g.setGradientFill (juce::ColourGradient (
            red.withAlpha (0.35f), 0.0f, display.getY(), red.withAlpha (0.02f), 0.0f, floorY, false));
        // The taller red shape goes down first and the spectrum over it, so the strip left between
        // the two tops reads as the added harmonics.
        g.fillPath (added);
        g.setGradientFill (juce::ColourGradient (palette::text2.withAlpha (0.45f),
                                                 0.0f,
                                                 display.getY(),
                                                 palette::text3.withAlpha (0.1f),
                                                 0.0f,
                                                 floorY,
                                                 false));
        g.fillPath (spectrum);

        const char* bands[] = { "LOW", "LOW MID", "HIGH MID", "HIGH" };
        // A second pass over the same bands, because captions drawn together with the tints would
        // end up under the spectrum.
        for (int b = 0; b < 4; ++b)
        {
            const float x1 = display.getX() + display.getWidth() * splits[b];
            const float x2 = display.getX() + display.getWidth() * splits[b + 1];
            label (g,
                   bands[b],
                   { x1, display.getY() + 14.0f, x2 - x1, 22.0f },
                   15.0f,
                   tints[b],
                   juce::Justification::centred,
                   true,
                   0.2f);
        }

        const char* freq[] = { "120 Hz", "900 Hz", "5.2 kHz" };
        // Visits the three inner edges and leaves out the display's own sides at 0 and 4. The
        // names start at index 0, hence freq[s - 1].
        for (int s = 1; s < 4; ++s)
        {
            const float x = display.getX() + display.getWidth() * splits[s];
            g.setColour (palette::text.withAlpha (0.8f));
            // Starts 1 to the left so that a line of the nominal width 2 is centred on the split,
            // as is the round handle below.
            g.fillRect (x - 1.0f, display.getY(), look.stroke (2.0f), display.getHeight());
            Path handle;
            handle.addEllipse (x - 11.0f, display.getY() + 70.0f, 22.0f, 22.0f);
            glow (g, handle, palette::text.withAlpha (0.5f), 10);
            g.setColour (palette::text);
            g.fillPath (handle);
            label (g,
                   freq[s - 1],
                   { x + 16.0f, display.getY() + 70.0f, 120.0f, 22.0f },
                   14.0f,
                   palette::text,
                   juce::Justification::centredLeft,
                   true);
        }
    }

    // This array and the three after it are read with the same band index, in the order of splits
    // and tints. The drive position and its text are set separately.
    const char* names[] = { "Low", "Low mid", "High mid", "High" };
    const char* circuits[] = { "TUBE", "TAPE", "DIODE", "FUZZ" };
    const float drive[] = { 0.38f, 0.52f, 0.64f, 0.82f };
    const char* driveText[] = { "+4.5 dB", "+7.0 dB", "+9.5 dB", "+14 dB" };

    for (int b = 0; b < 4; ++b)
    {
        // Columns start at 48, 358, 668 and 978. At 294 wide they leave gaps of 16, and the last
        // ends at 1272, level with the display above.
        const float x0 = 48.0f + static_cast<float> (b) * 310.0f;
        const Rectangle<float> column (x0, 392.0f, 294.0f, 356.0f);
        section (g, column, names[b], look);

        const Rectangle<float> selector (x0 + 18.0f, 434.0f, 150.0f, 36.0f);
        g.setColour (palette::inset);
        g.fillRoundedRectangle (selector, 6.0f);
        g.setColour (palette::insetEdge);
        g.drawRoundedRectangle (selector.reduced (0.5f), 6.0f, look.stroke (1.0f));
        label (g,
               circuits[b],
               selector.reduced (12.0f, 0.0f),
               16.0f,
               tints[b],
               juce::Justification::centredLeft,
               true,
               0.15f);
        // The three bytes are the UTF-8 form of a small down-pointing triangle. It is placed in
        // the last 30 of the box, clear of the circuit's name.
        label (g, juce::String::fromUTF8 ("\xe2\x96\xbe"), selector.withTrimmedLeft (120.0f), 16.0f, palette::text3);

        knob (g, { x0 + 96.0f, 574.0f }, 54.0f, drive[b], tints[b], "Drive", driveText[b], look);
        // Mix falls by 0.1 per band, from 0.7 to 0.4, so the columns do not look alike.
        knob (g, { x0 + 236.0f, 492.0f }, 24.0f, 0.7f - 0.1f * static_cast<float> (b), tints[b], "Mix", "", look);
        // True for the third band alone, so one S button stands out in the row.
        pill (g, { x0 + 196.0f, 564.0f, 40.0f, 34.0f }, "S", b == 2, amber, look);
        pill (g, { x0 + 240.0f, 564.0f, 40.0f, 34.0f }, "M", false, red, look);
        // The level follows the drive with 0.05 added. The highest drive, 0.82, gives 0.87, so no
        // meter reaches its top.
        ledMeter (g, { x0 + 226.0f, 614.0f, 20.0f, 110.0f }, drive[b] + 0.05f, 12, look);
    }
}
} // namespace art
