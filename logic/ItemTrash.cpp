/*
 * Works out from an item's kind which bundles belong to it and moves those that exist to the
 * Trash; the file moveBundles gives back is the one notMoved names in its message.
 */
#include "logic/ItemTrash.h"

#include "logic/Locations.h"
#include "platform/Platform.h"

namespace itemtrash
{
std::vector<juce::File> bundles (const HubItem& item)
{
    if (item.kind == "plugin")
        return { locations::auBundle (item), locations::vst3Bundle (item) };

    if (item.kind == "app")
        return { locations::appBundle (item) };

    return {};
}

bool available (const HubItem& item)
{
    return (item.kind == "plugin" || item.kind == "app") && item.installed && !item.busy;
}

juce::File moveBundles (const HubItem& item)
{
    // If the Audio Unit goes and the VST3 does not, the VST3 is given back and the Audio Unit
    // stays in the Trash; a second call passes over the missing one.
    for (const auto& bundle : bundles (item))
    {
        // A link counts even when it points nowhere: it is the item's entry all the same.
        const bool there = bundle.exists() || bundle.isSymbolicLink();

        if (there && !platform::moveToTrash (bundle))
            return bundle;
    }

    return {};
}

juce::String moved (const HubItem& item)
{
    if (item.kind == "app")
        return item.title + " moved to the Trash.";

    return item.title + " moved to the Trash. Restart Logic so it forgets it.";
}

juce::String notMoved (const HubItem& item, const juce::File& left)
{
    return "Couldn't move " + item.title + " to the Trash: " + left.getFullPathName();
}
} // namespace itemtrash
