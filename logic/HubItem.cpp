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
