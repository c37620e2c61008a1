/*
 * Builds a menu of three commands with their shortcuts and runs the chosen one, on the hub or
 * through the caller's quit function.
 */
#include "window/WindowMenu.h"

#include "ui/ListKeys.h"
#include "window/Hub.h"

namespace windowmenu
{
namespace
{
juce::PopupMenu::Item itemWithKey (int id, const juce::String& text, hubui::listkeys::Shortcut shortcut)
{
    juce::PopupMenu::Item item (text);
    item.itemID = id;
    item.shortcutKeyDescription = hubui::listkeys::keyFor (shortcut).getTextDescriptionWithIcons();
    return item;
}
} // namespace

// True for 101 to 103 only; the updates menu uses 1 to 5, so an id belongs to one menu at most.
bool owns (int itemId)
{
    return itemId == findItem || itemId == closeWindow || itemId == quit;
}

juce::PopupMenu build()
{
    using hubui::listkeys::Shortcut;
    juce::PopupMenu menu;
    menu.addItem (itemWithKey (findItem, "Search", Shortcut::focusSearch));
    menu.addSeparator();
    menu.addItem (itemWithKey (closeWindow, "Close Window", Shortcut::closeWindow));
    menu.addItem (itemWithKey (quit, "Quit Orvo Hub", Shortcut::quit));
    return menu;
}

void perform (HubComponent* hub, int itemId, const std::function<void()>& quitApp)
{
    switch (itemId)
    {
        case findItem:
            // Without a hub this does nothing, while the two quitting commands still work.
            if (hub != nullptr)
                hub->focusSearch();
            break;

        case closeWindow:
        case quit:
            // Calling an empty std::function would throw.
            if (quitApp != nullptr)
                quitApp();
            break;

        default:
            break;
    }
}
} // namespace windowmenu
