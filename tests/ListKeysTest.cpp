/*
 * Checks the keyboard rules of the main view as plain functions: focus travel, the menu key, row
 * selection, scrolling a row into view, Escape, shortcuts and Space. The tests share one form, a
 * table of inputs with the expected answer and a loop that streams a label into the assertion, so
 * a failure names its row. No component is built and no state passes from one row to the next.
 * Keys are real juce::KeyPress values and items are real HubItem values.
 */
#include "ui/ListKeys.h"

#include <gtest/gtest.h>

// What the keyboard asks of the main view, over plain values.
namespace keys = hubui::listkeys;

TEST (ListKeys, TabGoesRoundWhatIsInSight)
{
    using F = keys::Focus;
    // A default Stops is the plain list view. Its ring runs from search through the list, the
    // check button, Update all, the tabs and the link, then back to search. The optional stops
    // start switched off, so the variants below set just what differs.
    keys::Stops list;
    keys::Stops offer = list;
    offer.hubUpdate = true;
    // With page set, the page's own buttons take the list's place between search and the check
    // button. F::list is then no longer a stop but may still hold the focus when a page opens, so
    // going forward from it has to lead to pageBack.
    keys::Stops page;
    page.page = page.pageAction = page.pageOpen = true;
    keys::Stops bare = page;
    bare.pageAction = false;
    // The page flags stay set here, which shows that an open panel overrides them: forward from
    // check and backward from panelClose both give panelClose.
    keys::Stops panel = page;
    panel.panel = true;

    const struct
    {
        const char* name;
        keys::Stops stops;
        F from;
        bool forward;
        F to;
    } cases[] = {
        { "search to the list", list, F::search, true, F::list },
        { "the list to the check button", list, F::list, true, F::check },
        { "Update all to the first tab", list, F::updateAll, true, F::tabAll },
        { "the last tab to the link", list, F::tabUpdates, true, F::audioUnits },
        { "the link round to search", list, F::audioUnits, true, F::search },
        { "the link to the hub line that offers an update", offer, F::audioUnits, true, F::hubUpdate },
        { "the hub line round to search", offer, F::hubUpdate, true, F::search },
        { "Shift-Tab from search to the last stop", list, F::search, false, F::audioUnits },
        { "Shift-Tab from the list to search", list, F::list, false, F::search },
        { "Shift-Tab from the first tab to Update all", list, F::tabAll, false, F::updateAll },
        { "the page's back link in the list's place", page, F::search, true, F::pageBack },
        { "the page's buttons in order", page, F::pageAction, true, F::pageOpen },
        { "from the page to the header", page, F::pageOpen, true, F::check },
        { "Shift-Tab from the header into the page", page, F::check, false, F::pageOpen },
        { "a list under a page just opened goes on to its back link", page, F::list, true, F::pageBack },
        { "a page without its action button skips it", bare, F::pageBack, true, F::pageOpen },
        { "the panel's close button is its one stop", panel, F::check, true, F::panelClose },
        { "and stays so", panel, F::panelClose, false, F::panelClose },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keys::nextFocus (c.from, c.forward, c.stops), c.to) << c.name;
}

