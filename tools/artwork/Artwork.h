#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <initializer_list>
#include <vector>

// The product pictures: every plugin panel (and the app's window) is drawn on a 1320 x 800 canvas.
// The large picture shows it on a backdrop at 1600 x 900; the thumbnail is the panel alone at a
// fifth of its size, 264 x 160.
namespace art
{
constexpr float panelWidth = 1320.0f;
constexpr float panelHeight = 800.0f;
constexpr float headerHeight = 76.0f;
constexpr float footerTop = 764.0f;

// Tones of the panels beyond the hub's palette.
namespace tone
{
inline const juce::Colour panelTop{ 0xff29292b };
inline const juce::Colour panelBottom{ 0xff1e1e20 };
inline const juce::Colour knobTop{ 0xff3c3c40 };
inline const juce::Colour knobBottom{ 0xff1b1b1d };
inline const juce::Colour knobEdge{ 0xff4a4a4f };
inline const juce::Colour track{ 0xff323235 };
inline const juce::Colour ivory{ 0xffe6e1d9 };
inline const juce::Colour ivoryShade{ 0xffbdb7ae };
inline const juce::Colour ebony{ 0xff131314 };
inline const juce::Colour unlit{ 0xff2c2c2f };
} // namespace tone

// How a picture is being drawn: the thumbnail gets heavier lines so they survive the scaling.
struct Look
{
    bool thumb = false;

    float stroke (float width) const { return thumb ? width * 2.2f : width; }
};

// Text on one line, fitted into its box. Tracking spreads the letters (a fraction of the height).
void label (juce::Graphics& g,
            const juce::String& text,
            juce::Rectangle<float> box,
            float size,
            juce::Colour colour,
            juce::Justification justification = juce::Justification::centred,
            bool bold = false,
            float tracking = 0.0f);

// A dark backdrop with a faint glow of the product's accent behind the panel.
void backdrop (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour glow);

// The plugin window: body, header with the product name, its kind and preset, and a footer line.
void pluginFrame (juce::Graphics& g,
                  const Look& look,
                  const juce::String& name,
                  const juce::String& kind,
                  const juce::String& preset,
                  const juce::String& footer);

// A titled group box, its title in small capitals at the top left.
void section (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title, const Look& look);

// A rotary knob. value is 0 to 1; bipolar knobs fill their arc from the top.
void knob (juce::Graphics& g,
           juce::Point<float> centre,
           float radius,
           float value,
           juce::Colour accent,
           const juce::String& name,
           const juce::String& valueText,
           const Look& look,
           bool bipolar = false);

// A recessed display.
void screen (juce::Graphics& g, juce::Rectangle<float> area, const Look& look, int columns = 0, int rows = 0);

// A small switch with its word; lit switches glow in the accent.
void pill (juce::Graphics& g,
           juce::Rectangle<float> area,
           const juce::String& text,
           bool on,
           juce::Colour accent,
           const Look& look);

// A segmented level meter, vertical unless the area is wider than tall.
void ledMeter (juce::Graphics& g, juce::Rectangle<float> area, float level, int segments, const Look& look);

// A vertical fader with its name underneath.
void fader (juce::Graphics& g,
            juce::Rectangle<float> area,
            float value,
            juce::Colour accent,
            const juce::String& name,
            const Look& look);

// A keyboard of whole octaves from C; pressed holds semitones counted from the first C.
void keyboard (juce::Graphics& g,
               juce::Rectangle<float> area,
               int octaves,
               std::initializer_list<int> pressed,
               juce::Colour accent,
               const Look& look);

// A screw head, for the panels that look like hardware.
void screw (juce::Graphics& g, juce::Point<float> centre, float radius, float angle);

// Fills the path with a soft glow of the colour around it.
void glow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius);

// The point at an angle (0 at twelve o'clock, clockwise) on a circle.
inline juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

// Roughly normal, from three uniform draws.
inline float gaussian (juce::Random& random)
{
    return (random.nextFloat() + random.nextFloat() + random.nextFloat() - 1.5f) * 1.15f;
}

// The panels, each drawn at the origin on 1320 x 800.
void paintKorvel (juce::Graphics& g, const Look& look);
void paintHalvern (juce::Graphics& g, const Look& look);
void paintPellin (juce::Graphics& g, const Look& look);
void paintDarrow (juce::Graphics& g, const Look& look);
void paintTressel (juce::Graphics& g, const Look& look);
void paintMovane (juce::Graphics& g, const Look& look);
void paintFerrin (juce::Graphics& g, const Look& look);
void paintGavrel (juce::Graphics& g, const Look& look);
void paintLedra (juce::Graphics& g, const Look& look);

// One product picture: paint draws its 1320 x 800 panel at the origin.
struct Product
{
    const char* file; // "korvel": korvel.jpg and korvel_big.jpg
    void (*paint) (juce::Graphics&, const Look&);
    juce::Colour glow;
};

const std::vector<Product>& products();

// The hub's icon at size x size pixels (a power of two, 16 to 1024), and the .icns that holds
// it at every size from 16 to 1024 pixels.
juce::Image hubIcon (int size);
juce::MemoryBlock icnsFile();
} // namespace art
