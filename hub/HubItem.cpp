/*
 * Decides whether the site has something to install; an offered item not yet installed counts.
 */
#include "hub/HubItem.h"

#include "hub/Version.h"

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
