#pragma once

#include <optional>

namespace hubui
{
// The scroll offset after a wheel move at x, clamped to the list the last frame laid out; nothing
// when the wheel is over the sidebar. A trackpad (smooth) moves 300 pixels per unit, a wheel
// 120; a positive delta moves toward the top.
std::optional<float> scrollAfterWheel (int x, float scroll, float deltaY, bool smooth, int contentHeight, int height);
} // namespace hubui
