#pragma once

#include "hub/HubItem.h"
#include "hub/SiteRemote.h"

#include <vector>

// Recomputes every plugin's and the app's installed state from its bundle on disk, and its site
// state from the remote records. Leaves the script item and every job flag alone.
void scanItems (std::vector<HubItem>& items, const SiteRemotes& remotes);
