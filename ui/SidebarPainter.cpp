/*
 * Paints the 200-pixel column at the left and appends each clickable area with a number: 0 to 3
 * for the tabs, 11 for the folder and 30 for the hub line. The scene's hoverSide and focusSide use
 * the same numbers, so a new entry needs one that is not taken. Entries sit at fixed heights from
 * the top; only the mark at the foot follows the window's height. Hits are appended without
 * clearing the list.
 */
#include "ui/SidebarPainter.h"

#include "ui/Style.h"
#include "ui/TextLine.h"

namespace
{
const juce::Colour hoverFill{ 0xff262628 };
const juce::Colour selectedFill{ 0xff2c2c2e };
const juce::Colour entryText{ 0xffa8a39b };
const juce::Colour quiet{ 0xff7a766f };

// The keyboard's focus on an entry: a rounded outline just inside its area, clear of the
// entries above and below.
void focusOutline (juce::Graphics& g, juce::Rectangle<int> area)
{
    // The stroke is centred on its path, so moving in by half its width keeps the whole line
    // within the area.
    g.setColour (hubui::focusRing);
    g.drawRoundedRectangle (area.toFloat().reduced (0.5f), 6.0f, 1.0f);
}

void heading (juce::Graphics& g, const juce::String& words, int y)
{
    hubui::textLine (g, words, juce::Rectangle<int> (20, y, 160, 16), ui (11.0f, true), palette::text3);
}

void entryBackground (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRoundedRectangle (area.toFloat(), 6.0f);
}

void paintTabs (juce::Graphics& g,
                const hubui::SidebarScene& scene,
                std::vector<std::pair<juce::Rectangle<int>, int>>& sideHits)
{
    static const char* const labels[] = { "All", "Plugins", "Scripts", "Updates" };

    for (int k = 0; k < 4; ++k)
    {
        // Tabs start at 90, 120, 150 and 180 and are 28 high, which leaves 2 pixels between
        // neighbours.
        const int y = 90 + 30 * k;
        const juce::Rectangle<int> area (10, y, 180, 28);
        const juce::Rectangle<int> box (20, y, 160, 28);
        const bool selected = k == scene.selectedTab;

        // Selection wins over hover, so a selected tab does not change under the mouse.
        if (selected)
            entryBackground (g, area, selectedFill);
        else if (k == scene.hoverSide)
            entryBackground (g, area, hoverFill);

        hubui::textLine (g, labels[k], box, ui (13.0f, selected), selected ? palette::text : entryText);

        const int count = scene.counts[k];
        // The count shares the label's box, set against its right edge. Only the Updates tab, k =
        // 3, turns red, and only above zero.
        hubui::textLine (g,
                         juce::String (count),
                         box,
                         ui (13.0f, false),
                         k == 3 && count > 0 ? palette::red : quiet,
                         juce::Justification::centredRight);

        if (k == scene.focusSide)
            focusOutline (g, area);

        sideHits.emplace_back (area, k);
    }
}

void paintHubSection (juce::Graphics& g,
                      const hubui::SidebarScene& scene,
                      std::vector<std::pair<juce::Rectangle<int>, int>>& sideHits)
{
    using Kind = hubui::HubLine::Kind;
    const auto& line = scene.hubLine;
    const juce::Rectangle<int> area (10, 326, 180, 28);

    heading (g, "ORVO HUB", 302);

    switch (line.kind)
    {
        case Kind::updating:
            // This box is 20 high instead of 28, ending at 346, to leave room for the bar at 348.
            hubui::textLine (g, line.text, { 20, 326, 160, 20 }, ui (13.0f, true), line.colour);
            g.setColour (palette::line);
            g.fillRoundedRectangle (20.0f, 348.0f, 160.0f, 3.0f, 1.5f);
            g.setColour (palette::amber);
            // barWidth is already in pixels on the 160-pixel track, so 80 is half full.
            g.fillRoundedRectangle (20.0f, 348.0f, line.barWidth, 3.0f, 1.5f);
            break;

        case Kind::ready:
            if (scene.hoverSide == 30)
                entryBackground (g, area, hoverFill);

            g.setColour (line.colour);
            // The dot's centre is at 337 + 3 = 340, the middle of the 28-pixel line that starts at
            // 326.
            g.fillEllipse (20.0f, 337.0f, 6.0f, 6.0f);
            hubui::textLine (g, line.text, { 34, 326, 156, 28 }, ui (13.0f, true), line.colour);
            break;

        case Kind::failed:
        case Kind::upToDate:
            hubui::textLine (g, line.text, { 20, 326, 160, 28 }, ui (12.5f, false), line.colour);
            break;
    }

    // The clickable flag, not the kind, decides whether the line can take focus and report a hit.
    if (line.clickable)
    {
        if (scene.focusSide == 30)
            focusOutline (g, area);

        sideHits.emplace_back (area, 30);
    }
}

void paintMakersMark (juce::Graphics& g, int height)
{
    // The mark hangs from the bottom edge: a height of 600 puts b at 538.
    const auto b = static_cast<float> (height - 62);

    juce::Path wedge;
    wedge.startNewSubPath (29.0f, b + 20.0f);
    wedge.lineTo (21.0f, b + 4.0f);
    // The control point is not on the curve; the top edge peaks at b + 1.5.
    wedge.quadraticTo (29.0f, b - 1.0f, 37.0f, b + 4.0f);
    wedge.closeSubPath();
    g.setColour (palette::amber);
    g.fillPath (wedge);

    g.setColour (palette::red);
    g.fillEllipse (25.0f, b + 6.0f, 4.0f, 4.0f);
    g.fillEllipse (30.0f, b + 8.0f, 3.5f, 3.5f);

    hubui::textLine (g, "Velquor", juce::Rectangle<int> (46, height - 62, 150, 20), ui (11.5f, false), quiet);
}
} // namespace

void hubui::paintSidebar (juce::Graphics& g,
                          const SidebarScene& scene,
                          std::vector<std::pair<juce::Rectangle<int>, int>>& sideHits)
{
    const int h = scene.height;
    g.setColour (palette::side);
    g.fillRect (0, 52, 200, h - 80);

    // The column runs from 52 to 28 above the bottom, so a height of 600 gives 520 pixels. At 80
    // or less no length is left for the line.
    if (h > 80)
    {
        g.setColour (palette::line);
        g.fillRect (199, 52, 1, h - 80);
    }

    heading (g, "LIBRARY", 68);
    paintTabs (g, scene, sideHits);

    heading (g, "LOCATION", 230);
    const juce::Rectangle<int> folder (10, 252, 180, 28);

    if (scene.hoverSide == 11)
        entryBackground (g, folder, hoverFill);

    hubui::textLine (g, "Audio Units", juce::Rectangle<int> (20, 252, 160, 28), ui (13.0f, false), entryText);
    if (scene.focusSide == 11)
        focusOutline (g, folder);

    // Added on every call, unlike the hub line's area.
    sideHits.emplace_back (folder, 11);

    paintHubSection (g, scene, sideHits);
    paintMakersMark (g, h);
}
