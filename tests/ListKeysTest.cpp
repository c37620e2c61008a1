#include "ui/ListKeys.h"

#include <gtest/gtest.h>

// What the keyboard asks of the main view, over plain values.
namespace keys = hubui::listkeys;

TEST (ListKeys, TabGoesRoundSearchListAndTheHeaderButtons)
{
    using F = keys::Focus;
    const struct
    {
        F from;
        bool forward;
        F to;
    } cases[] = {
        { F::search, true, F::list },      { F::list, true, F::check },        { F::check, true, F::updateAll },
        { F::updateAll, true, F::search }, { F::search, false, F::updateAll }, { F::list, false, F::search },
        { F::updateAll, false, F::check },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keys::nextFocus (c.from, c.forward), c.to)
            << static_cast<int> (c.from) << (c.forward ? " Tab" : " Shift-Tab");
}

TEST (ListKeys, SelectionMovesThroughTheListedRowsAndHoldsAtTheEnds)
{
    // Catalogue positions as a filter lists them: not every position, not from 0.
    const std::vector<int> rows{ 2, 5, 7 };
    const struct
    {
        const char* name;
        std::vector<int> rows;
        int selected;
        int step;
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
    const struct
    {
        const char* name;
        int position;
        float scroll;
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
    const struct
    {
        bool panel;
        bool detail;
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
    const auto command = juce::ModifierKeys::commandModifier;
    const struct
    {
        const char* name;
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
