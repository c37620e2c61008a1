/*
 * Refreshes plugin and app items in place from two independent sources, the bundle on disk and the
 * site's records, so an item can be installed, offered, both or neither.
 */
#include "hub/LocalScan.h"

#include "hub/BundleVersion.h"
#include "hub/Locations.h"

void scanItems (std::vector<HubItem>& items, const SiteRemotes& remotes)
{
    for (auto& item : items)
    {
        const bool isPlugin = item.kind == "plugin";

        if (!isPlugin && item.kind != "app")
            continue;

        const auto bundle = isPlugin ? locations::auBundle (item) : locations::appBundle (item);

        item.installed = bundle.isDirectory();
        item.installedVersion = item.installed ? bundleVersion (bundle) : juce::String();

        const auto remote = remotes.find (item.key);

        // A record without a version counts as not offered.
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
