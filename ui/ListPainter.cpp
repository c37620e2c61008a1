/*
 * Paints one pass of the main view and returns a ListFrame describing what was painted: button
 * rectangles, hit regions, counts and the scroll offset in force. paintList gathers the sidebar's
 * data from the items, then calls the painters in turn, each drawing from the same ListScene.
 * paintRows has to run before paintScrollBar, because it stores the content height and clamped
 * offset that the thumb is computed from.
 */
#include "ui/ListPainter.h"

#include "ui/ListLayout.h"
#include "ui/ListTexts.h"
#include "ui/RowPainter.h"
#include "ui/SidebarPainter.h"
#include "ui/Style.h"
#include "ui/TextLine.h"

namespace
{
namespace layout = hubui::listlayout;

const juce::Colour quiet{ 0xff7a766f };

int measured (const juce::Font& font, const juce::String& words)
{
    return static_cast<int> (hubui::textWidth (font, words));
}

void paintHeader (juce::Graphics& g, const hubui::ListScene& scene, int updates, hubui::ListFrame& frame)
{
    const int w = scene.width;
    g.setColour (palette::bar);
    g.fillRect (0, 0, w, layout::headerHeight);
    g.setColour (palette::line);
    g.fillRect (0, 51, w, 1);

    const auto nameFont = ui (19.0f, true);
    hubui::textLine (g, "Orvo", { 20, 0, 60, 52 }, nameFont, palette::text);
    // The 28 is the 20 pixel left margin plus a gap of 8 after the first word.
    hubui::textLine (g, "Hub", { measured (nameFont, "Orvo") + 28, 1, 60, 52 }, ui (15.0f, false), palette::text2);

    const auto buttonFont = ui (12.5f, false);
    const auto updateLabel = hubui::listtexts::updateAllLabel (updates);
    const juce::String checkLabel ("Check for updates");
    const auto bar = layout::toolbar (w, measured (buttonFont, updateLabel), measured (buttonFont, checkLabel));

    // Records the very rectangles the buttons are drawn in, so a later hit test cannot disagree
    // with the picture. The search box is not painted here; only its place is handed back.
    frame.updateAllRect = bar.updateAll;
    frame.checkRect = bar.check;
    frame.searchBounds = bar.search;

    // 100 and 101 are the button numbers hoverAt reports, and focusButton uses the same two.
    drawButton (g, bar.check, checkLabel, false, scene.hoverButton == 100, false);
    drawButton (g, bar.updateAll, updateLabel, updates > 0, scene.hoverButton == 101, false);

    if (scene.focusButton == 100 || scene.focusButton == 101)
    {
        const auto focused = scene.focusButton == 100 ? bar.check : bar.updateAll;
        g.setColour (hubui::focusRing);
        g.drawRect (focused.expanded (2), 1);
    }
}

void paintHeadings (juce::Graphics& g, int width)
{
    const auto h = layout::headings (width);
    const auto font = ui (11.0f, true);
    hubui::textLine (g, "NAME", h.name, font, palette::text3);
    hubui::textLine (g, "VERSION", h.version, font, palette::text3);
    hubui::textLine (g, "STATUS", h.status, font, palette::text3);
}

void paintRows (juce::Graphics& g, const hubui::ListScene& scene, hubui::ListFrame& frame)
{
    const int w = scene.width;
    const auto view = layout::viewport (w, scene.height);
    const int rowCount = static_cast<int> (scene.rows.size());

    frame.contentHeight = rowCount * layout::rowHeight;
    // The scene's offset may be too large, for instance after the list got shorter: ten rows are
    // 960 high, so a viewport of 480 allows at most 480. The scene stays as it is; the corrected
    // offset goes back in the frame.
    frame.scroll = layout::clampScroll (scene.scroll, frame.contentHeight, view.getHeight());

    // Rows partly scrolled out are drawn whole, and this clip keeps them off the headings and the
    // footer. It lasts until the function returns, so it also covers the closing rule and the
    // empty-list text.
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (view);

    const auto range = layout::rowRange (rowCount, frame.scroll, scene.height);

    for (int i = range.first; i < range.end; ++i)
    {
        const auto* item = scene.rows[static_cast<size_t> (i)];
        // Recovers the catalogue position from the pointer, so each entry of scene.rows must point
        // into the storage of scene.items; a pointer to a copy would make the subtraction
        // undefined. If only items 2 and 5 are listed, the second row has i = 1 but index 5.
        const hubui::RowScene row{ *item,
                                   static_cast<int> (item - scene.items->data()),
                                   layout::rowTop (i, frame.scroll),
                                   w,
                                   scene.hoverRow,
                                   scene.hoverButton,
                                   scene.keyRow,
                                   scene.manifestOk,
                                   scene.hasNotes };
        hubui::paintRow (g, row, frame.hits);
    }

    if (w > layout::sidebarWidth)
    {
        // When more rows follow below the footer, closingY is at or past the footer's top and the
        // clip hides this rule.
        g.setColour (palette::line);
        g.fillRect (layout::sidebarWidth, range.closingY, w - layout::sidebarWidth, 1);
    }

    if (rowCount == 0)
        hubui::textLine (g,
                         hubui::listtexts::emptyList (scene.selectedTab),
                         { layout::sidebarWidth, range.closingY + 30, w - layout::sidebarWidth, 20 },
                         ui (13.0f, false),
                         palette::text3,
                         juce::Justification::centred);
}

void paintScrollBar (juce::Graphics& g, const hubui::ListScene& scene, const hubui::ListFrame& frame)
{
    const auto view = layout::viewport (scene.width, scene.height);

    // Takes the offset from the frame, not the scene, so the thumb matches the rows just drawn.
    if (const auto thumb = layout::scrollThumb (scene.width, view.getHeight(), frame.contentHeight, frame.scroll))
    {
        g.setColour (palette::thumb);
        g.fillRoundedRectangle (*thumb, 2.5f);
    }
}

void paintFooter (juce::Graphics& g, const hubui::ListScene& scene)
{
    const int w = scene.width;
    const int h = scene.height;
    g.setColour (palette::side);
    g.fillRect (0, h - layout::footerHeight, w, layout::footerHeight);
    g.setColour (palette::line);
    g.fillRect (0, h - layout::footerHeight, w, 1);

    const auto words = hubui::listtexts::footer (static_cast<int> (scene.items->size()), scene.statusMessage);
    hubui::textLine (g, words, { 14, h - 28, w - 28, 28 }, ui (11.5f, false), quiet);
}
} // namespace

