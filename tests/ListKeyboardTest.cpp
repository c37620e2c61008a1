/*
 * Drives the hub's main view with key presses and compares its state and its painted pixels with
 * tables of expectations. A Scene builds a hub with two plugins installed and a manifest merged,
 * then press() turns a line of words into keys, mouse moves and other actions, painting after
 * each. The first two tests read back selection, scroll, focus and side effects. The last two
 * compare frames painted with the keyboard in charge against frames where the mouse has taken
 * over, since a mouse move hides the keyboard's outline without moving its focus.
 */
#include "logic/Locations.h"
#include "support/FakeOpener.h"
#include "support/HubTestUtils.h"
#include "support/MouseEvents.h"
#include "support/RepaintWatch.h"
#include "support/TempHome.h"
#include "ui/NotesPanel.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

// The main view at the keyboard: key presses given to the component painted headless, judged by
// what the hub did and drew.
namespace
{
// Korvel has an update, Halvern is on the site but missing, Pellin is up to date; nothing
// answers at the archive URLs.
const char* siteManifest = R"({
    "items": {
        "Korvel": { "version": "2.0.0", "au": "Korvel/au.zip", "auSize": 10, "auSha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" },
        "Halvern": { "version": "1.0.0", "au": "Halvern/au.zip", "auSize": 10, "auSha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" },
        "Pellin": { "version": "1.0.0", "au": "Pellin/au.zip", "auSize": 10, "auSha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" }
    }
})";

// Writes just enough of a bundle to carry a version. Contents has to be made first, because the
// plist is written straight into it.
void installPlugin (const juce::String& key, const juce::String& version)
{
    const auto bundle = locations::componentsFolder().getChildFile (key + ".component");
    bundle.getChildFile ("Contents").createDirectory();
    bundle.getChildFile ("Contents/Info.plist")
        .replaceWithText ("<plist><dict><key>CFBundleShortVersionString</key><string>" + version +
                          "</string></dict></plist>");
}

// Turns one word of a key table into a key press. A misspelt word fails the test instead of
// passing as a key that does nothing.
juce::KeyPress keyNamed (const std::string& name)
{
    // On macOS this is the Command key; on Linux and Windows JUCE maps it to Ctrl.
    const auto command = juce::ModifierKeys::commandModifier;

    if (name == "Up")
        return juce::KeyPress (juce::KeyPress::upKey);
    if (name == "Down")
        return juce::KeyPress (juce::KeyPress::downKey);
    if (name == "Return")
        return juce::KeyPress (juce::KeyPress::returnKey);
    if (name == "Space")
        return juce::KeyPress (juce::KeyPress::spaceKey, 0, ' ');
    if (name == "Escape")
        return juce::KeyPress (juce::KeyPress::escapeKey);
    if (name == "Tab")
        return juce::KeyPress (juce::KeyPress::tabKey);
    if (name == "Shift-Tab")
        return juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);
    // Exactly one character may follow the prefix, so "Cmd-r" has five and name[4] is the r.
    if (name.size() == 5 && name.rfind ("Cmd-", 0) == 0)
        return juce::KeyPress (name[4], command, 0);

    ADD_FAILURE() << "no key " << name;
    return {};
}

// A settled hub at 1280 x 900 in a home of its own, painted once.
struct Scene
{
    // Members are built in this order and destroyed in reverse, so the home and the opener are
    // there before the hub and outlast it.
    TempHome home;
    FakeOpener opener;
    HubComponent hub;
    int quits = 0;

    // The bundles are on disk before the manifest is merged, so that Korvel at 1.0.0 is compared
    // with the site's 2.0.0 and comes out as outdated, while Pellin matches.
    Scene()
    {
        settle (hub);
        installPlugin ("Korvel", "1.0.0");
        installPlugin ("Pellin", "1.0.0");
        hub.mergeManifest (siteManifest, "http://127.0.0.1:9");
        // Quitting is counted here, so the tests can press command-Q and carry on.
        hub.onQuit = [this] { ++quits; };
        paintHeadless (hub);
    }

