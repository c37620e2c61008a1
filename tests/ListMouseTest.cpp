/*
 * Drives the real HubComponent with synthesized mouse events and compares hover state, cursor,
 * scroll offset and side effects with tables. A Scene gives the hub a temporary home and a fake
 * opener, puts it into a chosen start state and paints it once, because the tests aim at
 * rectangles that the hub keeps, such as hits and checkRect. A position is a function of the
 * scene, worked out only after that paint. What a click did is boiled down to one line of text, so
 * an unexpected extra effect fails a case just as a lacking one does.
 */
#include "logic/Locations.h"
#include "support/FakeOpener.h"
#include "support/HubTestUtils.h"
#include "support/MouseEvents.h"
#include "support/TempHome.h"
#include "ui/Panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// The main view's mouse handlers, driven with synthesized events on a component painted
// headless, and judged by what the hub really did.
namespace
{
// Korvel has an update and notes, Halvern is on the site but missing, Pellin is up to date, the
// rest are not published; a newer hub is offered. Nothing answers at the archive URLs.
const char* siteManifest = R"({
    "items": {
        "Korvel": { "version": "2.0.0", "au": "Korvel/au.zip", "auSize": 10, "auSha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "notes": "2.0.0\n- Warmer" },
        "Halvern": { "version": "1.0.0", "au": "Halvern/au.zip", "auSize": 10, "auSha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" },
        "Pellin": { "version": "1.0.0", "au": "Pellin/au.zip", "auSize": 10, "auSha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" }
    },
    "hub": { "version": "1.8.0", "url": "hub/hub.zip", "size": 10, "sha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" }
})";

// Decides what the Scene constructor does between settling the hub and painting it. The site,
// detailOpen and scrolled states share the same plugins and manifest, so their results differ only
// by the page or the offset.
enum class Start
{
    site,       // the manifest above merged, Korvel 1.0.0 and Pellin 1.0.0 on disk
    offline,    // nothing on the site, nothing on disk
    detailOpen, // as site, with Pellin's detail page open
    scrolled,   // as site, 60 pixels down: Korvel's buttons sit under the column headings
};

void installPlugin (const juce::String& key, const juce::String& version)
{
    // The bundle holds nothing but an Info.plist with the version. createDirectory also makes
    // missing parents, so the first call brings the components folder itself into being.
    const auto bundle = locations::componentsFolder().getChildFile (key + ".component");
    bundle.getChildFile ("Contents").createDirectory();
    bundle.getChildFile ("Contents/Info.plist")
        .replaceWithText ("<plist><dict><key>CFBundleShortVersionString</key><string>" + version +
                          "</string></dict></plist>");
}

// A settled hub at 1280 x 900 in a home of its own, painted once.
struct Scene
{
    // Members are built in this order and destroyed in reverse, so the temporary home and the fake
    // opener are in place before the hub is constructed and outlast it. Keep hub after them.
    TempHome home;
    FakeOpener opener;
    HubComponent hub;

    explicit Scene (Start start = Start::site)
    {
        // The hub has to come to rest before the state is set up, so that its own start-up work
        // does not mix with what the test prepares.
        settle (hub);

        if (start != Start::offline)
        {
            // The bundles are on disk before the manifest is merged. Against it Korvel is behind,
            // 1.0.0 to 2.0.0, and Pellin is level at 1.0.0.
            installPlugin ("Korvel", "1.0.0");
            installPlugin ("Pellin", "1.0.0");
            hub.mergeManifest (siteManifest, "http://127.0.0.1:9");
        }

        if (start == Start::detailOpen)
            hub.openDetail (indexOf ("Pellin"));

        // Set before the paint, so the button areas are recorded at their shifted places. An
        // offset of 60 is within the limit of 180 and survives the paint; it moves Korvel's row
        // top from 92 to 32.
        if (start == Start::scrolled)
            hub.scroll = 60.0f;

        // Read after the installs, so a folder made by installPlugin is not reported as something
        // the click did.
        componentsBefore = locations::componentsFolder().exists();
        paintHeadless (hub);
    }

    bool componentsBefore = false;

    // An unknown key marks the test as failed but does not stop it; the caller goes on with -1.
    int indexOf (const juce::String& key) const
    {
        for (size_t i = 0; i < hub.items.size(); ++i)
            if (hub.items[i].key == key)
                return static_cast<int> (i);

        ADD_FAILURE() << "no item " << key;
        return -1;
    }

