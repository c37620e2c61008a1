#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <memory>
#include <optional>

// Every repaint a component asks for, its own and its children's, passes the framework's cached
// image hook on its way to the window. This one counts them and paints as if nothing were kept.
struct RepaintCount
{
    int whole = 0; // the whole component
    int parts = 0; // an area of it, such as a child's

    int any() const { return whole + parts; }
};

inline std::shared_ptr<RepaintCount> watchRepaints (juce::Component& component)
{
    struct Watch final : juce::CachedComponentImage
    {
        Watch (juce::Component& c, std::shared_ptr<RepaintCount> n) : owner (c), count (std::move (n)) {}

        void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }

        bool invalidateAll() override
        {
            ++count->whole;
            return true;
        }

        bool invalidate (const juce::Rectangle<int>&) override
        {
            ++count->parts;
            return true;
        }

        void releaseResources() override {}

        juce::Component& owner;
        std::shared_ptr<RepaintCount> count;
    };

    auto count = std::make_shared<RepaintCount>();
    // Repaints of an invisible component go nowhere, not even to the hook.
    component.setVisible (true);
    component.setCachedComponentImage (new Watch (component, count)); // the component owns it
    *count = {};                                                      // setting it repaints once
    return count;
}

// The component and its children as one frame on screen shows them.
inline juce::Image frameOf (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

// The first pixel where two frames differ, or none.
inline std::optional<juce::Point<int>> firstDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return juce::Point<int>();

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

    const auto rowBytes = static_cast<size_t> (a.getWidth() * da.pixelStride);

    for (int y = 0; y < a.getHeight(); ++y)
    {
        if (a.getFormat() == b.getFormat() && std::memcmp (da.getLinePointer (y), db.getLinePointer (y), rowBytes) == 0)
            continue;

        for (int x = 0; x < a.getWidth(); ++x)
            if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                return juce::Point<int> (x, y);
    }

    return std::nullopt;
}