    // Presses the keys, painting between them as the window would; true when the last one was
    // taken. "Mouse" moves the mouse over the empty lower sidebar; "Notes" opens Korvel's notes
    // panel; "Loop" lets the message loop run what the keys posted.
    bool press (const std::string& names)
    {
        bool taken = false;
        juce::StringArray words;
        words.addTokens (juce::String (names), " ", "");

        // "Mouse", "Notes" and "Loop" leave taken as the last key set it. "SearchDown" goes to the
        // search box's own key handler, the other keys to the hub.
        for (const auto& word : words)
        {
            // Each move goes one pixel further down, 601, 602 and so on, because a move to the
            // place where the mouse already rests does not count as the mouse being used.
            if (word == "Mouse")
                hub.mouseMove (mouseAt (hub, 100, 600 + ++mouseMoves));
            else if (word == "Notes")
                hub.showNotes (hub.items[0]);
            else if (word == "SearchDown")
                taken = hub.search.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            else if (word == "Loop")
                juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            else
                taken = hub.keyPressed (keyNamed (word.toStdString()));

            paintHeadless (hub);
        }

        return taken;
    }

    int mouseMoves = 0;

    // An index outside the list, such as -1 for no selection, reads as "none".
    juce::String keyOf (int index) const
    {
        return juce::isPositiveAndBelow (index, static_cast<int> (hub.items.size()))
                   ? hub.items[static_cast<size_t> (index)].key
                   : juce::String ("none");
    }

    // What the keys changed: "" when nothing.
    std::string effects()
    {
        // The parts are added in a fixed order and joined with " | ", so a table row can state
        // them as one string: "busy Korvel | status Updating Korvel...".
        juce::StringArray out;
        juce::StringArray busy;

        // Busy items are listed in the order of the hub's items, not in the order they were
        // started.
        for (const auto& item : hub.items)
            if (item.busy)
                busy.add (item.key);

        if (!busy.isEmpty())
            out.add ("busy " + busy.joinIntoString (" "));

        // "Ready" is the resting text, and tab 0 below the resting tab; neither is reported.
        if (hub.statusMessage != "Ready")
            out.add ("status " + hub.statusMessage);

        if (hub.detailIndex >= 0)
            out.add ("detail " + keyOf (hub.detailIndex));

        if (quits > 0)
            out.add ("quit " + juce::String (quits));

        if (hub.selectedTab != 0)
            out.add ("tab " + juce::String (hub.selectedTab));

        if (hub.panel != nullptr)
            out.add ("panel");

        return out.joinIntoString (" | ").toStdString();
    }
};
} // namespace

