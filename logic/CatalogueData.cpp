#include "logic/CatalogueData.h"

const std::vector<CatalogueEntry>& catalogueEntries()
{
    static const std::vector<CatalogueEntry> entries{
        { "Korvel", "Korvel", "Bus compressor with a warm analog pull", "plugin", "korvel_jpg" },
        { "Halvern", "Halvern", "Plate and hall reverb for vocals and keys", "plugin", "halvern_jpg" },
        { "Pellin", "Pellin", "Tape echo with wow, flutter and drive", "plugin", "pellin_jpg" },
        { "Darrow", "Darrow", "Transient shaper that puts the snap back in drums", "plugin", "darrow_jpg" },
        { "Tressel", "Tressel", "Multiband saturation, from gentle to gritty", "plugin", "tressel_jpg" },
        { "Movane", "Movane", "Wavetable synth with morphing motion lanes", "plugin", "movane_jpg" },
        { "Ferrin", "Ferrin", "Monophonic bass synth with analog drift", "plugin", "ferrin_jpg" },
        { "Gavrel", "Gavrel", "Granular sampler for pads and textures", "plugin", "gavrel_jpg" },
        { "Ledra", "Orvo Ledra", "Sample library browser and tagger for your Mac", "app", "ledra_jpg" },
        { "DrumWisp", "Drum Wisp", "Humanizes MIDI drums in Logic's Scripter", "script", nullptr },
    };
    return entries;
}

const CatalogueEntry* findCatalogueEntry (const juce::String& key)
{
    for (auto& entry : catalogueEntries())
        if (key == entry.key)
            return &entry;

    return nullptr;
}
