#pragma once

#include "logic/HubItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// What the keyboard does to the main view, as plain values: the component only carries it out.
namespace hubui::listkeys
{
// Where the keyboard focus sits inside the hub, in Tab order.
enum class Focus
{
    search,
    list,
    check,
    updateAll
};

// The next stop of Tab (forward) or Shift-Tab, wrapping round; the list is skipped while the
// detail page covers it.
Focus nextFocus (Focus current, bool forward, bool listCovered = false);

// The catalogue position the list's keyboard selection lands on after Up (step -1) or Down
// (step 1). rows are the listed positions in list order. A selection that is not listed starts
// afresh: Down from nothing takes the first row, Up the last. The ends hold; an empty list gives -1.
int selectionAfter (const std::vector<int>& rows, int selected, int step);

// The scroll offset that shows the whole row at list position `position` in a viewport
// `viewHeight` high, moving the list as little as it can; the offset itself when it shows.
float scrollToShow (int position, float scroll, int viewHeight);

// Escape closes the innermost thing open.
enum class Escape
{
    closePanel,
    closeDetail,
    clearSearch,
    nothing
};

Escape escapeAction (bool panelOpen, bool detailOpen, const juce::String& searchText);

enum class Shortcut
{
    none,
    focusSearch,     // command-F
    checkForUpdates, // command-R
    quit,            // command-Q
    closeWindow,     // command-W: the same as a quit, the hub having one window
};

// The command modifier is Cmd on the Mac and Ctrl elsewhere; other modifiers make no shortcut.
Shortcut shortcutFor (const juce::KeyPress& key);

// The key a shortcut is shown with in the menus.
juce::KeyPress keyFor (Shortcut shortcut);

// Space runs the row's primary button, Install or Update, only while the row shows one.
bool spaceRunsPrimary (const HubItem& item);
} // namespace hubui::listkeys
