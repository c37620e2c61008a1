/*
 * Builds the list of items from catalogueEntries(), decoding pictures out of the resources built
 * into the binary. Rows go in first with their thumbnails, then a second pass looks for a larger
 * picture under a name made from each key. A resource that isn't found travels on as a null
 * pointer with size 0 and ends as an invalid image, so a missing picture never costs a row.
 */
#include "hub/Catalogue.h"

#include "BinaryData.h"
#include "hub/CatalogueData.h"

namespace
{
struct Resource
{
    const void* data = nullptr;
    size_t size = 0;
};

Resource namedResource (const juce::String& name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
    // A null result or a size of zero or less becomes 0; a negative int cast to size_t would turn
    // huge.
    return { data, data != nullptr && size > 0 ? static_cast<size_t> (size) : 0 };
}

juce::Image decode (const Resource& r)
{
    if (r.data == nullptr || r.size == 0)
        return {};

    return juce::ImageFileFormat::loadFrom (r.data, r.size);
}
} // namespace

void addCatalogueRow (std::vector<HubItem>& items,
                      const juce::String& key,
                      const juce::String& title,
                      const juce::String& subtitle,
                      const juce::String& kind,
                      const void* jpeg,
                      size_t jpegSize)
{
    HubItem item;
    item.key = key;
    item.title = title;
    item.subtitle = subtitle;
    item.kind = kind;
    item.thumbnail = decode ({ jpeg, jpegSize });
    items.push_back (std::move (item));
}

void loadLargePictures (std::vector<HubItem>& items)
{
    for (auto& item : items)
    {
        // The key "AbcDef" looks for "abcdef_big_jpg".
        const auto resource = namedResource (item.key.toLowerCase() + "_big_jpg");

        if (resource.data != nullptr)
            item.picture = decode (resource);
    }
}

std::vector<HubItem> makeCatalogue()
{
    std::vector<HubItem> items;
    items.reserve (catalogueEntries().size());

    for (auto& entry : catalogueEntries())
    {
        const auto thumb = entry.thumbnailResource != nullptr ? namedResource (entry.thumbnailResource) : Resource{};
        addCatalogueRow (items, entry.key, entry.title, entry.subtitle, entry.kind, thumb.data, thumb.size);
    }

    loadLargePictures (items);
    return items;
}