hubui::ListFrame hubui::paintList (juce::Graphics& g, const ListScene& scene)
{
    // items is needed even when no row is listed, for the counts and the footer; rows may be
    // empty.
    jassert (scene.items != nullptr);
    const auto& items = *scene.items;
    // Starts empty on each pass, so regions from an earlier pass cannot linger in the hits.
    ListFrame frame;

    // The header, sidebar and footer cover the rest with fills of their own; filling the whole
    // window first would paint most of it twice.
    g.setColour (palette::bg);
    // The 80 is the header's 52 plus the footer's 28: at height 600 the fill is 520 high and stops
    // at 572, where the footer begins.
    g.fillRect (layout::sidebarWidth, layout::headerHeight, scene.width - layout::sidebarWidth, scene.height - 80);

    SidebarScene side;
    side.height = scene.height;
    side.selectedTab = scene.selectedTab;
    side.hoverSide = scene.hoverSide;
    side.counts[0] = static_cast<int> (items.size());

    for (const auto& item : items)
    {
        // An item of another kind, such as an app, counts only in the total, so counts 1 and 2
        // need not add up to count 0.
        side.counts[1] += item.kind == "plugin" ? 1 : 0;
        side.counts[2] += item.kind == "script" ? 1 : 0;
    }

    // This one number feeds both the sidebar and the header's update button, which keeps the two
    // in step.
    side.counts[3] = offeredCount (items);

    side.hubLine = hubLine (scene.hub, scene.runningVersion);

    side.focusSide = scene.focusSide;

    for (int k = 0; k < 4; ++k)
        frame.counts[k] = side.counts[k];

    paintHeader (g, scene, side.counts[3], frame);
    paintSidebar (g, side, frame.sideHits);
    paintHeadings (g, scene.width);
    paintRows (g, scene, frame);
    paintScrollBar (g, scene, frame);
    paintFooter (g, scene);
    return frame;
}