// From the list, Tab goes to the check button, Update all, the four sidebar tabs, the Audio Units
// link and the search box, then back to the list. So five Tabs reach tabScripts, whose list is tab
// 2, and eight reach the search box. An open detail page puts its own buttons ahead of the check
// button, and an open notes panel keeps Tab on its close button.
TEST (ListKeyboard, KeysMoveTheSelectionAndActOnIt)
{
    using F = hubui::listkeys::Focus;
    struct Row
    {
        const char* name;
        const char* keys;
        const char* selected; // the keyboard selection's item
        // How far the list is scrolled, in pixels. The ten rows take 960, so the furthest is 960 -
        // 780 = 180. The ninth row ends at 9 * 96 = 864 and needs 864 - 780 = 84 to come fully
        // into view.
        float scroll;
        // Where the focus rests, even while the mouse hides it: after "Tab Tab Mouse" it is still
        // updateAll, though Return does nothing.
        F focus;
        // What effects() must return after the last key.
        const char* effects;
    };

    // Catalogue rows: 0 Korvel, 1 Halvern, 2 Pellin, ... 9 Drum Wisp; ten rows of 96 in a
    // 780-pixel viewport.
    const Row rows[] = {
        { "Down selects the first row", "Down", "Korvel", 0.0f, F::list, "" },
        { "Down again the next", "Down Down", "Halvern", 0.0f, F::list, "" },
        { "Up from nothing selects the last, scrolled into view", "Up", "DrumWisp", 180.0f, F::list, "" },
        { "Down holds at the last", "Up Down", "DrumWisp", 180.0f, F::list, "" },
        { "the ninth row scrolls in by as much as it needs",
          "Down Down Down Down Down Down Down Down Down",
          "Ledra",
          84.0f,
          F::list,
          "" },
        { "back to the first scrolls to the top", "Up Up Up Up Up Up Up Up Up Up Up", "Korvel", 0.0f, F::list, "" },
        { "Return opens the selected row's detail page", "Down Return", "Korvel", 0.0f, F::list, "detail Korvel" },
        { "Return with nothing selected does nothing", "Return", "none", 0.0f, F::list, "" },
        { "keys under an open detail page leave the list alone",
          "Down Return Down Space",
          "Korvel",
          0.0f,
          F::list,
          "detail Korvel" },
        { "Space installs a missing plugin",
          "Down Down Space",
          "Halvern",
          0.0f,
          F::list,
          "busy Halvern | status Updating Halvern..." },
        { "Space updates an outdated one",
          "Down Space",
          "Korvel",
          0.0f,
          F::list,
          "busy Korvel | status Updating Korvel..." },
        { "Space on an up-to-date row does nothing", "Down Down Down Space", "Pellin", 0.0f, F::list, "" },
        { "Space with nothing selected does nothing", "Space", "none", 0.0f, F::list, "" },
        { "command-R checks for updates", "Cmd-r", "none", 0.0f, F::list, "status Checking for updates..." },
        { "Tab rests on the check button, Return presses it",
          "Tab Return",
          "none",
          0.0f,
          F::check,
          "status Checking for updates..." },
        { "Tab twice rests on Update all, Space presses it",
          "Tab Tab Space",
          "none",
          0.0f,
          F::updateAll,
          "busy Korvel Halvern | status Updating 2 plugins in the background..." },
        { "Shift-Tab from the list goes back to the search box", "Down Shift-Tab", "none", 0.0f, F::search, "" },
        { "Tab from Update all goes on to the sidebar's first tab", "Tab Tab Tab", "none", 0.0f, F::tabAll, "" },
        { "Return on a tab shows its list", "Tab Tab Tab Tab Tab Return", "none", 0.0f, F::tabScripts, "tab 2" },
        { "Space on the Updates tab", "Tab Tab Tab Tab Tab Tab Space", "none", 0.0f, F::tabUpdates, "tab 3" },
        { "Shift-Tab from the search box goes round to the Audio Units link",
          "Shift-Tab Shift-Tab",
          "none",
          0.0f,
          F::audioUnits,
          "" },
        { "past the link Tab goes round to the search box",
          "Tab Tab Tab Tab Tab Tab Tab Tab",
          "none",
          0.0f,
          F::search,
          "" },
        { "command-F goes to the search box and drops the selection", "Down Cmd-f", "none", 0.0f, F::search, "" },
        { "Tab from the search box selects the list's first row", "Cmd-f Tab", "Korvel", 0.0f, F::list, "" },
        { "the mouse hides Update all's focus: Return does nothing",
          "Tab Tab Mouse Return",
          "none",
          0.0f,
          F::updateAll,
          "" },
        { "the mouse hides the check button's focus: Space does nothing",
          "Tab Mouse Space",
          "none",
          0.0f,
          F::check,
          "" },
        { "Shift-Tab shows a focus again, Return acts on it",
          "Tab Mouse Shift-Tab Return",
          "Korvel",
          0.0f,
          F::list,
          "detail Korvel" },
        { "Tab with the notes panel open rests on its close button alone",
          "Notes Tab Tab",
          "none",
          0.0f,
          F::panelClose,
          "panel" },
        { "Return on the panel's close button closes it", "Notes Tab Return Loop", "none", 0.0f, F::list, "" },
        { "Tab over the detail page goes to its back link",
          "Down Return Tab",
          "Korvel",
          0.0f,
          F::pageBack,
          "detail Korvel" },
        { "Return on the page's action button updates the item",
          "Down Return Tab Tab Return",
          "Korvel",
          0.0f,
          F::pageAction,
          "busy Korvel | status Updating Korvel... | detail Korvel" },
        { "Space on the page's back link closes it, the selection shows again",
          "Down Down Return Tab Space Loop",
          "Halvern",
          0.0f,
          F::list,
          "" },
        { "past the page's buttons Tab reaches the check button, Return presses it",
          "Down Return Tab Tab Tab Tab Return",
          "Korvel",
          0.0f,
          F::check,
          "status Checking for updates... | detail Korvel" },
        { "Space presses Update all over the detail page",
          "Down Return Tab Tab Tab Tab Tab Space",
          "Korvel",
          0.0f,
          F::updateAll,
          "busy Korvel Halvern | status Updating 2 plugins in the background... | detail Korvel" },
        { "Up and Down under the detail page still leave the list alone",
          "Down Return Tab Down",
          "Korvel",
          0.0f,
          F::pageBack,
          "detail Korvel" },
        { "Down in the search box moves into the list", "Cmd-f SearchDown", "Korvel", 0.0f, F::list, "" },
        { "command-Q quits", "Cmd-q", "none", 0.0f, F::list, "quit 1" },
        { "command-W quits as well", "Cmd-w", "none", 0.0f, F::list, "quit 1" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A new scene for each row, so that no selection, busy item or open page carries over to
        // the next.
        Scene s;
        s.press (row.keys);
        // keyRow counts as a selection only while the keyboard is in charge; otherwise the table
        // expects "none".
        const auto selected = s.hub.keyDriven ? s.keyOf (s.hub.keyRow) : juce::String ("none");
        EXPECT_EQ (selected, juce::String (row.selected));
        EXPECT_FLOAT_EQ (s.hub.scroll, row.scroll);
        EXPECT_EQ (s.hub.keyFocus, row.focus);
        EXPECT_EQ (s.effects(), row.effects);
    }
}

// One Escape closes one thing: the notes panel first, then the detail page, then the search text.
// With none of them there the key is reported as not taken.
TEST (ListKeyboard, EscapeClosesTheInnermostFirst)
{
    struct Row
    {
        const char* name;
        bool panel;
        bool detail;
        // Put into the search box before anything is opened; "" leaves the search empty.
        const char* search;
        const char* after; // what is still open
        bool taken;
    };

    const Row rows[] = {
        { "the notes panel over the detail page", true, true, "", "detail", true },
        { "the detail page, the search text stays", false, true, "kor", "detail closed, search kor", true },
        { "the search text", false, false, "kor", "search ", true },
        { "nothing open: the key goes on", false, false, "", "search ", false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Scene s;
        // The text first: typing closes a detail page.
        s.hub.search.setText (row.search);
        // Korvel is the first item of the catalogue, so its index serves both openDetail and
        // items.
        const auto korvel = 0;

        if (row.detail)
            s.hub.openDetail (korvel);

        if (row.panel)
            s.hub.showNotes (s.hub.items[korvel]);

        const bool taken = s.press ("Escape");

        // Describes what is left in the form of the table. For the second row the page is gone and
        // the text is not, which gives "detail closed, search kor".
        juce::StringArray open;

        if (s.hub.panel != nullptr)
            open.add ("panel");

        // "detail closed" is added just for rows that opened a page, so the others do not claim to
        // have closed one.
        if (s.hub.detailPage != nullptr)
            open.add ("detail");
        else if (row.detail)
            open.add ("detail closed");

        // The panel row leaves the search out, and its expected text is "detail" alone.
        if (!row.panel)
            open.add ("search " + s.hub.search.getText());

        EXPECT_EQ (open.joinIntoString (", "), juce::String (row.after));
        EXPECT_EQ (taken, row.taken);
    }
}

TEST (ListKeyboard, SelectionIsDrawnOnlyWhileTheKeyboardDrivesIt)
{
    Scene s;
    // The mouse rests on the empty sidebar.
    s.hub.mouseMove (mouseAt (s.hub, 100, 600));
    // The reference frame. The mouse is already resting on the sidebar, so later differences come
    // from the keyboard and not from hovering.
    const auto untouched = paintHeadless (s.hub);
    // Colours are compared as hex text without alpha, which makes a failed comparison readable.
    const auto hex = [] (const juce::Image& image, int x, int y)
    { return image.getPixelAt (x, y).toDisplayString (false).toStdString(); };
    const auto edge = hubui::focusRing.toDisplayString (false).toStdString();
    // The fill expected inside the selected row.
    const auto hover = juce::Colour (0xff222224).toDisplayString (false).toStdString();

    // Halvern's row spans 188 to 284; its top rule stays, the outline is inside it.
    s.press ("Down Down");
    auto frame = paintHeadless (s.hub);
    EXPECT_EQ (hex (frame, 600, 188), palette::line.toDisplayString (false).toStdString());
    // Rows are 96 pixels high, so 188 + 96 = 284 is where the next one starts and 283 is this
    // row's last line. The outline runs along 189 and 283, and down the columns 200 and 1279, the
    // last one of the window.
    EXPECT_EQ (hex (frame, 600, 189), edge);
    EXPECT_EQ (hex (frame, 600, 283), edge);
    EXPECT_EQ (hex (frame, 200, 230), edge);
    EXPECT_EQ (hex (frame, 1279, 230), edge);
    EXPECT_EQ (hex (frame, 600, 200), hover);
    // The first Down selected Korvel and the second moved on, so its row has to look as it did
    // before any key.
    EXPECT_EQ (hex (frame, 600, 100), hex (untouched, 600, 100)) << "Korvel's row is no longer selected";

    // The move the framework repeats where the mouse rests, as a page comes or goes, keeps it.
    s.hub.mouseMove (mouseAt (s.hub, 100, 600));
    // The position is the one the mouse already had, so the keyboard stays in charge; ten pixels
    // further down, below, it does not.
    EXPECT_TRUE (s.hub.keyDriven);
    EXPECT_EQ (hex (paintHeadless (s.hub), 600, 189), edge);

    // The mouse moving anywhere gives the frame back as the mouse alone would draw it.
    s.hub.mouseMove (mouseAt (s.hub, 100, 610));
    EXPECT_FALSE (s.hub.keyDriven);
    frame = paintHeadless (s.hub);

    // Every third pixel each way keeps the comparison short and still crosses a leftover outline:
    // its top line at 189 is 63 * 3. ASSERT stops at the first difference instead of reporting
    // thousands.
    for (int y = 0; y < frame.getHeight(); y += 3)
        for (int x = 0; x < frame.getWidth(); x += 3)
            ASSERT_EQ (frame.getPixelAt (x, y), untouched.getPixelAt (x, y)) << x << ", " << y;

    // Tab on a header button outlines it two pixels out.
    s.press ("Tab");
    frame = paintHeadless (s.hub);
    const auto check = s.hub.checkRect;
    EXPECT_EQ (hex (frame, check.getX() - 2, check.getCentreY()), edge);
    // The same pixel shows the bar's plain colour in the reference frame, so the outline is what
    // changed it.
    EXPECT_EQ (hex (untouched, check.getX() - 2, check.getCentreY()),
               palette::bar.toDisplayString (false).toStdString());
    // The outline belongs to one button at a time.
    EXPECT_NE (hex (frame, s.hub.updateAllRect.getX() - 2, check.getCentreY()), edge);

    // A click ends it as well.
    s.hub.mouseDown (mouseAt (s.hub, 100, 600));
    EXPECT_EQ (paintHeadless (s.hub).getPixelAt (check.getX() - 2, check.getCentreY()),
               untouched.getPixelAt (check.getX() - 2, check.getCentreY()));
}

namespace
{
// The contrast ratio of two colours, as the web content accessibility guidelines define it.
double contrast (juce::Colour a, juce::Colour b)
{
    // Relative luminance, from 0 for black to 1 for white. Each channel is first turned from its
    // gamma-encoded value into linear light, and the three weights, which add up to 1, then count
    // green most and blue least.
    const auto luminance = [] (juce::Colour c)
    {
        const auto channel = [] (juce::uint8 v)
        {
            const auto s = static_cast<double> (v) / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
    };
    const auto la = luminance (a);
    const auto lb = luminance (b);
    // The lighter colour goes on top, so the order of the arguments does not matter and equal
    // colours give 1. White on black is 1.05 / 0.05 = 21.
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}
} // namespace

TEST (ListKeyboard, FocusOutlinesStandOutFromWhatTheyFallOn)
{
    // Pins the formula at its upper end before the rows rely on it. The pair on the next line
    // comes out far below the 3.0 asked for at the end.
    EXPECT_NEAR (contrast (juce::Colours::white, juce::Colours::black), 21.0, 1e-9);
    EXPECT_NEAR (contrast (juce::Colour (0xff38383b), juce::Colour (0xff222224)), 1.36, 0.01) << "the old outline";

    struct Row
    {
        const char* name;
        const char* keys;
    };

    // One row for each kind of place the outline can fall on, since the colours around it differ.
    // The keys bring the focus there and leave it showing.
    const Row rows[] = {
        { "a row the mouse left", "Down" },
        { "a row beneath another", "Down Down Down" },
        { "the check button", "Tab" },
        { "Update all", "Tab Tab" },
        { "the selected tab", "Tab Tab Tab" },
        { "a tab not selected", "Tab Tab Tab Tab" },
        { "the Audio Units link", "Shift-Tab Shift-Tab" },
        { "the detail page's back link", "Down Return Tab" },
        { "the detail page's action button", "Down Return Tab Tab" },
        { "the detail page's Open button", "Down Return Tab Tab Tab" },
        { "the notes panel's close button", "Notes Tab" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Scene s;
        s.press (row.keys);
        const auto focused = frameOf (s.hub);

        // The same window with the keyboard's focus hidden: what the outline falls on.
        s.hub.mouseMove (mouseAt (s.hub, 100, 700));
        const auto plain = frameOf (s.hub);
        int outlined = 0;
        // Starts above 21, the highest ratio there is, so the first pixel measured replaces it.
        double weakest = 100.0;

        // Leaves out the outermost pixels, so that the neighbours read below stay inside both
        // images.
        for (int y = 1; y < focused.getHeight() - 1; ++y)
            for (int x = 1; x < focused.getWidth() - 1; ++x)
            {
                // A line of the outline's colour, where the plain window has none: a glyph's edge that
                // happens to take the colour is no line.
                const auto ring = [&] (int px, int py) { return focused.getPixelAt (px, py) == hubui::focusRing; };

                // A pixel counts when it has the ring colour in the focused frame alone and both
                // its left and right, or both its upper and lower, neighbours have it too. A
                // corner has one of each and is passed over, which does not matter among so many.
                if (!ring (x, y) || plain.getPixelAt (x, y) == hubui::focusRing ||
                    !((ring (x - 1, y) && ring (x + 1, y)) || (ring (x, y - 1) && ring (x, y + 1))))
                    continue;

                ++outlined;

                // Measured against the plain window under the pixel and on its four sides, so a
                // line between two surfaces has to stand out from both. The first pair is spelled
                // out to give the list its type.
                for (const auto& [dx, dy] : { std::pair{ 0, 0 }, { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } })
                    weakest = std::min (weakest, contrast (hubui::focusRing, plain.getPixelAt (x + dx, y + dy)));
            }

        // With no outline found, weakest would still be 100 and the check below would pass on
        // nothing. The threshold also turns away a handful of stray pixels.
        EXPECT_GT (outlined, 40) << "no outline drawn";
        // The lowest ratio found anywhere along the outline decides, not an average, so one
        // stretch that blends into its surroundings fails the row.
        EXPECT_GE (weakest, 3.0);
    }
}
