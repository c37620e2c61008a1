#include "ui/Style.h"

#include "platform/Platform.h"
#include "ui/Fonts.h"

#include <algorithm>

juce::Font ui (float size, bool bold)
{
    return hubui::makeFont (size, bold);
}

juce::Font hubui::ui (float size, bool bold)
{
    return ::ui (size, bold);
}

juce::Font mono (float size)
{
    return hubui::makeFont (platform::monospacedTypefaceName(), size);
}

std::vector<juce::Font> hubui::facesDrawn()
{
    return { ui (12.0f, false), ui (12.0f, true), mono (12.0f) };
}

void drawButton (
    juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& label, bool primary, bool hovered, bool flat)
{
    const auto r = bounds.toFloat();
    constexpr float radius = 6.0f;

    if (!flat)
    {
        const auto base = primary ? palette::red : palette::btnBg;
        g.setColour (hovered ? base.brighter (primary ? 0.1f : 0.12f) : base);
        g.fillRoundedRectangle (r, radius);

        // Inset by half a pixel so the one-pixel border falls inside the button.
        g.setColour (primary ? juce::Colour (0xffb8361f) : palette::btnEdge);
        g.drawRoundedRectangle (r.getX() + 0.5f,
                                r.getY() + 0.5f,
                                std::max (r.getWidth() - 1.0f, 0.0f),
                                std::max (r.getHeight() - 1.0f, 0.0f),
                                radius,
                                1.0f);
    }
    else if (hovered)
    {
        g.setColour (palette::btnBg);
        g.fillRoundedRectangle (r, radius);
    }

    // The ellipsis only shortens the label's width; a button lower than the font would
    // otherwise let the glyphs run over whatever is above and below it.
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (bounds);
    g.setColour (primary ? juce::Colours::white : juce::Colour (0xffe8e4dd));
    g.setFont (ui (12.5f, false));
    g.drawText (label, r, juce::Justification::centred, true);
}
