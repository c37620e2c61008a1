#include "ui/UpdatesMenu.h"

#include "hub/Hub.h"
#include "hub/InstallFlow.h"

#include <algorithm>

namespace updatesmenu
{
juce::PopupMenu build (const HubComponent* hub)
{
    juce::PopupMenu menu;
    menu.addItem (checkForUpdates, "Check for Updates");
    menu.addItem (updateAllPlugins, "Update All Plugins");
    menu.addSeparator();
    menu.addItem (updateHub, "Update Orvo Hub", hub != nullptr && hub->hubUpdateReady() && !hub->hubUpdating);
    return menu;
}

void perform (HubComponent& hub, int itemId)
{
    switch (itemId)
    {
        case checkForUpdates:
        {
            // Answers at once from what the hub knows; the fetch's merge repaints when it comes.
            hub.fetchManifest();
            hub.scan();
            const auto count = std::count_if (
                hub.items.begin(), hub.items.end(), [] (const HubItem& i) { return i.updateAvailable(); });
            hub.setStatusMessage (installflow::updatesReady (static_cast<int> (count)));
            break;
        }

        case updateAllPlugins:
            hub.updateAll();
            break;

        case updateHub:
            if (hub.hubUpdateReady() && !hub.hubUpdating)
                hub.startHubUpdate();
            break;

        default:
            break;
    }

    hub.repaint();
}
} // namespace updatesmenu
