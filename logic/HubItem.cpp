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

    return versionLess (installedVersion, remoteVersion);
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
