#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The built-in catalogue as plain text: what the hub lists, in list order, the names of the
// pictures compiled in for each item, and what the maker's bundles of each product call
// themselves. Shared with the site tools, which know no pictures.
struct CatalogueEntry
{
    const char* key;
    const char* title;
    const char* subtitle;
    const char* kind;
    const char* thumbnailResource; // nullptr: the item has no thumbnail
    const char* auIdentifier;      // CFBundleIdentifier of KEY.component (plugins)
    const char* vst3Identifier;    // CFBundleIdentifier of KEY.vst3 (plugins)
    const char* appIdentifier;     // CFBundleIdentifier of TITLE.app (the app)
    const char* executable;        // CFBundleExecutable of every bundle of the product
};

const std::vector<CatalogueEntry>& catalogueEntries();

// The entry with exactly this key, or nullptr.
const CatalogueEntry* findCatalogueEntry (const juce::String& key);

// What a bundle of the maker's must say about itself in its Info.plist to be installed under
// a name: the product's title, and the CFBundleIdentifier and CFBundleExecutable it carries.
struct BundleIdentity
{
    juce::String product; // "Korvel", "Orvo Ledra", "Orvo Hub"
    juce::String identifier;
    juce::String executable;

    bool isValid() const { return identifier.isNotEmpty() && executable.isNotEmpty(); }
};

// The identity for a bundle name as the hub installs it: "KEY.component" and "KEY.vst3" of a
// plugin, "TITLE.app" of the app, "Orvo Hub.app" for the hub itself (ORVO_BUNDLE_ID). The build
// setting ORVO_PRODUCT_IDS ("Korvel.component=com.maker.korvel,...") replaces the identifier
// of a name where the maker's real ones differ from the table. An invalid identity for any
// other name.
BundleIdentity bundleIdentity (const juce::String& bundleName);
