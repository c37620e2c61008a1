/*
 * Checks the two popup menus of the hub by building them, flattening them to plain values and
 * comparing those with full expected lists, then by calling their perform functions and looking at
 * what changed on the hub. Each test makes its temporary home before the hub and settles the hub
 * before touching it. The first test walks one hub through an update, so its steps depend on the
 * state left by those before them.
 */
#include "window/UpdatesMenu.h"
#include "logic/Locations.h"
#include "support/HubTestUtils.h"
#include "support/TempHome.h"
#include "window/WindowMenu.h"

#include <gtest/gtest.h>

namespace
{
// What the tests compare of one menu item. The member order matters, because the lists below fill
// it by position: id, text, enabled, separator.
struct Entry
{
    int id;
    juce::String text;
    bool enabled;
    bool separator;

    // EXPECT_EQ on two vectors of entries needs this; all four values count, so an item that is
    // merely greyed out differs from the same item enabled.
    bool operator== (const Entry& o) const
    {
        return id == o.id && text == o.text && enabled == o.enabled && separator == o.separator;
    }
};

// Flattens the menu in display order and keeps separators, so a moved, missing or extra divider
// fails the comparison too.
std::vector<Entry> entries (const juce::PopupMenu& menu)
{
    std::vector<Entry> out;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        out.push_back ({ item.itemID, item.text, item.isEnabled, item.isSeparator });
    }
    return out;
}
} // namespace

TEST (UpdatesMenu, ItemsAndWhenTheHubItemIsEnabled)
{
    TempHome home;
    HubComponent hub;
    settle (hub);

    // The whole menu as a function of one flag: whatever state the hub is in, only item 3 may
    // change. Separators come out of the iterator with id 0, no text and enabled set.
    auto expected = [] (bool hubEnabled)
    {
        return std::vector<Entry>{ { 1, "Check for Updates", true, false },
                                   { 2, "Update All Plugins", true, false },
                                   { 0, "", true, true },
                                   { 3, "Update Orvo Hub", hubEnabled, false },
                                   { 0, "", true, true },
                                   { 4, "Install Audio Units", true, false },
                                   { 5, "Install VST3", true, false } };
    };

    // Building without a hub must work and still list every item, with the hub's own update
    // disabled.
    EXPECT_EQ (entries (updatesmenu::build (nullptr)), expected (false));
    EXPECT_EQ (entries (updatesmenu::build (&hub)), expected (false));

    // From here on a newer version is known, so whether item 3 is enabled depends on the state of
    // the update alone.
    hub.hubRemoteVersion = "1.8.0";
    EXPECT_EQ (entries (updatesmenu::build (&hub)), expected (true));

    // An update under way, as the hub is once it has launched the script.
    hub.hubUpdating = true;
    EXPECT_EQ (entries (updatesmenu::build (&hub)), expected (false));
    // No status file has been written yet, so a tick must not end the update: the item stays
    // disabled.
    ASSERT_TRUE (runOneTick (hub));
    EXPECT_EQ (entries (updatesmenu::build (&hub)), expected (false));

    // The script reports a failure: on the next tick the item comes back while the site still
    // names a newer hub.
    ASSERT_TRUE (locations::logFolder().createDirectory());
    // The file has to be in place before the next tick, which is what picks up the result and sets
    // hubUpdateFailed.
    ASSERT_TRUE (locations::logFolder().getChildFile ("hub-update.status").replaceWithText ("failed\n"));
    ASSERT_TRUE (runOneTick (hub));
    EXPECT_TRUE (hub.hubUpdateFailed);
    EXPECT_EQ (entries (updatesmenu::build (&hub)), expected (true));

    // The failure flag is still set here, yet the item goes off again: a failed attempt doesn't
    // enable it unless the site's version is newer than the running hub, which 1.7.0 is not.
    hub.hubRemoteVersion = "1.7.0";
    EXPECT_EQ (entries (updatesmenu::build (&hub)), expected (false));
}

