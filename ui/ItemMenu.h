#pragma once

#include "logic/HubItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace hubui
{
// The actions menu behind an item's "..." button, as data: what it lists, in which order, and
// what can be chosen now.
struct ItemMenu
{
    // The ids the menu's callback receives; 0 is a dismissed menu.
    enum Id
    {
        showInstalled = 2,
        reinstall = 3,
        showScriptFile = 4,
        showLog = 5,
        patchNotes = 6,
        moveToTrash = 7,
        hold = 8,
        allowUpdates = 9,
        earlierMenu = 10, // the submenu's own entry, never chosen
        installVst3 = 11,
        installAudioUnit = 12,
        earlierVersion = 100, // + the position in the site's earlier releases
    };

    struct Entry
    {
        int id = 0; // 0 is a separator
        juce::String text;
        bool enabled = false;
        std::vector<Entry> submenu;
    };

    // Entries whose target is missing are greyed out rather than failing later. earlier holds the
    // submenu's texts for the site's earlier releases of the item, newest first.
    static ItemMenu
    forItem (const HubItem& item, bool logExists, bool notesExist, const juce::StringArray& earlier = {});

    juce::PopupMenu toPopupMenu() const;

    std::vector<Entry> entries;
};
} // namespace hubui
