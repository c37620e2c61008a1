/*
 * Scrolls the detail content and works out where everything in it goes. The layout is a single
 * pass from top to bottom in resized(): each section starts where the one above ends, and the
 * results go into the content's fields for its paint to use. The content asks for the same pass
 * through onLayoutChanged.
 */
#include "ui/DetailPage.h"

#include "ui/Fonts.h"
#include "ui/Style.h"

#include <algorithm>
#include <cmath>

namespace hubui
{
DetailPage::DetailPage (std::unique_ptr<DetailContent> contentIn) : content (std::move (contentIn))
{
    content->onLayoutChanged = [this] { resized(); };
    // False leaves ownership with the content pointer; the viewport would otherwise delete it as
    // well.
    viewport.setViewedComponent (content.get(), false);
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setScrollBarThickness (8);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, palette::thumb);
    addAndMakeVisible (viewport);
}

juce::Rectangle<int> DetailPage::pictureBoundsFor (const juce::Image& picture, int contentWidth)
{
    if (!picture.isValid())
        return {};

    const auto aspect = static_cast<float> (picture.getWidth()) / static_cast<float> (picture.getHeight());
    const auto maxHeight = aspect < 0.6f ? 900 : 520;
    const auto available = contentWidth - 64;
    const auto fitHeight = static_cast<int> (static_cast<float> (available) / aspect);

    // A 1600 x 900 picture in content 1000 wide has 936 pixels available and would be 526 high.
    // That is over 520, so it becomes 924 x 520 and is centred at x = 38.
    auto width = available;
    auto height = fitHeight;

    if (maxHeight < fitHeight)
    {
        height = maxHeight;
        width = static_cast<int> (aspect * static_cast<float> (maxHeight));
    }

    return { (contentWidth - width) / 2, 164, width, height };
}

void DetailPage::paint (juce::Graphics& g)
{
    g.fillAll (palette::bg);
}

void DetailPage::resized()
{
    viewport.setBounds (getLocalBounds());

    auto& c = *content;
    // Room for the scroll bar, shown or not, so the layout doesn't jump when it appears.
    const auto w = getWidth() - 10;

    c.backButton.setBounds (16, 24, 130, 28);
    c.headerY = 68;

    if (c.openButton.isVisible())
    {
        c.openButton.setBounds (w - 128, 74, 96, 34);
        c.actionButton.setBounds (w - 248, 74, 110, 34);
    }
    else
    {
        // Without an Open button the action button moves to the right margin, ending at w - 32 as
        // Open does.
        c.actionButton.setBounds (w - 142, 74, 110, 34);
    }

    c.pictureBounds = pictureBoundsFor (c.picture, w);
    // The picture starts at 164, so 194 leaves 30 pixels below it; without one the copy moves up
    // to 164.
    c.aboutY = c.picture.isValid() ? c.pictureBounds.getHeight() + 194 : 164;

    // Estimated from the one-line width rather than laid out.
    const auto textWidth = static_cast<float> (std::max (w - 104, 1));
    const auto lines =
        static_cast<int> (std::ceil (hubui::stringWidth (ui (15.0f, false), c.info.description) / textWidth));
    // A text 2000 pixels long in a width of 896 counts as 3 lines, 76 pixels.
    c.aboutHeight = lines * 22 + 10;

    c.featuresY = c.aboutY + c.aboutHeight + 46;
    c.notesY = c.featuresY + 24 * c.info.features.size() + 54;

    const auto notesWidth = std::max (w - 64, 0);
    // The notes' height depends on their width, so it is asked for before their bounds are set.
    const auto notesHeight = c.notesView->layoutHeight (notesWidth);
    c.notesView->setBounds (32, c.notesY + 34, notesWidth, notesHeight);

    // The position is kept because the viewport scrolls by moving the content; resetting it would
    // jump to the top.
    c.setBounds (c.getX(), c.getY(), std::max (w, 0), c.notesY + 34 + notesHeight + 40);
    c.layOutParts();
    // The sections can move while the content's size stays the same, which alone would repaint
    // nothing.
    c.repaint();
}
} // namespace hubui
