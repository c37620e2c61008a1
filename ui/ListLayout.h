#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// Where the main view's frame puts things, for a component of a given size. Painting lays out
// by these and the tests check them without a window.
namespace hubui::listlayout
{
constexpr int headerHeight = 52;
constexpr int sidebarWidth = 200;
constexpr int listTop = 92;
constexpr int footerHeight = 28;
constexpr int rowHeight = 96;

// The list viewport below the headings and above the footer.
juce::Rectangle<int> viewport (int width, int height);

struct Toolbar
{
    juce::Rectangle<int> updateAll;
    juce::Rectangle<int> check;
    juce::Rectangle<int> search;
};

// From the right edge: 18 pixels, the update button, 10, the check button, 10, the search box.
// The widths are the measured label widths; the update button never shrinks below 84.
Toolbar toolbar (int width, int updateLabelWidth, int checkLabelWidth);

struct Headings
{
    juce::Rectangle<int> name;
    juce::Rectangle<int> version;
    juce::Rectangle<int> status;
};

Headings headings (int width);

// Largest offset that still fills the viewport, or 0 when the rows fit.
float clampScroll (float scroll, int contentHeight, int viewHeight);

// The rows a pass draws, as the range [first, end) of visible rows, and the top of row end,
// where the closing rule goes.
struct RowRange
{
    int first = 0;
    int end = 0;
    int closingY = listTop;
};

int rowTop (int position, float scroll);
RowRange rowRange (int rowCount, float scroll, int height);

// The scroll bar's thumb as drawn, or nothing when the rows fit.
std::optional<juce::Rectangle<float>> scrollThumb (int width, int viewHeight, int contentHeight, float scroll);
} // namespace hubui::listlayout
