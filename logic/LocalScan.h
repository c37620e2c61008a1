#pragma once

#include "logic/HubItem.h"
#include "logic/SiteRemote.h"

#include <vector>

class InfoPlistCache;

// Recomputes every plugin's and the app's installed state from its bundle on disk, and its site
// state from the remote records. Leaves the script item and every job flag alone.
void scanItems (std::vector<HubItem>& items, const SiteRemotes& remotes);

// The same, with each Info.plist read again only when it may have changed since the last scan.
void scanItems (std::vector<HubItem>& items, const SiteRemotes& remotes, InfoPlistCache& versions);