    // Looks through the areas held in hub.hits, so the button must belong to a row that was
    // painted. The action numbers used here are 0 for Open, 1 for Install or Update and 4 for
    // What's new.
    HubComponent::Hit hitOf (const juce::String& key, int action) const
    {
        for (const auto& hit : hub.hits)
            if (hit.index == indexOf (key) && hit.action == action)
                return hit;

        ADD_FAILURE() << "no button " << action << " recorded for " << key;
        return {};
    }

    // Puts the three hover fields into one string, so a single comparison also proves that the
    // other two are clear. -1 means none. The header buttons use 100 and 101 in the button field,
    // and sidebar entries show up in the side field.
    std::string hover() const
    {
        return "row " + std::to_string (hub.hoverRow) + ", button " + std::to_string (hub.hoverButton) + ", side " +
               std::to_string (hub.hoverSide);
    }

    bool pointingHand() { return hub.getMouseCursor() == juce::MouseCursor::PointingHandCursor; }

    // What a click changed, from a freshly built scene: "" when nothing.
    std::string effects (int detailBefore)
    {
        // The parts are added in a fixed order: busy, status, tab, detail, panel, reveal, folder.
        // An expected string with two effects has to follow it, as in "tab 2 | detail closed".
        juce::StringArray out;
        juce::StringArray busy;

        for (const auto& item : hub.items)
            if (item.busy)
                busy.add (item.key);

        if (!busy.isEmpty())
            out.add ("busy " + busy.joinIntoString (" "));

        // "Ready" and, below, tab 0 are the resting values, so they are left out of the text.
        if (hub.statusMessage != "Ready")
            out.add ("status " + hub.statusMessage);

        if (hub.selectedTab != 0)
            out.add ("tab " + juce::String (hub.selectedTab));

        // Compared with the index before the click, since a detailOpen scene starts with a page
        // open. Leaving that page as it was must count as no effect.
        if (hub.detailIndex != detailBefore)
            out.add ("detail " + (hub.detailIndex < 0 ? juce::String ("closed")
                                                      : hub.items[static_cast<size_t> (hub.detailIndex)].key));

        if (hub.panel != nullptr)
            out.add ("panel " + hub.panel->title);

        // The temporary home's path is not known beforehand, so it is replaced with ~ to make the
        // text comparable.
        for (const auto& opened : opener.opened())
            out.add ("reveal " + opened.replace (home.path().getFullPathName(), "~"));

        // Catches a click that creates the folder merely by trying to show it.
        if (!componentsBefore && locations::componentsFolder().exists())
            out.add ("made the Audio Units folder");

        return out.joinIntoString (" | ").toStdString();
    }
};

using Where = std::function<juce::Point<int> (const Scene&)>;

Where at (int x, int y)
{
    // x and y are captured by value because the function returned here is called long after at has
    // ended.
    return [x, y] (const Scene&) { return juce::Point<int> (x, y); };
}

Where centreOf (const char* key, int action)
{
    // The button is looked up when the function runs, not when the table is built, because no
    // scene exists at that point. Only the pointer to key is kept, so it must outlive the table,
    // as a string literal does.
    return [key, action] (const Scene& s) { return s.hitOf (key, action).area.getCentre(); };
}

// Four pixels left of a button: between it and the next one when they sit 8 apart.
Where leftOf (const char* key, int action)
{
    return [key, action] (const Scene& s)
    {
        const auto area = s.hitOf (key, action).area;
        return juce::Point<int> (area.getX() - 4, area.getCentreY());
    };
}

// Just inside the top of a button that starts below the footer's top edge.
Where underFooter (const char* key, int action)
{
    return [key, action] (const Scene& s)
    {
        const auto area = s.hitOf (key, action).area;
        // Guards the premise of the case: if the layout moved the button up past the footer's
        // edge, at 872 for a height of 900, the click would no longer test what the footer covers.
        EXPECT_GE (area.getY(), s.hub.getHeight() - 28);
        return juce::Point<int> (area.getCentreX(), area.getY() + 2);
    };
}
} // namespace

