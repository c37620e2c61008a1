/*
 * Holds the fixed product table and answers which identity a bundle must carry to be installed
 * under a given name. An identity is first looked up by name in the table, with the hub itself as
 * a special case; only a name found there can then have its identifier replaced by the build
 * setting. The table is the single source for both the listing and the identities, so its order
 * and its keys matter to callers elsewhere.
 */
#include "logic/CatalogueData.h"

const std::vector<CatalogueEntry>& catalogueEntries()
{
    // Built on the first call, which C++ makes safe between threads, and never changed afterwards.
    // References and pointers to its entries therefore stay good while the program runs.
    static const std::vector<CatalogueEntry> entries{
        { "Korvel",
          "Korvel",
          "Bus compressor with a warm analog pull",
          "plugin",
          "korvel_jpg",
          "com.velquor.korvel.au",
          "com.velquor.korvel.vst3",
          nullptr,
          "Korvel" },
        { "Halvern",
          "Halvern",
          "Plate and hall reverb for vocals and keys",
          "plugin",
          "halvern_jpg",
          "com.velquor.halvern.au",
          "com.velquor.halvern.vst3",
          nullptr,
          "Halvern" },
        { "Pellin",
          "Pellin",
          "Tape echo with wow, flutter and drive",
          "plugin",
          "pellin_jpg",
          "com.velquor.pellin.au",
          "com.velquor.pellin.vst3",
          nullptr,
          "Pellin" },
        { "Darrow",
          "Darrow",
          "Transient shaper that puts the snap back in drums",
          "plugin",
          "darrow_jpg",
          "com.velquor.darrow.au",
          "com.velquor.darrow.vst3",
          nullptr,
          "Darrow" },
        { "Tressel",
          "Tressel",
          "Multiband saturation, from gentle to gritty",
          "plugin",
          "tressel_jpg",
          "com.velquor.tressel.au",
          "com.velquor.tressel.vst3",
          nullptr,
          "Tressel" },
        { "Movane",
          "Movane",
          "Wavetable synth with morphing motion lanes",
          "plugin",
          "movane_jpg",
          "com.velquor.movane.au",
          "com.velquor.movane.vst3",
          nullptr,
          "Movane" },
        { "Ferrin",
          "Ferrin",
          "Monophonic bass synth with analog drift",
          "plugin",
          "ferrin_jpg",
          "com.velquor.ferrin.au",
          "com.velquor.ferrin.vst3",
          nullptr,
          "Ferrin" },
        { "Gavrel",
          "Gavrel",
          "Granular sampler for pads and textures",
          "plugin",
          "gavrel_jpg",
          "com.velquor.gavrel.au",
          "com.velquor.gavrel.vst3",
          nullptr,
          "Gavrel" },
        { "Ledra",
          "Orvo Ledra",
          "Sample library browser and tagger for your Mac",
          "app",
          "ledra_jpg",
          nullptr,
          nullptr,
          "com.velquor.ledra",
          "Orvo Ledra" },
        { "DrumWisp",
          "Drum Wisp",
          "Humanizes MIDI drums in Logic's Scripter",
          "script",
          nullptr,
          nullptr,
          nullptr,
          nullptr,
          nullptr },
    };
    return entries;
}

// Compares the key exactly, case included: "Korvel" is found, "korvel" is not. The caller gets a
// pointer into the static table and must not delete it.
const CatalogueEntry* findCatalogueEntry (const juce::String& key)
{
    for (auto& entry : catalogueEntries())
        if (key == entry.key)
            return &entry;

    return nullptr;
}

namespace
{
#ifndef ORVO_PRODUCT_IDS
#define ORVO_PRODUCT_IDS ""
#endif

// The build's replacements, "NAME=IDENTIFIER" separated by commas.
juce::String identifierSetting (const juce::String& bundleName)
{
    // The first pair with the name decides. Spaces around either side are trimmed, so
    // "Korvel.component = com.maker.korvel" gives "com.maker.korvel". A pair without "=" yields an
    // empty string, which bundleIdentity takes as no replacement.
    for (auto& pair : juce::StringArray::fromTokens (ORVO_PRODUCT_IDS, ",", ""))
        if (pair.upToFirstOccurrenceOf ("=", false, false).trim() == bundleName)
            return pair.fromFirstOccurrenceOf ("=", false, false).trim();

    return {};
}

BundleIdentity tableIdentity (const juce::String& bundleName)
{
    // The hub is not a row of the catalogue, so its own bundle has to be matched before the loop.
    if (bundleName == "Orvo Hub.app")
        return { "Orvo Hub", ORVO_BUNDLE_ID, "Orvo Hub" };

    for (auto& entry : catalogueEntries())
    {
        const juce::String kind (entry.kind);

        // Plugin bundles are named after the key, but the app's after its title: "Orvo Ledra.app"
        // matches and "Ledra.app" does not. A row of kind "script" matches no name, so its null
        // identifiers are never used.
        if (kind == "plugin" && bundleName == juce::String (entry.key) + ".component")
            return { entry.title, entry.auIdentifier, entry.executable };

        if (kind == "plugin" && bundleName == juce::String (entry.key) + ".vst3")
            return { entry.title, entry.vst3Identifier, entry.executable };

        if (kind == "app" && bundleName == juce::String (entry.title) + ".app")
            return { entry.title, entry.appIdentifier, entry.executable };
    }

    return {};
}
} // namespace

BundleIdentity bundleIdentity (const juce::String& bundleName)
{
    auto identity = tableIdentity (bundleName);

    // Checking the table's answer first means a build setting can change the identifier of a known
    // bundle but cannot make an unknown name valid. Product and executable still come from the
    // table.
    if (identity.isValid())
        if (auto setting = identifierSetting (bundleName); setting.isNotEmpty())
            identity.identifier = setting;

    return identity;
}
