/*
 * Turns a row's width and top into fixed pixel rectangles and does no drawing. The left-hand parts
 * count from x = 200, the version and status columns and the buttons from the right edge.
 */
#include "ui/RowLayout.h"

#include "ui/Style.h"
#include "ui/TextLine.h"

namespace hubui::rowlayout
{
Boxes boxes (int width, int top)
{
    const int t = top;
    const int w = width;
    // Filled by position, so the order must follow the fields of Boxes.
    return { { 200, t, w - 200, 96 },
             { 200, t, w - 200, 1 },
             { 220, t + 8, 132, 80 },
             { 370, t + 17, w - 976, 20 },
             { 370, t + 38, w - 976, 18 },
             { 370, t + 59, w - 976, 16 },
             { w - 596, t + 29, 120, 18 },
             { w - 596, t + 49, 120, 16 },
             { w - 458, t + 29, 170, 18 },
             { w - 458, t + 49, 170, 16 },
             { static_cast<float> (w - 458), static_cast<float> (t + 69), 150.0f, 3.0f } };
}

std::vector<juce::Rectangle<int>> buttonRects (int width, int top, const std::vector<RowButton>& buttons)
{
    std::vector<juce::Rectangle<int>> rects;
    rects.reserve (buttons.size());
    const auto font = ui (12.5f, false);
    int right = width - 62;

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        if (i == 0)
        {
            rects.push_back ({ width - 52, top + 34, 32, 28 });
            continue;
        }

        // At width 1000 a label 34 pixels wide gives w = 60 and spans 878 to 938; the next button
        // then ends at 870.
        const int w = static_cast<int> (textWidth (font, buttons[i].label)) + 26;
        rects.push_back ({ right - w, top + 34, w, 28 });
        right = right - w - 8;
    }

    return rects;
}
} // namespace hubui::rowlayout
