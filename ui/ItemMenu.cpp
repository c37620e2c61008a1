/*
 * Decides what an item's menu holds as plain data, then turns that data into the framework's
 * popup. ItemMenu::forItem fixes the texts, their order and what is enabled from the item and the
 * flags it is given; toPopupMenu only translates, calling itself for a submenu. An entry's id is
 * what ties a chosen line back to its action.
 */
#include "ui/ItemMenu.h"

#include "logic/InstallFlow.h"
#include "logic/ItemTrash.h"

namespace hubui
{
ItemMenu ItemMenu::forItem (const HubItem& item, bool logExists, bool notesExist, const juce::StringArray& earlier)
{
    // Any kind but these two leaves here with a single entry, so everything below deals with a
    // plugin or an app.
    if (item.kind != "plugin" && item.kind != "app")
        return { { { showScriptFile, "Show script file", true, {} } } };

    const auto showText = item.kind == "app" ? "Show in Applications" : "Show installed plugin";

    std::vector<Entry> versions;

    // The id carries the position: the third text gets 100 + 2 = 102. The caller has to keep its
    // releases in the order of these texts to find the right one again.
    for (int i = 0; i < earlier.size(); ++i)
        versions.push_back ({ earlierVersion + i, earlier[i], true, {} });

    // Braced values are evaluated left to right, so versions.empty() is read before std::move
    // empties the vector one field later.
    ItemMenu menu{ {
        { showInstalled, showText, item.installed, {} },
        {},
        { reinstall, "Reinstall", item.onSite && !item.busy, {} },
        { showLog, "Show last install log", logExists, {} },
        {},
        { earlierMenu,
          "Install Earlier Version",
          item.installed && item.onSite && !item.busy && !versions.empty(),
          std::move (versions) },
    } };

    // Only what is installed can be held.
    if (item.installed)
    {
        if (item.heldVersion.isNotEmpty())
            menu.entries.push_back ({ allowUpdates, "Allow Updates", !item.busy, {} });
        else
            menu.entries.push_back ({ hold, "Hold at " + item.installedVersion, !item.busy, {} });
    }

    // The other format, offered only to a plugin installed in one while the site has both; below
    // the others, so theirs keep their places.
    if (const auto add = installflow::formatToAdd (item); add.any())
        menu.entries.push_back ({ add.vst3 ? installVst3 : installAudioUnit,
                                  add.vst3 ? "Install VST3" : "Install Audio Unit",
                                  !item.busy,
                                  {} });

    menu.entries.push_back ({});
    menu.entries.push_back ({ patchNotes, "Patch notes", notesExist, {} });
    menu.entries.push_back ({});
    menu.entries.push_back ({ moveToTrash, "Move to Trash", itemtrash::available (item), {} });
    return menu;
}

juce::PopupMenu ItemMenu::toPopupMenu() const
{
    juce::PopupMenu menu;

    for (auto& entry : entries)
    {
        // A default Entry has id 0, which is why {} above stands for a separator.
        if (entry.id == 0)
            menu.addSeparator();
        else if (entry.id == earlierMenu)
            menu.addSubMenu (entry.text, ItemMenu{ entry.submenu }.toPopupMenu(), entry.enabled);
        else
            menu.addItem (entry.id, entry.text, entry.enabled);
    }

    return menu;
}
} // namespace hubui
