/*
 * Paints the panels of three instruments, Movane, Ferrin and Gavrel, as stills on the 1320 x 800
 * canvas. Each function calls pluginFrame first, since the frame lays down the body the rest is
 * drawn on, and then places shared controls such as knob, pill, screen and keyboard at fixed
 * coordinates that end at 750, above the footer. Readings are literals, and irregular shapes come
 * from seeded generators, so a repaint gives the same picture as long as the number and order of
 * the draws stay the same. The Look widens strokes, and in the thumbnail Ferrin leaves out its
 * legend.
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

// One frame of Movane's table: a sine that grows harmonics, then a formant, as the frame moves on.
float tableSample (float phase, float frame)
{
    // Frame 0 leaves just this sine, as the other terms are weighted by the frame and the divisor
    // is 1.
    float v = std::sin (phase);
    v += frame * 0.5f * std::sin (2.0f * phase + frame);
    // The square holds the third harmonic back: at frame 0.5 it has a quarter of its final weight,
    // the second harmonic already half.
    v += frame * frame * 0.33f * std::sin (3.0f * phase);
    // Joins in above frame 0.4 and reaches a weight of 0.54 at frame 1. The half-speed sine is
    // zero at both ends of the cycle, so this term starts and ends at zero.
    v += std::max (0.0f, frame - 0.4f) * 0.9f * std::sin (7.0f * phase) * std::sin (phase * 0.5f);
    // Offsets the growing sum so that late frames are not much taller. At frame 1 the weights add
    // up to 2.37, and divided by 1.9 the result stays within about 1.25, so it can pass 1.
    return v / (1.0f + frame * 0.9f);
}
} // namespace

// ---- Movane: wavetable synth -----------------------------------------------------------------

void paintMovane (Graphics& g, const Look& look)
{
    pluginFrame (g,
                 look,
                 "Movane",
                 "Wavetable synth",
                 "Glass Motion Pad",
                 juce::String::fromUTF8 (
                     "Voices 8 of 16   \xc2\xb7   Glide off   \xc2\xb7   Table: Glass Harmonics   \xc2\xb7   v3.0.2"));

    const Rectangle<float> display (48.0f, 100.0f, 700.0f, 392.0f);
    screen (g, display, look);

    {
        // Confines the waves to the display and lifts the clip at the closing brace, before the
        // oscillator section is drawn.
        Graphics::ScopedSaveState keep (g);
        g.reduceClipRegion (display.toNearestInt());
        constexpr int frames = 30;
        // Counted from zero, so this is the frame that the label below calls 14 of 30. The label
        // is a literal and has to be changed along with it.
        constexpr int current = 13;

        // Runs from the rearmost frame to the front one, so that nearer waves are drawn over those
        // behind them, the highlighted one included.
        for (int k = frames - 1; k >= 0; --k)
        {
            // Dividing by frames - 1 makes the last frame exactly 1. The cast keeps this from
            // being an integer division, which would give 0 for all but the last.
            const float frame = static_cast<float> (k) / (frames - 1);
            // Each frame sits 7.5 higher and 6.5 further right than the one before it, which gives
            // the stack its depth. The last one is 217.5 up and 188.5 across and still ends inside
            // the display.
            const float baseY = display.getBottom() - 96.0f - static_cast<float> (k) * 7.5f;
            const float x0 = display.getX() + 56.0f + static_cast<float> (k) * 6.5f;
            const float width = 400.0f;
            Path wave;

            // 121 points, both ends included, so that the wave covers its full cycle.
            for (int i = 0; i <= 120; ++i)
            {
                const float t = static_cast<float> (i) / 120.0f;
                // Subtracted because y grows downwards and a positive sample should rise.
                const float y = baseY - 62.0f * tableSample (t * 2.0f * pi, frame);
                if (i == 0)
                    wave.startNewSubPath (x0 + t * width, y);
                else
                    wave.lineTo (x0 + t * width, y);
            }

            if (k == current)
            {
                Path stroked;
                // The glow takes a shape to fill, not a line, so the stroke is first turned into
                // an outline, which then serves for the solid line too.
                PathStrokeType (look.stroke (3.0f)).createStrokedPath (stroked, wave);
                glow (g, stroked, red.withAlpha (0.9f), 14);
                g.setColour (red);
                g.fillPath (stroked);
            }
            else
            {
                // Waves fade with their distance from the current frame: the neighbours get an
                // alpha of about 0.68, the rearmost, 16 frames away, about 0.43.
                const float fade = 0.2f + 0.5f * (1.0f - std::abs (static_cast<float> (k - current)) / frames);
                g.setColour ((k < current ? amber : palette::text2).withAlpha (fade));
                g.strokePath (wave, PathStrokeType (look.stroke (1.3f)));
            }
        }

        label (g,
               "GLASS HARMONICS",
               { display.getX() + 22.0f, display.getY() + 16.0f, 300.0f, 20.0f },
               14.0f,
               palette::text2,
               juce::Justification::centredLeft,
               true,
               0.15f);
        label (g,
               "FRAME 14 / 30",
               { display.getRight() - 222.0f, display.getY() + 16.0f, 200.0f, 20.0f },
               14.0f,
               red,
               juce::Justification::centredRight,
               true,
               0.1f);
    }

    // Oscillator.
    const Rectangle<float> osc (770.0f, 100.0f, 502.0f, 392.0f);
    // No title, as the row of tabs takes its place.
    section (g, osc, "", look);
    const char* tabs[] = { "OSC A", "OSC B", "SUB", "NOISE" };
    for (int i = 0; i < 4; ++i)
        pill (g, { 790.0f + static_cast<float> (i) * 118.0f, 118.0f, 108.0f, 36.0f }, tabs[i], i == 0, red, look);

    // The value text and the knob's amount are set separately; nothing derives one from the other,
    // so change them as a pair.
    struct Control
    {
        const char* name;
        const char* value;
        float amount;
    };
    const Control controls[] = {
        { "Position", "48%", 0.48f },
        { "Warp", "Bend +", 0.62f },
        { "Detune", "12 ct", 0.3f },
        { "Level", "-3 dB", 0.72f },
    };
    // Two columns by two rows: i % 2 picks the column and i / 2 the row, so knob 3 is centred at
    // 1145, 382.
    for (int i = 0; i < 4; ++i)
        knob (g,
              { 895.0f + static_cast<float> (i % 2) * 250.0f, 236.0f + static_cast<float> (i / 2) * 146.0f },
              36.0f,
              controls[i].amount,
              i == 0 ? red : amber,
              controls[i].name,
              controls[i].value,
              look);

    // Motion lanes.
    const Rectangle<float> lanes (48.0f, 510.0f, 1224.0f, 132.0f);
    screen (g, lanes, look, 16, 0);
    const char* laneNames[] = { "1  POSITION", "2  CUTOFF", "3  WARP", "4  PAN" };
    juce::Random random (5);

    for (int lane = 0; lane < 4; ++lane)
    {
        // Lanes are 26 high at a spacing of 31. The last runs from 609 to 635, inside the screen
        // that ends at 642.
        const float top = lanes.getY() + 6.0f + static_cast<float> (lane) * 31.0f;
        const float bottom = top + 26.0f;
        const float x0 = lanes.getX() + 150.0f;
        const float x1 = lanes.getRight() - 14.0f;
        label (g,
               laneNames[lane],
               { lanes.getX() + 16.0f, top, 130.0f, 26.0f },
               13.0f,
               palette::text2,
               juce::Justification::centredLeft,
               true,
               0.1f);

        // Nine values for eight steps of twelve points, because the last point, i = 96, reads
        // index 8.
        float steps[9];
        // Drawn for each lane though just the last one uses them. Moving this into that branch
        // would hand it other draws and change its curve.
        for (auto& step : steps)
            step = 0.15f + 0.7f * random.nextFloat();

        Path curve;
        for (int i = 0; i <= 96; ++i)
        {
            const float t = static_cast<float> (i) / 96.0f;
            const bool stepped = lane == 1 || lane == 3;
            float v = 0.0f;
            // Two sine cycles between 0.05 and 0.95; the 0.05 left at each side keeps the line off
            // the lane's edges.
            if (lane == 0)
                v = 0.5f + 0.45f * std::sin (t * 2.0f * pi * 2.0f);
            else if (lane == 1)
                v = static_cast<float> ((i / 6) % 4) / 3.0f;
            else if (lane == 2)
                v = std::fmod (t * 4.0f, 1.0f);
            else
                v = steps[i / 12];

            const Point<float> p (x0 + t * (x1 - x0), bottom - v * (bottom - top));
            if (i == 0)
                curve.startNewSubPath (p);
            else if (stepped)
            {
                // Goes across at the old height first and then straight up or down to the new one.
                // A direct line would slope between the levels.
                curve.lineTo (p.x, curve.getCurrentPosition().y);
                curve.lineTo (p);
            }
            else
                curve.lineTo (p);
        }
        g.setColour ((lane % 2 == 0 ? amber : red).withAlpha (lane < 2 ? 1.0f : 0.7f));
        g.strokePath (curve, PathStrokeType (look.stroke (2.0f)));
    }

    g.setColour (palette::text.withAlpha (0.6f));
    // The 164 is the 150 of the names plus the 14 at the right, so 0.37 is measured on the same
    // stretch as the curves and lands at about 590.
    g.fillRect (lanes.getX() + 150.0f + 0.37f * (lanes.getWidth() - 164.0f),
                lanes.getY(),
                look.stroke (2.0f),
                lanes.getHeight());

    // The numbers are semitones from the first C: 12, 16, 19 and 23 are C, E, G and B of the
    // second octave, 31 the G of the third.
    keyboard (g, { 48.0f, 662.0f, 1224.0f, 88.0f }, 4, { 12, 16, 19, 23, 31 }, red, look);
}

// ---- Ferrin: monophonic bass synth -----------------------------------------------------------

void paintFerrin (Graphics& g, const Look& look)
{
    pluginFrame (g,
                 look,
                 "Ferrin",
                 "Bass synth",
                 "Rubber Acid Line",
                 juce::String::fromUTF8 ("Mono   \xc2\xb7   Legato glide 80 ms   \xc2\xb7   Drift 24%   \xc2\xb7   "
                                         "Sequencer 1/16 at 124 BPM   \xc2\xb7   v1.1.0"));

    const Rectangle<float> oscs (48.0f, 100.0f, 420.0f, 318.0f);
    section (g, oscs, "Oscillators", look);
    // The three arrays are read with one index, so entry i of each belongs to the same knob.
    const char* oscNames[] = { "Osc 1", "Osc 2", "Sub", "Drift" };
    const char* oscValues[] = { "Saw", "+7 ct", "-1 oct", "24%" };
    const float oscAmounts[] = { 0.25f, 0.56f, 0.66f, 0.24f };
    for (int i = 0; i < 4; ++i)
        knob (g,
              { 158.0f + static_cast<float> (i % 2) * 200.0f, 186.0f + static_cast<float> (i / 2) * 144.0f },
              26.0f,
              oscAmounts[i],
              amber,
              oscNames[i],
              oscValues[i],
              look);

    const Rectangle<float> filter (484.0f, 100.0f, 372.0f, 318.0f);
    section (g, filter, "Ladder filter", look);
    knob (g, { 616.0f, 240.0f }, 68.0f, 0.58f, red, "Cutoff", "1.2 kHz", look);
    const char* small[] = { "Res", "Drive", "Env" };
    const float smallAmounts[] = { 0.72f, 0.45f, 0.6f };
    // Stacked beside the large knob at 164, 252 and 340, with no value text.
    for (int i = 0; i < 3; ++i)
        knob (
            g, { 800.0f, 164.0f + static_cast<float> (i) * 88.0f }, 22.0f, smallAmounts[i], amber, small[i], "", look);

    const Rectangle<float> env (872.0f, 100.0f, 400.0f, 318.0f);
    section (g, env, "Amp envelope", look);
    const char* adsr[] = { "A", "D", "S", "R" };
    const float adsrValues[] = { 0.08f, 0.42f, 0.7f, 0.28f };
    // Faders are 60 wide at a spacing of 88, so the last one ends at 1234, within the section's
    // edge at 1272.
    for (int i = 0; i < 4; ++i)
        fader (
            g, { 910.0f + static_cast<float> (i) * 88.0f, 144.0f, 60.0f, 258.0f }, adsrValues[i], amber, adsr[i], look);

    // The step sequencer.
    const Rectangle<float> seq (48.0f, 432.0f, 1224.0f, 190.0f);
    section (g, seq, "Sequencer", look);
    // One entry per step in this and the next three arrays. Steps that are off have an empty note
    // and neither accent nor slide; the marks below are drawn without looking at on, so the data
    // has to keep to that.
    const bool on[] = { true, false, true, true, false, true,  true, false,
                        true, false, true, true, true,  false, true, true };
    const bool accent[] = { true, false, false, true,  false, false, true,  false,
                            true, false, false, false, true,  false, false, true };
    const bool slide[] = { false, false, true, false, false, true,  false, false,
                           false, false, true, true,  false, false, true,  false };
    const char* notes[] = { "C1", "", "C1", "D#1", "", "C2", "C1", "", "G1", "", "A#0", "C1", "C1", "", "F1", "G1" };
    // Counted from zero: the sixth step, which is on and plays C2.
    constexpr int playing = 5;
    const float padWidth = 64.0f;
    // Fifteen spacings lie between sixteen pads: (1224 - 60 - 64) / 15 is about 73.3, so the last
    // pad ends at 1242, leaving the same margin of 30 as at the left.
    const float spacing = (seq.getWidth() - 60.0f - padWidth) / 15.0f;

    for (int i = 0; i < 16; ++i)
    {
        const Rectangle<float> pad (seq.getX() + 30.0f + static_cast<float> (i) * spacing, 504.0f, padWidth, 64.0f);
        const bool isPlaying = i == playing;
        Path padShape;
        padShape.addRoundedRectangle (pad, 8.0f);

        // Before the fill, so that the pad's own colour covers the glow inside it.
        if (isPlaying)
            glow (g, padShape, red.withAlpha (0.9f), 20);

        // Playing comes first and hides whether the step is on or accented; among the others an
        // accent shows as a stronger amber.
        g.setColour (isPlaying ? red : on[i] ? amber.withAlpha (accent[i] ? 0.95f : 0.6f) : tone::unlit);
        g.fillPath (padShape);
        g.setColour (Colour (0x33000000));
        g.drawRoundedRectangle (pad.reduced (0.5f), 8.0f, 1.0f);

        // Above the pad, which spans 504 to 568; the accent dot and the slide bar go below it at
        // 580 and 596, so a step can carry both.
        label (g,
               notes[i],
               pad.withY (474.0f).withHeight (24.0f),
               15.0f,
               on[i] ? palette::text2 : palette::text3,
               juce::Justification::centred,
               true);

        if (accent[i])
        {
            g.setColour (red);
            g.fillEllipse (pad.getCentreX() - 4.0f, 580.0f, 8.0f, 8.0f);
        }

        if (slide[i])
        {
            g.setColour (amber);
            // 5 high in the large picture and 11 in the thumbnail, where it still ends at 607,
            // above the section's lower edge at 622.
            g.fillRoundedRectangle (pad.getCentreX() - 14.0f, 596.0f, 28.0f, look.stroke (5.0f), 2.0f);
        }
    }

    // The legend is left out of the thumbnail: scaled to a fifth, letters of 13 would be under 3
    // pixels high.
    if (!look.thumb)
    {
        g.setColour (red);
        g.fillEllipse (1010.0f, 450.0f, 8.0f, 8.0f);
        label (g,
               "ACCENT",
               { 1026.0f, 444.0f, 90.0f, 20.0f },
               13.0f,
               palette::text3,
               juce::Justification::centredLeft,
               true,
               0.15f);
        g.setColour (amber);
        g.fillRoundedRectangle (1130.0f, 452.0f, 24.0f, 5.0f, 2.0f);
        label (g,
               "SLIDE",
               { 1164.0f, 444.0f, 90.0f, 20.0f },
               13.0f,
               palette::text3,
               juce::Justification::centredLeft,
               true,
               0.15f);
    }

    keyboard (g, { 48.0f, 640.0f, 1224.0f, 110.0f }, 3, { 3 }, red, look);
}

// ---- Gavrel: granular sampler ----------------------------------------------------------------

void paintGavrel (Graphics& g, const Look& look)
{
    pluginFrame (g,
                 look,
                 "Gavrel",
                 "Granular sampler",
                 "Frozen Choir Cloud",
                 juce::String::fromUTF8 ("Layer A: choir_sustain.wav   \xc2\xb7   96 grains   \xc2\xb7   Freeze on   "
                                         "\xc2\xb7   v2.0.1"));

    const Rectangle<float> display (48.0f, 100.0f, 1224.0f, 362.0f);
    screen (g, display, look, 16, 0);
    // One generator serves the sample's bars and then the cloud, so changing the number of bars
    // also moves every grain.
    juce::Random random (21);
    // Ten below the display's centre; the bars and the grains are both placed around this line.
    const float mid = display.getCentreY() + 10.0f;
    const float position = display.getX() + display.getWidth() * 0.5f;

    {
        Graphics::ScopedSaveState keep (g);
        g.reduceClipRegion (display.toNearestInt());

        // The sample: a sung phrase.
        for (float x = display.getX() + 20.0f; x < display.getRight() - 20.0f; x += 4.0f)
        {
            const float t = (x - display.getX()) / display.getWidth();
            // Three bell curves, centred at 22, 50 and 80 percent of the width, make the swells.
            // The 0.05 keeps a thin trace between them, where the curves fall close to zero.
            const float env = 0.85f * std::exp (-std::pow ((t - 0.22f) / 0.1f, 2.0f)) +
                              0.7f * std::exp (-std::pow ((t - 0.5f) / 0.16f, 2.0f)) +
                              0.5f * std::exp (-std::pow ((t - 0.8f) / 0.09f, 2.0f)) + 0.05f;
            // Half the bar's height. The random factor lies between 0.55 and 1, so neighbours
            // differ while the outline still shows.
            const float h = display.getHeight() * 0.42f * env * (0.55f + 0.45f * random.nextFloat());
            g.setColour (palette::text3.withAlpha (0.75f));
            g.fillRect (x, mid - h, look.stroke (2.2f), 2 * h);
        }

        // The window the grains are taken from.
        const float halfWindow = 110.0f;
        // A faint fill over the sample with a stronger line at each edge, so the bars stay visible
        // through the window.
        g.setColour (amber.withAlpha (0.1f));
        g.fillRect (position - halfWindow, display.getY(), halfWindow * 2, display.getHeight());
        g.setColour (amber.withAlpha (0.5f));
        g.fillRect (position - halfWindow, display.getY(), look.stroke (1.0f), display.getHeight());
        g.fillRect (position + halfWindow, display.getY(), look.stroke (1.0f), display.getHeight());
        g.setColour (amber);
        // Starts one pixel to the left, which centres the line on the position at its plain width
        // of 2.
        g.fillRect (position - 1.0f, display.getY(), look.stroke (2.0f), display.getHeight());
        Path marker;
        marker.addTriangle (
            position - 10.0f, display.getY(), position + 10.0f, display.getY(), position, display.getY() + 14.0f);
        g.fillPath (marker);

        // The cloud.
        for (int i = 0; i < 240; ++i)
        {
            // The draws are bounded at 1.725, so a grain's centre lies at most about 164 from the
            // position; some fall outside the window of 110 at either side.
            const float x = position + gaussian (random) * 95.0f;
            const float y = mid + gaussian (random) * 92.0f;
            // Multiplying two draws favours small grains: radii run from 5 to 35 but average 12.5.
            // The largest can reach past the display, where the clip cuts them.
            const float size = 5.0f + random.nextFloat() * random.nextFloat() * 30.0f;
            // With these two draws a grain has used ten. One more or one fewer would change all
            // the grains after it.
            const auto colour =
                (random.nextFloat() < 0.55f ? red : amber).withAlpha (0.25f + 0.6f * random.nextFloat());
            // A radial gradient from the grain's centre that reaches zero alpha at its radius, so
            // the circle has no hard rim. The outer colour is the same one made transparent, which
            // keeps the hue while it fades.
            g.setGradientFill (juce::ColourGradient (colour, x, y, colour.withAlpha (0.0f), x + size, y, true));
            g.fillEllipse (x - size, y - size, size * 2, size * 2);
            g.setColour (colour.brighter (0.4f));
            g.fillEllipse (x - 1.5f, y - 1.5f, 3.0f, 3.0f);
        }

        label (g,
               "CHOIR_SUSTAIN.WAV",
               { display.getX() + 22.0f, display.getY() + 16.0f, 400.0f, 20.0f },
               14.0f,
               palette::text2,
               juce::Justification::centredLeft,
               true,
               0.15f);
    }
    pill (g, { display.getRight() - 150.0f, display.getY() + 14.0f, 130.0f, 36.0f }, "FREEZE", true, red, look);

    // Spray and density pad.
    const Rectangle<float> pad (48.0f, 484.0f, 420.0f, 266.0f);
    screen (g, pad, look, 6, 4);
    // The current setting, at 64 percent across and 36 percent down the pad.
    const Point<float> dot (pad.getX() + pad.getWidth() * 0.64f, pad.getY() + pad.getHeight() * 0.36f);
    // The trail, from the farthest dot to the nearest. The offset grows evenly to the left and
    // with the square downwards: dot 8 is 128 left, 102.4 down and at alpha 0.1, dot 1 is 16 left,
    // 1.6 down and at 0.45.
    for (int i = 8; i >= 1; --i)
    {
        const float f = static_cast<float> (i);
        const Point<float> p (dot.x - f * 16.0f, dot.y + f * f * 1.6f);
        g.setColour (amber.withAlpha (0.5f - f * 0.05f));
        g.fillEllipse (p.x - 5.0f, p.y - 5.0f, 10.0f, 10.0f);
    }
    Path dotShape;
    dotShape.addEllipse (dot.x - 14.0f, dot.y - 14.0f, 28.0f, 28.0f);
    // Glow, red disc and light core are laid over one another in this order and also cover the end
    // of the trail.
    glow (g, dotShape, red, 22);
    g.setColour (red);
    g.fillPath (dotShape);
    g.setColour (palette::text);
    g.fillEllipse (dot.x - 5.0f, dot.y - 5.0f, 10.0f, 10.0f);
    label (g,
           "SPRAY",
           { pad.getX() + 14.0f, pad.getBottom() - 30.0f, 120.0f, 22.0f },
           13.0f,
           palette::text3,
           juce::Justification::centredLeft,
           true,
           0.2f);
    label (g,
           "DENSITY",
           { pad.getX() + 14.0f, pad.getY() + 10.0f, 120.0f, 22.0f },
           13.0f,
           palette::text3,
           juce::Justification::centredLeft,
           true,
           0.2f);

    struct Control
    {
        const char* name;
        const char* value;
        float amount;
    };
    // Five entries, matched by the loop's bound; amounts run from 0 to 1 as knob expects, whatever
    // the text says.
    const Control controls[] = {
        { "Position", "51%", 0.51f }, { "Size", "180 ms", 0.44f }, { "Pitch", "+12 st", 0.75f },
        { "Shimmer", "40%", 0.4f },   { "Width", "120%", 0.8f },
    };
    // Centres run from 566 to 1206 in steps of 160, so with a radius of 42 the last knob ends at
    // 1248.
    for (int i = 0; i < 5; ++i)
        knob (g,
              { 566.0f + static_cast<float> (i) * 160.0f, 566.0f },
              42.0f,
              controls[i].amount,
              i == 0 ? red : amber,
              controls[i].name,
              controls[i].value,
              look);

    const char* switches[] = { "LAYER A", "LAYER B", "REVERSE", "KEY SCAN" };
    // The first and last switch are lit, the first in red. At a spacing of 196 the row ends at
    // 1260, under the knobs and right of the pad.
    for (int i = 0; i < 4; ++i)
        pill (g,
              { 492.0f + static_cast<float> (i) * 196.0f, 700.0f, 180.0f, 42.0f },
              switches[i],
              i == 0 || i == 3,
              i == 0 ? red : amber,
              look);
}
} // namespace art
