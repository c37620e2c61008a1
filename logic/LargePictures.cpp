/*
 * Keeps each decoded picture in its item and the item's position in a list, so the positions hold
 * only while the caller passes the same items in the same order.
 */
#include "logic/LargePictures.h"

#include "logic/Catalogue.h"

#include <algorithm>

juce::Image LargePictures::builtIn (const HubItem& item)
{
    return decodeLargePicture (item.key);
}

LargePictures::LargePictures (Decoder decoder) : decode (std::move (decoder)) {}

void LargePictures::show (std::vector<HubItem>& items, int index)
{
    if (!juce::isPositiveAndBelow (index, static_cast<int> (items.size())))
        return;

    auto& item = items[static_cast<size_t> (index)];
    recent.erase (std::remove (recent.begin(), recent.end(), index), recent.end());

    if (!item.picture.isValid())
        item.picture = decode (item);

    // An item without a picture holds nothing, so it takes no one's place.
    if (!item.picture.isValid())
        return;

    recent.insert (recent.begin(), index);

    // With {1, 3} held, showing 5 makes {5, 1, 3} and item 3 loses its picture.
    while (recent.size() > keep)
    {
        const auto dropped = static_cast<size_t> (recent.back());
        recent.pop_back();

        if (dropped < items.size())
            items[dropped].picture = {};
    }
}
