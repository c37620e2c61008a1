#include "logic/HubItem.h"

#include "logic/Version.h"

bool HubItem::updateAvailable() const
{
    if (kind != "plugin" && kind != "app")
        return false;

    if (!onSite)
        return false;

    if (!installed)
        return true;

    // An item known by its one version alone: the app, or a plugin whose formats were not read.
    if (kind != "plugin" || !installedFormats.any())
        return versionLess (installedVersion, remoteVersion);

    // Each installed format the site publishes, at its own version; a missing format only when
    // its last install failed, since the user may have removed it.
    const auto published = formatsShown();
    const auto older = [this] (bool there, const juce::String& version)
    { return !there || versionLess (version, remoteVersion); };

    return (published.au && (installedFormats.au || failedFormats.au) && older (installedFormats.au, auVersion)) ||
           (published.vst3 && (installedFormats.vst3 || failedFormats.vst3) &&
            older (installedFormats.vst3, vst3Version));
}

PluginFormats HubItem::formatsShown() const
{
    return siteFormats.any() ? siteFormats : PluginFormats::both();
}

bool HubItem::formatsDiffer() const
{
    return kind == "plugin" && installedFormats.au && installedFormats.vst3 && auVersion != vst3Version;
}

bool HubItem::offered() const
{
    return updateAvailable() && !trashed && heldVersion.isEmpty();
}

int offeredCount (const std::vector<HubItem>& items)
{
    int count = 0;

    for (const auto& item : items)
        count += item.offered() ? 1 : 0;

    return count;
}
