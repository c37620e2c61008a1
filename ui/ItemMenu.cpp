#include "ui/ItemMenu.h"

#include "logic/ItemTrash.h"

namespace hubui
{
ItemMenu ItemMenu::forItem (const HubItem& item, bool logExists, bool notesExist)
{
    if (item.kind != "plugin" && item.kind != "app")
        return { { { showScriptFile, "Show script file", true } } };

    const auto showText = item.kind == "app" ? "Show in Applications" : "Show installed plugin";

    return { {
        { showInstalled, showText, item.installed },
        {},
        { reinstall, "Reinstall", item.onSite && !item.busy },
        { showLog, "Show last install log", logExists },
        {},
        { patchNotes, "Patch notes", notesExist },
        {},
        { moveToTrash, "Move to Trash", itemtrash::available (item) },
    } };
}

juce::PopupMenu ItemMenu::toPopupMenu() const
{
    juce::PopupMenu menu;

    for (auto& entry : entries)
    {
        if (entry.id == 0)
            menu.addSeparator();
        else
            menu.addItem (entry.id, entry.text, entry.enabled);
    }

    return menu;
}
} // namespace hubui
