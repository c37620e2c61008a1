/*
 * Builds the update menu and carries out the chosen command; the item ids tie the two together.
 */
#include "ui/UpdatesMenu.h"

#include "hub/Hub.h"

namespace updatesmenu
{
juce::PopupMenu build (const HubComponent* hub)
{
    juce::PopupMenu menu;
    menu.addItem (checkForUpdates, "Check for Updates");
    menu.addItem (updateAllPlugins, "Update All Plugins");
    menu.addSeparator();
    // Without a hub the entry still shows, but disabled.
    menu.addItem (updateHub, "Update Orvo Hub", hub != nullptr && hub->hubUpdateReady() && !hub->hubUpdating);
    return menu;
}

void perform (HubComponent& hub, int itemId)
{
    switch (itemId)
    {
        case checkForUpdates:
            hub.checkForUpdates();
            break;

        case updateAllPlugins:
            hub.updateAll();
            break;

        case updateHub:
            // Tested again, as the state may have changed since the menu was built.
            if (hub.hubUpdateReady() && !hub.hubUpdating)
                hub.startHubUpdate();
            break;

        default:
            break;
    }

    hub.repaint();
}
} // namespace updatesmenu
