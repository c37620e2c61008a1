#pragma once

#include "logic/HubItem.h"
#include "logic/SiteRemote.h"

#include <vector>

class InfoPlistCache;
struct UserSettings;

// Recomputes every plugin's and the app's installed state from its bundle on disk, and its site
// state from the remote records. Leaves the script item and every job flag alone.
void scanItems (std::vector<HubItem>& items, const SiteRemotes& remotes);

// The same, with each Info.plist read again only when it may have changed since the last scan.
void scanItems (std::vector<HubItem>& items, const SiteRemotes& remotes, InfoPlistCache& versions);

// Carries the settings into the items after a scan: an item is trashed while its key is marked,
// and a mark goes once the scan finds one of the product's bundles again, however it came back;
// an installed item is held at the version its key is held at;
// a format whose last install failed stays failed until it reads the site's version.
// True when the settings changed and want writing.
bool followSettings (std::vector<HubItem>& items, UserSettings& settings);
