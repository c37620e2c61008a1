/*
 * Builds a menu from the hub's present state and carries out the command chosen from it, the two
 * sides sharing the ids of CommandIds.
 */
#include "window/UpdatesMenu.h"

#include "ui/ListKeys.h"
#include "window/Hub.h"

namespace updatesmenu
{
juce::PopupMenu build (const HubComponent* hub)
{
    juce::PopupMenu menu;
    juce::PopupMenu::Item check ("Check for Updates");
    check.itemID = checkForUpdates;
    check.shortcutKeyDescription =
        hubui::listkeys::keyFor (hubui::listkeys::Shortcut::checkForUpdates).getTextDescriptionWithIcons();
    menu.addItem (check);
    menu.addItem (updateAllPlugins, "Update All Plugins");
    menu.addSeparator();
    menu.addItem (updateHub, "Update Orvo Hub", hub != nullptr && hub->hubUpdateReady() && !hub->hubUpdating);
    menu.addSeparator();

    const auto chosen = hub != nullptr ? hub->chosenFormats() : PluginFormats::both();
    // With only Audio Units chosen, its item is ticked and disabled while VST3 is unticked and
    // enabled. With neither chosen, both stay enabled.
    menu.addItem (installAudioUnits, "Install Audio Units", chosen.vst3 || !chosen.au, chosen.au);
    menu.addItem (installVst3, "Install VST3", chosen.au || !chosen.vst3, chosen.vst3);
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

        case installAudioUnits:
            // The first argument picks the format, true for Audio Units and false for VST3;
            // negating the current choice makes the item a toggle.
            hub.setChosenFormat (true, !hub.chosenFormats().au);
            break;

        case installVst3:
            hub.setChosenFormat (false, !hub.chosenFormats().vst3);
            break;

        case updateHub:
            // Tests again what build tested, since an update may have started while the menu was
            // open.
            if (hub.hubUpdateReady() && !hub.hubUpdating)
                hub.startHubUpdate();
            break;

        default:
            break;
    }

    hub.repaint();
}
} // namespace updatesmenu
