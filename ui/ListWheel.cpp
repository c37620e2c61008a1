/*
 * Turns a wheel move into a new scroll offset.
 */
#include "ui/ListWheel.h"

#include "ui/ListLayout.h"

namespace hubui
{
std::optional<float> scrollAfterWheel (int x, float scroll, float deltaY, bool smooth, int contentHeight, int height)
{
    using namespace listlayout;

    if (x < sidebarWidth)
        return std::nullopt;

    const float perUnit = smooth ? 300.0f : 120.0f;
    // The list shows only between the header area and the footer, so scrolling is clamped to that
    // height.
    const int viewHeight = height - listTop - footerHeight;
    return clampScroll (scroll - deltaY * perUnit, contentHeight, viewHeight);
}
} // namespace hubui
