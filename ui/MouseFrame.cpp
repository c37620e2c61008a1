#include "ui/MouseFrame.h"

#include "ui/ListLayout.h"

namespace hubui
{
int rowUnder (const MouseFrame& frame, juce::Point<int> p)
{
    using namespace listlayout;

    if (p.x <= sidebarWidth || p.y <= listTop)
        return -1;

    const int offset = p.y + static_cast<int> (frame.scroll) - listTop;

    if (offset <= -rowHeight)
        return -1;

    // Division truncates toward zero, so the sliver just above the first row counts as row 0.
    const int position = offset / rowHeight;
    return position < static_cast<int> (frame.rows.size()) ? frame.rows[static_cast<size_t> (position)] : -1;
}
} // namespace hubui
