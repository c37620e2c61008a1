#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The built-in catalogue as plain text: what the hub lists, in list order, and the names of the
// pictures compiled in for each item. Shared with the site tools, which know no pictures.
struct CatalogueEntry
{
    const char* key;
    const char* title;
    const char* subtitle;
    const char* kind;
    const char* thumbnailResource; // nullptr: the item has no thumbnail
};

const std::vector<CatalogueEntry>& catalogueEntries();

// The entry with exactly this key, or nullptr.
const CatalogueEntry* findCatalogueEntry (const juce::String& key);
