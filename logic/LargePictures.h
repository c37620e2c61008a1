#pragma once

#include "logic/HubItem.h"

#include <functional>
#include <vector>

// The items' large pictures, decoded when a page first needs one instead of all at start: each
// is 4 MiB of pixels, and a run opens a few pages at most. An item's picture is held in its
// `picture` while it is one of the two most recently shown; older ones are dropped again.
class LargePictures final
{
public:
    using Decoder = std::function<juce::Image (const HubItem&)>;

    // The built-in picture named after the item's key.
    static juce::Image builtIn (const HubItem& item);

    explicit LargePictures (Decoder decoder = builtIn);

    // Makes items[index].picture its decoded picture (unless it already holds one) and the most
    // recent; drops the picture of the item that falls out of the two.
    void show (std::vector<HubItem>& items, int index);

    // Positions in items of the pictures held, the most recent first.
    const std::vector<int>& held() const { return recent; }

    static constexpr size_t keep = 2;

private:
    Decoder decode;
    std::vector<int> recent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LargePictures)
};
