#include "hub/Catalogue.h"

#include "BinaryData.h"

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
        const auto resource = namedResource (item.key.toLowerCase() + "_big_jpg");

        if (resource.data != nullptr)
            item.picture = decode (resource);
    }
}

std::vector<HubItem> makeCatalogue()
{
    struct Row
    {
        const char* key;
        const char* title;
        const char* subtitle;
        const char* kind;
        const char* thumbnail;
    };

    static const Row rows[] = {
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

    std::vector<HubItem> items;
    items.reserve (std::size (rows));

    for (auto& row : rows)
    {
        const auto thumb = row.thumbnail != nullptr ? namedResource (row.thumbnail) : Resource{};
        addCatalogueRow (items, row.key, row.title, row.subtitle, row.kind, thumb.data, thumb.size);
    }

    loadLargePictures (items);
    return items;
}