TEST (UpdatesMenu, CheckForUpdatesWaitsForTheSite)
{
    TempHome home;
    HubComponent hub;
    settle (hub);

    // The check waits for its fetch, which finds no site here: that is no news of being up to
    // date, whatever the last manifest said. (The count against a site: CheckForUpdatesTest.)
    hub.mergeManifest (R"({"items": {"Korvel": {"version": "1.1.0"}}})", "http://127.0.0.1:9");
    // perform returns while the fetch is still pending, so the interim message can be seen before
    // settle lets the outcome replace it.
    updatesmenu::perform (hub, updatesmenu::checkForUpdates);
    EXPECT_EQ (hub.statusMessage, "Checking for updates...");
    settle (hub);
    EXPECT_EQ (hub.statusMessage, "Can't reach the download site.");

    // Unknown ids and a hub update that isn't ready do nothing.
    hub.setStatusMessage ("unchanged");
    // The marker text set above shows up any message these calls might post. No remote hub version
    // is set in this test, so updateHub is refused even when called directly, not just greyed out
    // in the menu.
    updatesmenu::perform (hub, 99);
    updatesmenu::perform (hub, updatesmenu::updateHub);
    EXPECT_EQ (hub.statusMessage, "unchanged");
    EXPECT_FALSE (hub.hubUpdating);
}

TEST (UpdatesMenu, ShortcutsShowBesideTheirItemsAndTheWindowMenuActs)
{
    TempHome home;
    HubComponent hub;
    settle (hub);

    // Gives one line per item, such as "2 Update All Plugins []", where empty brackets mean no
    // shortcut. The enabled state is left out, so item 3 is listed although it is disabled here.
    const auto shortcuts = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray out;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (!it.getItem().isSeparator)
                out.add (juce::String (it.getItem().itemID) + " " + it.getItem().text + " [" +
                         it.getItem().shortcutKeyDescription + "]");

        return out;
    };
    // Asks JUCE for the text instead of spelling it out, since the way the command key is
    // described depends on the platform.
    const auto shown = [] (char letter)
    { return juce::KeyPress (letter, juce::ModifierKeys::commandModifier, 0).getTextDescriptionWithIcons(); };

    EXPECT_EQ (shortcuts (updatesmenu::build (&hub)),
               juce::StringArray ("1 Check for Updates [" + shown ('R') + "]",
                                  "2 Update All Plugins []",
                                  "3 Update Orvo Hub []",
                                  "4 Install Audio Units []",
                                  "5 Install VST3 []"));
    EXPECT_EQ (shortcuts (windowmenu::build()),
               juce::StringArray ("101 Search [" + shown ('F') + "]",
                                  "102 Close Window [" + shown ('W') + "]",
                                  "103 Quit Orvo Hub [" + shown ('Q') + "]"));

    // Search puts the focus in the search box, as command-F does; the other two quit.
    int quits = 0;
    const auto quit = [&quits] { ++quits; };
    // Set beforehand so that the false expected below proves that the search item cleared it.
    hub.keyDriven = true;
    windowmenu::perform (&hub, windowmenu::findItem, quit);
    EXPECT_EQ (hub.keyFocus, hubui::listkeys::Focus::search);
    EXPECT_FALSE (hub.keyDriven);
    EXPECT_EQ (quits, 0);

    // Three calls, three quits: closing the window counts as quitting, and quitting works without
    // a hub.
    windowmenu::perform (&hub, windowmenu::closeWindow, quit);
    windowmenu::perform (&hub, windowmenu::quit, quit);
    windowmenu::perform (nullptr, windowmenu::quit, quit);
    EXPECT_EQ (quits, 3);

    // Neither call may reach the callback: searching has no hub to act on, and id 1 belongs to the
    // updates menu.
    windowmenu::perform (nullptr, windowmenu::findItem, quit);
    windowmenu::perform (&hub, 1, quit);
    EXPECT_EQ (quits, 3);
    // The ids of the two menus don't overlap, 101 to 103 here against 1 to 5 there, so an id alone
    // tells which menu it came from.
    EXPECT_TRUE (windowmenu::owns (windowmenu::findItem));
    EXPECT_FALSE (windowmenu::owns (updatesmenu::checkForUpdates));
}
