#include "logic/LocalScan.h"

#include "logic/BundleVersion.h"
#include "logic/InfoPlistCache.h"
#include "logic/Locations.h"
#include "logic/UserSettings.h"

namespace
{
template <typename ReadVersion>
void scanWith (std::vector<HubItem>& items, const SiteRemotes& remotes, ReadVersion&& readVersion)
{
    for (auto& item : items)
    {
        const bool isPlugin = item.kind == "plugin";

        if (!isPlugin && item.kind != "app")
            continue;

        const auto bundle = isPlugin ? locations::auBundle (item) : locations::appBundle (item);

        item.installed = bundle.isDirectory();
        item.installedVersion = item.installed ? readVersion (bundle) : juce::String();

        const auto remote = remotes.find (item.key);

        if (remote != remotes.end() && remote->second.version.isNotEmpty())
        {
            item.onSite = true;
            item.remoteVersion = remote->second.version;
        }
        else
        {
            item.onSite = false;
            item.remoteVersion = {};
        }
    }
}
} // namespace

void scanItems (std::vector<HubItem>& items, const SiteRemotes& remotes)
{
    scanWith (items, remotes, [] (const juce::File& bundle) { return bundleVersion (bundle); });
}

void scanItems (std::vector<HubItem>& items, const SiteRemotes& remotes, InfoPlistCache& versions)
{
    scanWith (items, remotes, [&] (const juce::File& bundle) { return versions.version (bundle); });
}

bool followSettings (std::vector<HubItem>& items, UserSettings& settings)
{
    bool changed = false;

    for (auto& item : items)
    {
        const auto mark = settings.trashed.find (item.key);

        if (mark != settings.trashed.end() && item.installed)
        {
            settings.trashed.erase (mark);
            changed = true;
        }

        item.trashed = settings.trashed.count (item.key) > 0;

        // A hold counts while the product is there; it is kept while a switch puts a bundle aside.
        const auto held = settings.held.find (item.key);
        item.heldVersion = held != settings.held.end() && item.installed ? held->second : juce::String();
    }

    return changed;
}
