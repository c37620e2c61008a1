/*
 * Works out what a key means for the main view from values alone: where the focus goes, which row
 * is selected, how far to scroll, what Escape or a shortcut asks for. nextFocus walks the Focus
 * values in their declared order and asks isStop about each, so reordering the enum changes the
 * Tab order. shortcutFor and keyFor are two directions of one mapping and have to change together.
 */
#include "ui/ListKeys.h"

#include "ui/ListLayout.h"
#include "ui/RowState.h"

#include <algorithm>

namespace hubui::listkeys
{
bool isStop (Focus focus, const Stops& stops)
{
    // The panel comes before the switch because it shuts out even the stops that otherwise hold in
    // every state, such as the search box.
    if (stops.panel)
        return focus == Focus::panelClose;

    switch (focus)
    {
        // list and pageBack depend on the same flag in opposite ways, so exactly one of them is a
        // stop while no panel is open.
        case Focus::list:
            return !stops.page;
        case Focus::pageBack:
            return stops.page;
        case Focus::pageAction:
            return stops.page && stops.pageAction;
        case Focus::pageOpen:
            return stops.page && stops.pageOpen;
        case Focus::hubUpdate:
            return stops.hubUpdate;
        case Focus::panelClose:
            return false;
        case Focus::search:
        case Focus::check:
        case Focus::updateAll:
        case Focus::tabAll:
        case Focus::tabPlugins:
        case Focus::tabScripts:
        case Focus::tabUpdates:
        case Focus::audioUnits:
            return true;
    }

    return false;
}

Focus nextFocus (Focus current, bool forward, const Stops& stops)
{
    // Counts the enum by its last value, so panelClose must stay at the end; a value added after
    // it would never be reached.
    constexpr int count = static_cast<int> (Focus::panelClose) + 1;
    auto at = static_cast<int> (current);

    for (int step = 0; step < count; ++step)
    {
        // Stepping back adds count - 1 instead of subtracting 1, which keeps the remainder from
        // going negative: from search, (0 + 13) % 14 = 13. The last of the 14 steps lands on
        // current again, so a lone stop keeps the focus.
        at = (at + (forward ? 1 : count - 1)) % count;

        if (isStop (static_cast<Focus> (at), stops))
            return static_cast<Focus> (at);
    }

    return current;
}

int tabOf (Focus focus)
{
    // Relies on the four tabs standing side by side in the enum: tabScripts gives 2, while
    // audioUnits gives 4 and so -1.
    const auto at = static_cast<int> (focus) - static_cast<int> (Focus::tabAll);
    return at >= 0 && at < 4 ? at : -1;
}

bool opensMenu (const juce::KeyPress& key)
{
    // The framework names no Menu key: the Mac passes its function-key character on as the key
    // code (NSMenuFunctionKey); the X11 layer drops the key before it reaches a component.
    constexpr int menuKeyMac = 0xf735;
    // The modifiers can include held mouse buttons, which would spoil the exact comparison below.
    const auto mods = key.getModifiers().withoutMouseButtons();

    if (key.getKeyCode() == juce::KeyPress::F10Key)
        return mods == juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

    return key.getKeyCode() == menuKeyMac && !mods.isAnyModifierKeyDown();
}

int selectionAfter (const std::vector<int>& rows, int selected, int step)
{
    if (rows.empty())
        return -1;

    const auto found = std::find (rows.begin(), rows.end(), selected);

    if (found == rows.end())
        return step < 0 ? rows.back() : rows.front();

    // With rows 4, 7, 9 and 9 selected, Down gives index 3, clamped to 2, and the selection stays
    // on 9.
    const auto at = static_cast<int> (found - rows.begin()) + step;
    return rows[static_cast<size_t> (std::clamp (at, 0, static_cast<int> (rows.size()) - 1))];
}

float scrollToShow (int position, float scroll, int viewHeight)
{
    // Both edges are measured from the top of the content, as scroll is, not from the window. At
    // scroll 0 in a viewport 480 high, position 5 spans 480 to 576, so the offset becomes 576 -
    // 480 = 96.
    const auto top = static_cast<float> (position * listlayout::rowHeight);
    const auto bottom = top + static_cast<float> (listlayout::rowHeight);

    if (top < scroll)
        return top;

    // A viewport lower than a row shows the row's top.
    if (bottom > scroll + static_cast<float> (viewHeight))
        return std::min (top, bottom - static_cast<float> (viewHeight));

    return scroll;
}

Escape escapeAction (bool panelOpen, bool detailOpen, const juce::String& searchText)
{
    // Each press undoes one layer: the search text survives until both the panel and the detail
    // page are closed.
    if (panelOpen)
        return Escape::closePanel;

    if (detailOpen)
        return Escape::closeDetail;

    if (searchText.isNotEmpty())
        return Escape::clearSearch;

    return Escape::nothing;
}

Shortcut shortcutFor (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers().withoutMouseButtons();

    if (mods != juce::ModifierKeys (juce::ModifierKeys::commandModifier))
        return Shortcut::none;

    // Folding the case lets a key code match as 'f' or 'F'; keyFor builds its keys with capitals.
    switch (juce::CharacterFunctions::toLowerCase (static_cast<juce::juce_wchar> (key.getKeyCode())))
    {
        case 'f':
            return Shortcut::focusSearch;
        case 'r':
            return Shortcut::checkForUpdates;
        case 'q':
            return Shortcut::quit;
        case 'w':
            return Shortcut::closeWindow;
        default:
            return Shortcut::none;
    }
}

juce::KeyPress keyFor (Shortcut shortcut)
{
    const auto command = juce::ModifierKeys::commandModifier;

    switch (shortcut)
    {
        case Shortcut::focusSearch:
            return { 'F', command, 0 };
        case Shortcut::checkForUpdates:
            return { 'R', command, 0 };
        case Shortcut::quit:
            return { 'Q', command, 0 };
        case Shortcut::closeWindow:
            return { 'W', command, 0 };
        case Shortcut::none:
            break;
    }

    // A default KeyPress is not a valid key, so none stands for no key at all.
    return {};
}
bool spaceRunsPrimary (const HubItem& item)
{
    // Asks the row's button list instead of judging the item's state again, so the rule for action
    // 1 stays in one place.
    const auto buttons = rowButtons (item, false);
    return std::any_of (buttons.begin(), buttons.end(), [] (const RowButton& b) { return b.action == 1; });
}
} // namespace hubui::listkeys
