#pragma once

#include "ui/RowState.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Where one list row, 96 pixels high from its top t, puts its parts. The version and status
// boxes share their x with the VERSION and STATUS headings.
namespace hubui::rowlayout
{
struct Boxes
{
    juce::Rectangle<int> row;
    juce::Rectangle<int> rule;
    juce::Rectangle<int> picture;
    juce::Rectangle<int> title;
    juce::Rectangle<int> subtitle;
    juce::Rectangle<int> kind;
    juce::Rectangle<int> version;
    juce::Rectangle<int> ready;
    juce::Rectangle<int> status;
    juce::Rectangle<int> detail;
    juce::Rectangle<float> progress;
};

Boxes boxes (int width, int top);

// How far each further line of the version column lies below the one before.
constexpr int versionLineStep = 18;

// The buttons' rectangles in the order given: the "···" button at a fixed place, each other one
// its label's width + 26 wide, right-aligned 8 pixels left of the one before.
std::vector<juce::Rectangle<int>> buttonRects (int width, int top, const std::vector<RowButton>& buttons);
} // namespace hubui::rowlayout
