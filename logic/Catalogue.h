#pragma once

#include "logic/CatalogueData.h"
#include "logic/HubItem.h"

#include <vector>

// Appends one built-in item. The thumbnail is decoded from the given bytes when there are any;
// bytes that do not decode leave it null.
void addCatalogueRow (std::vector<HubItem>& items,
                      const juce::String& key,
                      const juce::String& title,
                      const juce::String& subtitle,
                      const juce::String& kind,
                      const void* jpeg,
                      size_t jpegSize);

// The thumbnail compiled in for an entry, decoded; null when it has none or it does not decode.
juce::Image decodeThumbnail (const CatalogueEntry& entry);

// The large picture compiled in for a key ("korvel_big_jpg" for "Korvel"), decoded; null when
// there is none or it does not decode.
juce::Image decodeLargePicture (const juce::String& key);

// For each item, decodes the resource named after its key ("korvel_big_jpg") when there is one.
void loadLargePictures (std::vector<HubItem>& items);

// The ten built-in items, in list order, with their thumbnails. The large pictures are decoded
// when a detail page first shows them (LargePictures).
std::vector<HubItem> makeCatalogue();

// The same items with no thumbnails yet: ThumbnailDecodes decodes them meanwhile.
std::vector<HubItem> makeCatalogueWithoutThumbnails();