TEST (ListMouse, WhatEachPlaceHoversAndDoes)
{
    // A row is found from y as (y - 92 + offset) / 96, rounded down: y 236 gives row 1, and 865
    // gives row 8. The footer starts at 872, so 865 still opens Ledra's page, while 885 hovers the
    // same row and does nothing.
    struct Row
    {
        const char* name;
        Start start;
        Where where;
        const char* hover;
        // The hand belongs to buttons and sidebar entries. A row's picture opens a page on a click
        // and still shows the ordinary cursor.
        bool hand;
        // An empty string claims that the click changed nothing that effects looks at.
        const char* effects;
    };

    // Catalogue rows: 0 Korvel, 1 Halvern, 2 Pellin, ... 8 Orvo Ledra (top 860, its buttons
    // under the footer at 872), 9 Drum Wisp (not drawn).
    const Row rows[] = {
        { "check button, two updates",
          Start::site,
          [] (const Scene& s) { return s.hub.checkRect.getCentre(); },
          "row -1, button 100, side -1",
          true,
          "status Checking for updates..." },
        { "check button, site never reached",
          Start::offline,
          [] (const Scene& s) { return s.hub.checkRect.getCentre(); },
          "row -1, button 100, side -1",
          true,
          "status Checking for updates..." },
        { "update all",
          Start::site,
          [] (const Scene& s) { return s.hub.updateAllRect.getCentre(); },
          "row -1, button 101, side -1",
          true,
          "busy Korvel Halvern | status Updating 2 plugins in the background..." },
        { "Plugins tab", Start::site, at (100, 134), "row -1, button -1, side 1", true, "tab 1" },
        { "Scripts tab closes the detail page",
          Start::detailOpen,
          at (15, 151),
          "row -1, button -1, side 2",
          true,
          "tab 2 | detail closed" },
        { "folder link",
          Start::site,
          at (100, 266),
          "row -1, button -1, side 11",
          true,
          "reveal ~/Library/Audio/Plug-Ins" },
        // Nothing installed yet: no folder to show, and none is made to have one.
        { "folder link, no plugin installed",
          Start::offline,
          at (100, 266),
          "row -1, button -1, side 11",
          true,
          "status No Audio Units yet. Plugins you install go to ~/Library/Audio/Plug-Ins/Components." },
        // Outside a bundle the update refuses at once: it never hands the script a guessed path.
        { "hub update line",
          Start::site,
          at (100, 340),
          "row -1, button -1, side 30",
          true,
          "status Hub update failed. The log is in ~/Library/Logs/Orvo Hub/hub-update.log" },
        { "Open",
          Start::site,
          centreOf ("Korvel", 0),
          "row 0, button 0, side -1",
          true,
          "status Open Logic and load Korvel from Audio Units > Velquor." },
        { "Update",
          Start::site,
          centreOf ("Korvel", 1),
          "row 0, button 1, side -1",
          true,
          "busy Korvel | status Updating Korvel..." },
        { "Install on the second row",
          Start::site,
          centreOf ("Halvern", 1),
          "row 1, button 1, side -1",
          true,
          "busy Halvern | status Updating Halvern..." },
        { "What's new",
          Start::site,
          centreOf ("Korvel", 4),
          "row 0, button 4, side -1",
          true,
          "panel Korvel patch notes" },
        { "gap between Update and Open",
          Start::site,
          leftOf ("Korvel", 0),
          "row 0, button -1, side -1",
          false,
          "detail Korvel" },
        { "picture", Start::site, at (286, 236), "row 1, button -1, side -1", false, "detail Halvern" },
        { "picture while a detail page is open",
          Start::detailOpen,
          at (286, 140),
          "row 0, button -1, side -1",
          false,
          "" },
        { "header outside the buttons", Start::site, at (600, 26), "row -1, button -1, side -1", false, "" },
        { "column headings", Start::site, at (600, 70), "row -1, button -1, side -1", false, "" },
        { "button under the headings",
          Start::scrolled,
          centreOf ("Korvel", 0),
          "row -1, button -1, side -1",
          false,
          "" },
        { "sidebar below the entries", Start::site, at (100, 600), "row -1, button -1, side -1", false, "" },
        // The footer finds the row behind it but takes no click.
        { "footer", Start::site, at (600, 885), "row 8, button -1, side -1", false, "" },
        { "row above the footer", Start::site, at (600, 865), "row 8, button -1, side -1", false, "detail Ledra" },
        { "button under the footer", Start::site, underFooter ("Ledra", 0), "row 8, button -1, side -1", false, "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The expected text doubles as a switch. Only the folder link with plugins installed
        // contains "reveal"; the same link in the offline scene reports a status instead, so it
        // runs everywhere and waits for nothing.
        const auto reveals = std::string (row.effects).find ("reveal") != std::string::npos;

        if (reveals && !FakeOpener::catchesOpens)
            continue; // the folder link reveals in Finder on a Mac

        // A new scene for each case, because effects measures against the resting state and a
        // click would leave traces for the next one.
        Scene scene (row.start);
        const auto p = row.where (scene);
        // Has to be read before mouseDown, which may open or close the page.
        const int detailBefore = scene.hub.detailIndex;

        scene.hub.mouseMove (mouseAt (scene.hub, p.x, p.y));
        EXPECT_EQ (scene.hover(), row.hover);
        EXPECT_EQ (scene.pointingHand(), row.hand);

        scene.hub.mouseDown (mouseAt (scene.hub, p.x, p.y));

        // The file manager is started detached: give it the time to write down its call.
        if (reveals)
        {
            // The wait ends as soon as a call is recorded. The other cases read their effects
            // straight after the click, while the items they started are still busy.
            EXPECT_TRUE (runUntil ([&] { return !scene.opener.opened().isEmpty(); }, 10000));
        }

        EXPECT_EQ (scene.effects (detailBefore), row.effects);
    }
}

TEST (ListMouse, CursorTurnsBackAndLeavingClearsEveryHighlight)
{
    Scene scene;
    auto& hub = scene.hub;
    const auto update = hub.updateAllRect.getCentre();

    hub.mouseMove (mouseAt (hub, update.x, update.y));
    ASSERT_TRUE (scene.pointingHand());

    // Row 0 spans y 92 to 188, so this moves from a button to a place that is no button, and the
    // cursor has to turn back.
    hub.mouseMove (mouseAt (hub, 286, 140));
    EXPECT_EQ (scene.hover(), "row 0, button -1, side -1");
    EXPECT_FALSE (scene.pointingHand());

    hub.mouseMove (mouseAt (hub, update.x, update.y));
    // The exit event still carries a position inside the button, so the highlight must go because
    // the mouse left, not because of where the event lies.
    hub.mouseExit (mouseAt (hub, update.x, update.y));
    EXPECT_EQ (scene.hover(), "row -1, button -1, side -1");
}

TEST (ListMouse, WheelScrollsTheListByItsUnitsWithinItsEnds)
{
    // A wheel step moves 120 pixels for each unit of deltaY and a smooth one 300, and a positive
    // delta goes toward the top. So 0.25 takes 100 to 70 or to 25, and a smooth -1 would reach 400
    // but stops at 180.
    struct Row
    {
        const char* name;
        // The list begins at x 200. At 199 the wheel is over the sidebar and leaves the offset
        // alone.
        int x;
        float from;
        float deltaY;
        bool smooth;
        float expected;
    };

    // Ten rows in a 780-pixel viewport: the offset runs from 0 to 180.
    const Row rows[] = {
        { "a notch toward the top", 600, 100.0f, 0.25f, false, 70.0f },
        { "a trackpad toward the top", 600, 100.0f, 0.25f, true, 25.0f },
        { "a notch down", 600, 0.0f, -0.25f, false, 30.0f },
        { "never above the first row", 600, 100.0f, 1.0f, false, 0.0f },
        { "never past the last row", 600, 100.0f, -1.0f, true, 180.0f },
        { "over the sidebar", 199, 100.0f, -1.0f, false, 100.0f },
        { "at the list's left edge", 200, 100.0f, -0.25f, false, 130.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Scene scene;
        scene.hub.scroll = row.from;

        // The braces zero the fields that the test does not set.
        juce::MouseWheelDetails wheel{};
        wheel.deltaY = row.deltaY;
        wheel.isSmooth = row.smooth;
        scene.hub.mouseWheelMove (mouseAt (scene.hub, row.x, 400), wheel);

        EXPECT_FLOAT_EQ (scene.hub.scroll, row.expected);
    }
}

TEST (ListMouse, HoverFollowsTheContentUnderAStillMouse)
{
    Scene scene;
    auto& hub = scene.hub;
    hub.mouseMove (mouseAt (hub, 286, 140));
    ASSERT_EQ (hub.hoverRow, 0);

    juce::MouseWheelDetails wheel{};
    wheel.deltaY = -1.0f;
    hub.mouseWheelMove (mouseAt (hub, 286, 140), wheel);

    // One coarse unit scrolls 120 pixels. The mouse at y 140 is then 140 - 92 + 120 = 168 into the
    // content, which is row 1, although no mouseMove was sent.
    EXPECT_FLOAT_EQ (hub.scroll, 120.0f);
    EXPECT_EQ (scene.hover(), "row 1, button -1, side -1");
}

TEST (ListMouse, TabSwitchKeepsTheOffsetUntilThePaintClampsIt)
{
    struct Row
    {
        int tab;
        float expected; // after the next paint
    };

    // At 620 high the viewport holds 500 pixels: eight plugins (768) can stay at 200, the one
    // script (96) fits and goes back to 0.
    const Row rows[] = { { 1, 200.0f }, { 2, 0.0f } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.tab);
        Scene scene;
        auto& hub = scene.hub;
        // The lower window makes room for the case: ten rows allow an offset of up to 960 - 500 =
        // 460, so 200 stands before the tab changes.
        hub.setSize (1280, 620);
        hub.scroll = 200.0f;
        paintHeadless (hub);
        ASSERT_FLOAT_EQ (hub.scroll, 200.0f);

        // The tab's place is taken after the repaint at the new size, and sideHits is indexed by
        // tab number here.
        const auto tab = hub.sideHits[static_cast<size_t> (row.tab)].first.getCentre();
        hub.mouseDown (mouseAt (hub, tab.x, tab.y));
        EXPECT_EQ (hub.selectedTab, row.tab);
        // The click alone leaves 200 in place even for the single script, where it is out of range
        // until the next paint.
        EXPECT_FLOAT_EQ (hub.scroll, 200.0f);

        paintHeadless (hub);
        EXPECT_FLOAT_EQ (hub.scroll, row.expected);
    }
}

TEST (ListMouse, VisibleItemsFollowTheTabAndTheSearchBox)
{
    // The search ignores case and outer blanks, works within the chosen tab, and looks at more
    // than the key: "REVERB" finds Halvern, and "drum" finds Darrow as well as DrumWisp. Blanks
    // alone filter nothing.
    struct Row
    {
        int tab;
        const char* search;
        // Keys in catalogue order, joined by spaces; an empty string expects no items.
        const char* keys;
    };

    // The table keeps raw pointers into these two strings, so they must stay alive and unchanged
    // until the loop is done.
    const juce::String all = "Korvel Halvern Pellin Darrow Tressel Movane Ferrin Gavrel Ledra DrumWisp";
    const juce::String plugins = "Korvel Halvern Pellin Darrow Tressel Movane Ferrin Gavrel";

    // Halvern and the app have updates.
    const Row rows[] = {
        { 0, "", all.toRawUTF8() },
        { 1, "", plugins.toRawUTF8() },
        { 2, "", "DrumWisp" },
        { 3, "", "Halvern Ledra" },
        { 0, "  oRVO LEDra ", "Ledra" },
        { 0, "REVERB", "Halvern" },
        { 0, "drum", "Darrow DrumWisp" },
        { 0, "   ", all.toRawUTF8() },
        { 3, "   ", "Halvern Ledra" },
        { 1, "ledra", "" },
        { 2, "ledra", "" },
        { 3, "drum", "" },
        { 2, " Drum ", "DrumWisp" },
    };

    Scene scene (Start::offline);
    auto& hub = scene.hub;

    // No message loop runs from here on, so no tick rescans these away.
    for (const auto key : { "Halvern", "Ledra" })
    {
        // This is a reference into the hub's own list. Being on the site without being installed
        // is enough to put an item on the updates tab.
        auto& item = hub.items[static_cast<size_t> (scene.indexOf (key))];
        item.onSite = true;
        item.remoteVersion = "1.0.0";
    }

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.tab) + " '" + row.search + "'");
        // One scene serves all the cases, since each sets both the tab and the search text, the
        // only inputs that vary.
        hub.selectedTab = row.tab;
        // No listener is told of the change, so visibleItems has to read the text from the box
        // when it is called.
        hub.search.setText (row.search, juce::dontSendNotification);

        juce::StringArray keys;
        for (const auto* item : hub.visibleItems())
            keys.add (item->key);

        EXPECT_EQ (keys.joinIntoString (" "), juce::String (row.keys));
    }
}
