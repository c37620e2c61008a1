#include "ui/ListHover.h"

#include "ui/ListLayout.h"

namespace hubui
{
Hover hoverAt (const MouseFrame& frame, juce::Point<int> p)
{
    using namespace listlayout;
    Hover hover;

    if (frame.checkRect.contains (p))
        hover.button = 100;

    if (frame.updateAllRect.contains (p))
        hover.button = 101;

    // Row buttons scrolled under the headings or the footer are still recorded; only the part
    // inside the list band counts. A later region wins over an earlier one.
    const bool inBand = p.y >= listTop && p.y < frame.height - footerHeight;

    for (const auto& hit : frame.hits)
    {
        if (inBand && hit.area.contains (p))
        {
            hover.button = hit.action;
            hover.row = hit.index;
        }
    }

    if (hover.row < 0)
        hover.row = rowUnder (frame, p);

    for (const auto& [area, id] : frame.sideHits)
        if (area.contains (p))
            hover.side = id;

    return hover;
}

bool showsPointingHand (const Hover& hover)
{
    return hover.button >= 0 || hover.side >= 0;
}
} // namespace hubui
