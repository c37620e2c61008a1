/*
 * Draws one list row from back to front and records where its buttons ended up. Words, colours and
 * the button list come from the row state functions, rectangles from the row layout, so this code
 * decides only how they are put on screen. Hits are appended and never cleared here, so emptying
 * the list between frames is up to the caller.
 */
#include "ui/RowPainter.h"

#include "ui/RowLayout.h"
#include "ui/RowState.h"
#include "ui/RowThumbnail.h"
#include "ui/Style.h"
#include "ui/TextLine.h"

#include <algorithm>

namespace
{
void paintPicture (juce::Graphics& g, const HubItem& item, juce::Rectangle<int> box)
{
    const auto area = box.toFloat();
    const auto& thumbnail = item.thumbnail;
    {
        // The rounded clip must end with this scope: the border drawn afterwards is centred on the
        // same outline, and the clip would cut off its outer half.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path rounded;
        rounded.addRoundedRectangle (area, 5.0f);
        g.reduceClipRegion (rounded);

        if (thumbnail.isValid() && thumbnail.getWidth() >= 1 && thumbnail.getHeight() >= 1)
        {
            // Cover the box: centred across, aligned to the top, the clip crops the overflow.
            g.setOpacity (1.0f);

            // A false return means nothing was drawn, so the thumbnail is scaled here instead.
            if (!hubui::drawRowThumbnail (g, item.rowThumbnail, thumbnail, box))
                g.drawImageTransformed (thumbnail, hubui::coverTransform (thumbnail, area));
        }
        else
        {
            g.setColour (palette::inset);
            g.fillRect (box);

            constexpr int heights[] = { 40, 10, 20, 10, 40, 10, 22, 12, 40 };
            const int base = box.getY() + 66;

            // With no picture, nine bars stand on a common baseline 66 pixels down the box. Bars
            // 0, 4 and 8 are the red ones, each 40 high.
            for (int j = 0; j < 9; ++j)
            {
                g.setColour (j % 4 == 0 ? palette::red : juce::Colour (0xff555555));
                const int h = heights[j];
                g.fillRect (250 + 9 * j, base - h, 6, h);
            }
        }
    }

    g.setColour (palette::insetEdge);
    g.drawRoundedRectangle (area, 5.0f, 1.0f);
}

} // namespace

void hubui::paintRow (juce::Graphics& g, const RowScene& row, std::vector<RowHit>& hits)
{
    const auto& item = row.item;
    const auto b = rowlayout::boxes (row.width, row.top);
    const bool hovered = row.hoverRow == row.index;
    const bool selected = row.keyRow == row.index;

    if (hovered || selected)
    {
        g.setColour (juce::Colour (0xff222224));
        g.fillRect (b.row);
    }

    if (row.width > 200)
    {
        g.setColour (palette::line);
        g.fillRect (b.rule);
    }

    paintPicture (g, item, b.picture);

    hubui::textLine (g, item.title, b.title, ui (15.0f, true), palette::text);
    hubui::textLine (g, item.subtitle, b.subtitle, ui (12.5f, false), palette::text2);
    hubui::textLine (g, kindCaption (item), b.kind, ui (11.5f, false), palette::text3);
    // A second version line pushes the ready line down by one.
    const auto versions = versionLines (item);
    // One version line gives 0 and two give 18.
    const int below = (versions.size() - 1) * rowlayout::versionLineStep;

    for (int i = 0; i < versions.size(); ++i)
        hubui::textLine (g,
                         versions[i],
                         b.version.translated (0, i * rowlayout::versionLineStep),
                         mono (12.5f),
                         palette::versionText);

    const auto ready = readyText (item);

    if (ready.isNotEmpty())
        hubui::textLine (g, ready, b.ready.translated (0, below), mono (11.5f), palette::red);

    const auto state = rowStatus (item, row.manifestOk);
    hubui::textLine (g, state.status, b.status, ui (12.5f, false), state.colour);
    hubui::textLine (g, state.detail, b.detail, ui (11.5f, false), palette::text3);

    if (state.showsProgress)
    {
        g.setColour (palette::insetEdge);
        g.fillRoundedRectangle (b.progress, 1.5f);
        g.setColour (palette::amber);
        // Progress 40 fills 60 of the bar's 150 pixels; the lower bound keeps a negative value
        // from producing a negative width.
        const auto fill = std::max (static_cast<float> (item.progress) * b.progress.getWidth() / 100.0f, 0.0f);
        g.fillRoundedRectangle (b.progress.withWidth (fill), 1.5f);
    }

    // The notes file is the one disk test painting makes, and only for a row that offers an install.
    const bool notes = offersInstall (item) && row.hasNotes != nullptr && row.hasNotes (item);
    const auto buttons = rowButtons (item, notes);
    const auto rects = rowlayout::buttonRects (row.width, row.top, buttons);

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto& button = buttons[i];
        // Both the row and the action must match, because the same action numbers recur in other
        // rows.
        drawButton (
            g, rects[i], button.label, button.primary, hovered && row.hoverButton == button.action, button.flat);
        // The rectangle just drawn is the one stored, so the clickable area cannot drift from the
        // visible button.
        hits.push_back ({ rects[i], row.index, button.action });
    }

    // Drawn last so that nothing else in the row covers the outline.
    if (selected)
    {
        g.setColour (hubui::focusRing);
        g.drawRect (b.row.withTrimmedTop (1), 1); // below the row's top rule, above the next one's
    }
}
