#pragma once

#include "ui/DetailContent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace hubui
{
// An item's detail page: the content in a vertical scroller, laid out whenever the page
// changes size or the notes grow or shrink.
class DetailPage final : public juce::Component
{
public:
    explicit DetailPage (std::unique_ptr<DetailContent> content);

    // Where a picture goes in content of this width: the full width less 32 a side, but never
    // taller than 900 for a portrait picture or 520 for any other; all zero without a picture.
    static juce::Rectangle<int> pictureBoundsFor (const juce::Image& picture, int contentWidth);

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::unique_ptr<DetailContent> content;
    juce::Viewport viewport;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetailPage)
};
} // namespace hubui