// The modifiers must match exactly. F10 counts with Shift alone, while the Menu key's code counts
// only when it comes bare.
TEST (ListKeys, ShiftF10OpensTheMenu)
{
    const struct
    {
        juce::KeyPress key;
        bool opens;
    } cases[] = {
        { juce::KeyPress (juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0), true },
        { juce::KeyPress (juce::KeyPress::F10Key), false },
        { juce::KeyPress (juce::KeyPress::F10Key, juce::ModifierKeys::commandModifier, 0), false },
        { juce::KeyPress (0xf735), true }, // the Mac's Menu key
        { juce::KeyPress (0xf735, juce::ModifierKeys::shiftModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::F9Key, juce::ModifierKeys::shiftModifier, 0), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keys::opensMenu (c.key), c.opens) << c.key.getTextDescription();
}

TEST (ListKeys, SelectionMovesThroughTheListedRowsAndHoldsAtTheEnds)
{
    // Catalogue positions as a filter lists them: not every position, not from 0.
    const std::vector<int> rows{ 2, 5, 7 };
    // Both selected and after are catalogue positions, not indexes into rows. From 2 a step of 1
    // finds index 0, moves to index 1 and gives 5.
    const struct
    {
        const char* name;
        std::vector<int> rows;
        // -1 means no selection. A position that rows does not hold, such as 3 or 9, is treated
        // alike: Down takes the first listed row and Up the last.
        int selected;
        int step;
        // The ends hold instead of wrapping, unlike the Tab ring. In these cases -1 comes back
        // just for an empty list.
        int after;
    } cases[] = {
        { "Down from nothing takes the first", rows, -1, 1, 2 },
        { "Up from nothing takes the last", rows, -1, -1, 7 },
        { "Down moves to the next listed", rows, 2, 1, 5 },
        { "Up moves to the one before", rows, 7, -1, 5 },
        { "Down holds at the last", rows, 7, 1, 7 },
        { "Up holds at the first", rows, 2, -1, 2 },
        { "a selection the filter hid starts afresh", rows, 3, 1, 2 },
        { "a hidden selection, Up", rows, 9, -1, 7 },
        { "an empty list selects nothing", {}, 4, 1, -1 },
        { "one row stays selected", { 4 }, 4, -1, 4 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keys::selectionAfter (c.rows, c.selected, c.step), c.after) << c.name;
}

TEST (ListKeys, ScrollMovesOnlyAsFarAsShowsTheWholeRow)
{
    // Rows are 96 pixels high, so position 8 spans 768 to 864. In a 780-pixel view at offset 0 its
    // bottom lies 84 too low, hence 84. Position 7 ends at 768 and needs no move.
    const struct
    {
        const char* name;
        int position;
        float scroll;
        // When the view is lower than a row, both edges cannot fit and the top wins: position 1 in
        // 50 pixels gives 96, its top, and not 142, which would line up its bottom.
        int view;
        float after;
    } cases[] = {
        { "a row in view leaves the offset", 3, 100.0f, 780, 100.0f },
        { "the first row at the top", 0, 0.0f, 780, 0.0f },
        { "a row below brings its bottom to the viewport's", 8, 0.0f, 780, 84.0f },
        { "a row just fitting at the bottom stays", 7, 0.0f, 780, 0.0f },
        { "a row above brings its top to the viewport's", 2, 300.0f, 780, 192.0f },
        { "a row half above", 1, 120.0f, 780, 96.0f },
        { "a viewport lower than a row shows the row's top", 1, 0.0f, 50, 96.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (keys::scrollToShow (c.position, c.scroll, c.view), c.after) << c.name;
}

TEST (ListKeys, EscapeClosesTheInnermostThingOpen)
{
    using E = keys::Escape;
    // One press undoes one layer, in the order panel, detail page, search text. The outer layers
    // may be open at the same time and must not change the answer.
    const struct
    {
        bool panel;
        bool detail;
        // The text counts untrimmed: a single space is still something to clear.
        const char* search;
        E action;
    } cases[] = {
        { true, true, "kor", E::closePanel },    { true, false, "", E::closePanel },
        { false, true, "kor", E::closeDetail },  { false, true, "", E::closeDetail },
        { false, false, "kor", E::clearSearch }, { false, false, " ", E::clearSearch },
        { false, false, "", E::nothing },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keys::escapeAction (c.panel, c.detail, c.search), c.action)
            << "panel " << c.panel << ", detail " << c.detail << ", search '" << c.search << "'";
}

TEST (ListKeys, ShortcutsTakeTheCommandModifierAlone)
{
    using S = keys::Shortcut;
    // JUCE maps this to Command on a Mac and to Ctrl elsewhere, so the same table holds on each
    // platform.
    const auto command = juce::ModifierKeys::commandModifier;
    const struct
    {
        const char* name;
        // The braces hold key code, modifiers and text character. The character is 0 for the
        // combinations, and 'f' for the plain key that belongs to typing.
        juce::KeyPress key;
        S shortcut;
    } cases[] = {
        { "command-F", { 'f', command, 0 }, S::focusSearch },
        { "command-F as the capital", { 'F', command, 0 }, S::focusSearch },
        { "command-R", { 'r', command, 0 }, S::checkForUpdates },
        { "command-Q", { 'q', command, 0 }, S::quit },
        { "command-W", { 'w', command, 0 }, S::closeWindow },
        { "a plain f is typing", { 'f', 0, 'f' }, S::none },
        { "shift added", { 'f', command | juce::ModifierKeys::shiftModifier, 0 }, S::none },
        { "alt added", { 'q', command | juce::ModifierKeys::altModifier, 0 }, S::none },
        { "alt alone", { 'r', juce::ModifierKeys::altModifier, 0 }, S::none },
        { "command with another letter", { 'e', command, 0 }, S::none },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keys::shortcutFor (c.key), c.shortcut) << c.name;

    // What the menus show is what the keys do.
    for (const auto s : { S::focusSearch, S::checkForUpdates, S::quit, S::closeWindow })
        EXPECT_EQ (keys::shortcutFor (keys::keyFor (s)), s) << static_cast<int> (s);
}

TEST (ListKeys, SpaceRunsOnlyARowsInstallOrUpdate)
{
    // All cases share one key, so only kind and state can decide. An item that is not installed
    // gets an empty installed version.
    const auto item = [] (const char* kind, bool installed, bool onSite, bool busy, const char* remote)
    {
        HubItem i;
        i.key = "Korvel";
        i.kind = kind;
        i.installed = installed;
        i.installedVersion = installed ? "1.0.0" : "";
        i.onSite = onSite;
        i.busy = busy;
        i.remoteVersion = remote;
        return i;
    };

    const struct
    {
        const char* name;
        HubItem item;
        // The script differs from the first case in its kind alone, so that row proves that the
        // kind by itself rules Space out.
        bool runs;
    } cases[] = {
        { "missing, on the site: Install", item ("plugin", false, true, false, "1.0.0"), true },
        { "older than the site: Update", item ("plugin", true, true, false, "2.0.0"), true },
        { "up to date", item ("plugin", true, true, false, "1.0.0"), false },
        { "busy", item ("plugin", false, true, true, "1.0.0"), false },
        { "not on the site", item ("plugin", false, false, false, ""), false },
        { "the script", item ("script", false, true, false, "1.0.0"), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keys::spaceRunsPrimary (c.item), c.runs) << c.name;
}
