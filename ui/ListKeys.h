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
    pageBack, // the detail page's own buttons, in the list's place while it is open
    pageAction,
    pageOpen,
    check,
    updateAll,
    tabAll, // the sidebar's tabs, in their order
    tabPlugins,
    tabScripts,
    tabUpdates,
    audioUnits,
    hubUpdate, // the hub line, while it offers the hub's update
    panelClose
};

// What can take the focus besides the search box, the header's buttons, the tabs and the link.
struct Stops
{
    bool panel = false;      // the panel covers everything else; its close button is the one stop
    bool page = false;       // the detail page covers the list
    bool pageAction = false; // the page shows its action button
    bool pageOpen = false;   // and its Open button
    bool hubUpdate = false;  // the hub line can be clicked
};

// The next stop of Tab (forward) or Shift-Tab, wrapping round, among those the stops allow. A
// focus that is not a stop now (the list under a page just opened) moves on from its place.
Focus nextFocus (Focus current, bool forward, const Stops& stops = {});

// The focus can rest there now.
bool isStop (Focus focus, const Stops& stops);

// The sidebar's tab a focus rests on, or -1.
int tabOf (Focus focus);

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

// Shift-F10 and the Menu key open the selected row's "···" menu.
bool opensMenu (const juce::KeyPress& key);

// Space runs the row's primary button, Install or Update, only while the row shows one.
bool spaceRunsPrimary (const HubItem& item);
} // namespace hubui::listkeys
