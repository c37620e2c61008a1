/*
 * Brings the item list up to date in place, first from the bundles on disk and the site's records,
 * then from the user's settings. One template does the scan for both overloads of scanItems, which
 * differ only in how a bundle's version is read. followSettings works from the installed flags,
 * versions and site version that a scan leaves in each item, so it must run after one.
 */
#include "logic/LocalScan.h"

#include "logic/BundleVersion.h"
#include "logic/InfoPlistCache.h"
#include "logic/Locations.h"
#include "logic/UserSettings.h"
#include "logic/Version.h"

namespace
{
template <typename ReadVersion>
void scanWith (std::vector<HubItem>& items, const SiteRemotes& remotes, ReadVersion&& readVersion)
{
    for (auto& item : items)
    {
        if (item.kind == "plugin")
        {
            const auto au = locations::auBundle (item);
            const auto vst3 = locations::vst3Bundle (item);
            item.installedFormats = { au.isDirectory(), vst3.isDirectory() };
            // An absent format gets an empty version. With both there, AU 1.2 and VST3 1.3 give
            // 1.2 below; with neither, the choice falls to the AU's empty text.
            item.auVersion = item.installedFormats.au ? readVersion (au) : juce::String();
            item.vst3Version = item.installedFormats.vst3 ? readVersion (vst3) : juce::String();
            item.installed = item.installedFormats.any();

            // One version where one is needed: the older format's, which an update would raise.
            if (!item.installedFormats.vst3 ||
                (item.installedFormats.au && !versionLess (item.vst3Version, item.auVersion)))
                item.installedVersion = item.auVersion;
            else
                item.installedVersion = item.vst3Version;
        }
        else if (item.kind == "app")
        {
            const auto bundle = locations::appBundle (item);
            item.installed = bundle.isDirectory();
            item.installedVersion = item.installed ? readVersion (bundle) : juce::String();
        }
        else
        {
            // Skips the site part below as well, so an item of another kind keeps the fields it
            // came with.
            continue;
        }

        const auto remote = remotes.find (item.key);

        // A record without a version counts as no record, even when it has archive addresses.
        if (remote != remotes.end() && remote->second.version.isNotEmpty())
        {
            item.onSite = true;
            item.remoteVersion = remote->second.version;
            item.siteFormats = { item.kind == "plugin" && remote->second.au.isNotEmpty(),
                                 item.kind == "plugin" && remote->second.vst3.isNotEmpty() };
        }
        else
        {
            // The items are updated in place, so without this reset a product gone from the
            // records would keep its old site version.
            item.onSite = false;
            item.remoteVersion = {};
            item.siteFormats = {};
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

        // Read after the erase above, so a product found again stops being trashed in the same
        // pass.
        item.trashed = settings.trashed.count (item.key) > 0;

        // A hold counts while the product is there; it is kept while a switch puts a bundle aside.
        const auto held = settings.held.find (item.key);
        item.heldVersion = held != settings.held.end() && item.installed ? held->second : juce::String();

        // A failed format that is now in at the site's version went in after all, however it came.
        if (const auto failed = settings.failedFormats.find (item.key); failed != settings.failedFormats.end())
        {
            // Off the site remoteVersion is empty, and without the onSite test a bundle whose
            // version reads as empty would match it.
            const auto current = [&item] (bool there, const juce::String& version)
            { return there && item.onSite && version == item.remoteVersion; };

            // The erase stands left of the || so that it runs even when changed is already true.
            if (current (item.installedFormats.au, item.auVersion))
                changed = failed->second.erase ("au") > 0 || changed;

            if (current (item.installedFormats.vst3, item.vst3Version))
                changed = failed->second.erase ("vst3") > 0 || changed;

            // Taken after both erases: with AU and VST3 marked failed, the site at 2.0, AU at 2.0
            // and VST3 at 1.9, only VST3 stays failed. It must also come before the entry itself
            // is erased, which ends the iterator's use.
            item.failedFormats = PluginFormats::fromNames (failed->second);

            if (failed->second.empty())
                settings.failedFormats.erase (failed);
        }
        else
        {
            item.failedFormats = {};
        }
    }

    return changed;
}
