/*
 * Turns the built-in table and the picture resources compiled into the program into the hub's list
 * of items. Pictures all go through one decoder, which answers missing bytes with a null image, so
 * an item without a picture is still listed. Rows keep the order of the table, and filling in the
 * thumbnails relies on that by pairing row and entry by index. Large pictures are found by the
 * item's key instead, and are decoded on several threads when a whole list is loaded.
 */
#include "logic/Catalogue.h"

#include "BinaryData.h"

#include <atomic>
#include <system_error>
#include <thread>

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
    return { data, data != nullptr && size > 0 ? static_cast<size_t> (size) : 0 };
}

juce::Image decode (const Resource& r)
{
    if (r.data == nullptr || r.size == 0)
        return {};

    return juce::ImageFileFormat::loadFrom (r.data, r.size);
}

Resource largePictureResource (const juce::String& key)
{
    return namedResource (key.toLowerCase() + "_big_jpg");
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

juce::Image decodeLargePicture (const juce::String& key)
{
    return decode (largePictureResource (key));
}

void loadLargePictures (std::vector<HubItem>& items)
{
    std::vector<Resource> resources;
    resources.reserve (items.size());

    for (auto& item : items)
        resources.push_back (largePictureResource (item.key));

    // Each decode is independent, so they share the cores. Items are filled in only once every
    // thread has joined: no other thread ever touches them.
    std::vector<juce::Image> pictures (resources.size());
    // Hands out each index once, so no two threads write the same element of pictures, which has
    // its full size already and never reallocates.
    std::atomic<size_t> next{ 0 };
    const auto work = [&]
    {
        for (auto i = next++; i < resources.size(); i = next++)
            pictures[i] = decode (resources[i]);
    };

    const auto cores = static_cast<size_t> (juce::jmax (1, juce::SystemStats::getNumCpus()));
    std::vector<std::thread> helpers;

    try
    {
        // Counts from 1 because this thread decodes too: 8 cores and 10 items make 7 helpers, a
        // single item makes none.
        for (size_t i = 1; i < juce::jmin (cores, resources.size()); ++i)
            helpers.emplace_back (work);
    }
    catch (const std::system_error&)
    {
        // No thread to be had: this one decodes what is left.
    }

    work();

    // The helpers use this function's locals by reference, so they must end before the pictures
    // are read or the locals go away.
    for (auto& helper : helpers)
        helper.join();

    // An item without such a resource keeps the picture it had; one whose resource does not decode
    // gets a null image.
    for (size_t i = 0; i < items.size(); ++i)
        if (resources[i].data != nullptr)
            items[i].picture = pictures[i];
}

juce::Image decodeThumbnail (const CatalogueEntry& entry)
{
    return entry.thumbnailResource != nullptr ? decode (namedResource (entry.thumbnailResource)) : juce::Image();
}

std::vector<HubItem> makeCatalogue()
{
    auto items = makeCatalogueWithoutThumbnails();

    for (size_t i = 0; i < items.size(); ++i)
        items[i].thumbnail = decodeThumbnail (catalogueEntries()[i]);

    return items;
}

std::vector<HubItem> makeCatalogueWithoutThumbnails()
{
    std::vector<HubItem> items;
    items.reserve (catalogueEntries().size());

    for (auto& entry : catalogueEntries())
        addCatalogueRow (items, entry.key, entry.title, entry.subtitle, entry.kind, nullptr, 0);

    return items;
}
