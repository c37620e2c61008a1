/*
 * Computes the main view's rectangles and scroll offsets from sizes alone, in the component's
 * pixels. Rows slide between a fixed header and footer as the offset grows. rowRange and
 * scrollThumb take the offset as it comes, so it should go through clampScroll first.
 */
#include "ui/ListLayout.h"

#include <algorithm>

namespace hubui::listlayout
{
juce::Rectangle<int> viewport (int width, int height)
{
    return { sidebarWidth, listTop, width - sidebarWidth, height - listTop - footerHeight };
}

Toolbar toolbar (int width, int updateLabelWidth, int checkLabelWidth)
{
    const int u = std::max (updateLabelWidth, 84);
    const int m = checkLabelWidth;
    // For width 1000 and label widths 84 and 100, the update button spans 872 to 982, the check
    // button 736 to 862 and the search box 506 to 726.
    return { { width - u - 44, 12, u + 26, 28 },
             { width - u - m - 80, 12, m + 26, 28 },
             { width - u - m - 310, 12, 220, 28 } };
}

Headings headings (int width)
{
    return { { 370, headerHeight, 200, 40 },
             { width - 596, headerHeight, 120, 40 },
             { width - 458, headerHeight, 170, 40 } };
}

float clampScroll (float scroll, int contentHeight, int viewHeight)
{
    // The floor of 0 keeps the limits in order when the rows are shorter than the viewport.
    const auto most = static_cast<float> (std::max (0, contentHeight - viewHeight));
    return juce::jlimit (0.0f, most, scroll);
}

int rowTop (int position, float scroll)
{
    // The cast drops the fraction, so rows sit on whole pixels: at scroll 100.7, position 1 is at
    // 92 - 100 + 96 = 88.
    return listTop - static_cast<int> (scroll) + rowHeight * position;
}

RowRange rowRange (int rowCount, float scroll, int height)
{
    // The -3 below follows from listTop and rowHeight: a row at -4 ends at 92, just above the
    // viewport, while one at -3 still shows a pixel.
    RowRange range;

    // Rows wholly above the viewport are passed over; the first one that starts at or below the
    // footer ends the visit.
    while (range.first < rowCount && rowTop (range.first, scroll) < -3)
        ++range.first;

    range.end = range.first;

    while (range.end < rowCount && rowTop (range.end, scroll) < height - footerHeight)
        ++range.end;

    range.closingY = rowTop (range.end, scroll);
    return range;
}

std::optional<juce::Rectangle<float>> scrollThumb (int width, int viewHeight, int contentHeight, float scroll)
{
    // Returning here also keeps content - v above zero for the division below.
    if (viewHeight >= contentHeight)
        return std::nullopt;

    const auto v = static_cast<float> (viewHeight);
    const auto content = static_cast<float> (contentHeight);
    const auto length = std::max (v * v / content, 30.0f);
    // The thumb keeps 3 pixels clear at both ends. With a viewport of 480, content of 960 and
    // scroll 480, length is 240 and the thumb runs from 335 to 569, the viewport ending at 572.
    const auto y = 95.0f + (v - length) * scroll / (content - v);
    return juce::Rectangle<float> (static_cast<float> (width - 9), y, 5.0f, length - 6.0f);
}
} // namespace hubui::listlayout
