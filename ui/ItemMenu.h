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
        moveToTrash = 7
    };

    struct Entry
    {
        int id = 0; // 0 is a separator
        juce::String text;
        bool enabled = false;
    };

    // Entries whose target is missing are greyed out rather than failing later.
    static ItemMenu forItem (const HubItem& item, bool logExists, bool notesExist);

    juce::PopupMenu toPopupMenu() const;

    std::vector<Entry> entries;
};
} // namespace hubui
