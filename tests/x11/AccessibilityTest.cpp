/*
 * Checks a real HubComponent by walking its tree of accessibility handlers: elements are found by
 * role and title, their values and states are read, and their actions are invoked in place of
 * mouse clicks. The fixture owns one hub per test, shown on the desktop under a temporary home
 * folder. Tests change the hub's fields directly or through an action, repaint, and then look
 * elements up again, so what they check is the tree as it stands after the change. Menus, jobs and
 * closing pages finish on the message loop, so those steps wait with runUntil before the next one
 * relies on them.
 */
#include "support/FakeOpener.h"
#include "support/HubTestUtils.h"
#include "support/TempHome.h"
#include "ui/DetailPage.h"
#include "ui/Panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The window as a screen reader reads and works it: through the framework's accessibility
// handlers, which exist only for a component inside a window on the desktop.
namespace
{
using Role = juce::AccessibilityRole;

class Accessibility : public ::testing::Test
{
protected:
    // Declared before hub, so HOME already points at the temporary folder when the hub is
    // constructed and is put back only after the hub is destroyed. Moving it below hub would let
    // the hub start and end with the real home.
    TempHome home;
    FakeOpener opener;
    HubComponent hub;
    juce::StringArray announced;

    // The order matters. The hub settles before the callback is attached, so start-up messages
    // stay out of announced and a test can expect its own message at index 0. The hub must then be
    // on the desktop before anything asks for a handler.
    void SetUp() override
    {
        settle (hub);
        hub.onAnnouncement = [this] (const juce::String& words) { announced.add (words); };
        hub.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        hub.setVisible (true);
        paintHeadless (hub);
    }

    void TearDown() override
    {
        // Dismissing menus and cancelling modal components only starts their closing; the message
        // loop has to run for them to go. The wait lets that happen while the hub is still on the
        // desktop, so nothing modal is carried into the next test.
        juce::PopupMenu::dismissAllActiveMenus();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        runUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 5000);
        hub.removeFromDesktop();
    }

    juce::AccessibilityHandler& root()
    {
        auto* handler = hub.getAccessibilityHandler();
        EXPECT_NE (handler, nullptr);
        return *handler;
    }

    // The first element in reading order that matches, or nullptr.
    static juce::AccessibilityHandler* find (juce::AccessibilityHandler& from,
                                             const std::function<bool (juce::AccessibilityHandler&)>& match)
    {
        // Depth first, with each element tested before its own children, which is what makes the
        // first match the first in reading order. The starting element itself is never tested.
        for (auto* child : from.getChildren())
        {
            if (match (*child))
                return child;

            if (auto* found = find (*child, match))
                return found;
        }

        return nullptr;
    }

    // The role is needed because titles repeat: "All" is both a tab and the list, and "Korvel" is
    // a list item in the list but static text on the detail page. The result points into the live
    // tree, so look it up again after a change instead of keeping it.
    juce::AccessibilityHandler* named (Role role, const juce::String& title)
    {
        return find (root(), [&] (auto& h) { return h.getRole() == role && h.getTitle() == title; });
    }

    // The titles in reading order, each with its role's number.
    static void outline (juce::AccessibilityHandler& from, juce::StringArray& out)
    {
        // Only titles are added, empty ones included, so a position in the result is a position in
        // reading order.
        for (auto* child : from.getChildren())
        {
            out.add (child->getTitle());
            outline (*child, out);
        }
    }

    // The marker "(none)" keeps a missing element, or one without a value, apart from an element
    // whose value is an empty string.
    static juce::String valueOf (juce::AccessibilityHandler* h)
    {
        return h != nullptr && h->getValueInterface() != nullptr ? h->getValueInterface()->getCurrentValueAsString()
                                                                 : juce::String ("(none)");
    }

    // True means the element exists and has a handler for this kind of action, which was run. It
    // says nothing about the outcome, so callers check the hub's state afterwards.
    static bool act (juce::AccessibilityHandler* h, juce::AccessibilityActionType type)
    {
        return h != nullptr && h->getActions().invoke (type);
    }

    // The tests take Korvel to be item 0, for example when they expect detailIndex to be 0. The
    // key check makes a changed item order show up here by name.
    HubItem& korvel()
    {
        EXPECT_EQ (hub.items[0].key, "Korvel");
        return hub.items[0];
    }
};

TEST_F (Accessibility, EveryPartIsReadInTheOrderTheEyeReadsIt)
{
    juce::StringArray titles;
    outline (root(), titles);
    // Gives the position of the first element with that title, or -1 when there is none.
    const auto order = [&] (const juce::String& title) { return titles.indexOf (title); };

    // The header, the sidebar, the list and its rows, the status line.
    for (const auto* title : { "Search",
                               "Check for updates",
                               "Update all",
                               "Library",
                               "All",
                               "Plugins",
                               "Scripts",
                               "Updates",
                               "Audio Units",
                               "Korvel",
                               "Halvern" })
        EXPECT_GE (order (title), 0) << title << " is not in the tree: " << titles.joinIntoString (" / ");

    // A missing title would give -1 and pass as coming before anything, so these comparisons mean
    // something only together with the presence checks above. They cover the borders between areas
    // and the order of two rows.
    EXPECT_LT (order ("Search"), order ("Check for updates"));
    EXPECT_LT (order ("Update all"), order ("Library"));
    EXPECT_LT (order ("Audio Units"), order ("Korvel"));
    EXPECT_LT (order ("Korvel"), order ("Halvern"));
    // The status line comes last. Only its end is compared because the message follows an item
    // count in the same title.
    EXPECT_TRUE (titles[titles.size() - 1].endsWith ("Ready")) << titles[titles.size() - 1];

    auto* search = named (Role::editableText, "Search");
    ASSERT_NE (search, nullptr);
    auto* tab = named (Role::radioButton, "Plugins");
    ASSERT_NE (tab, nullptr);
    EXPECT_EQ (valueOf (tab), "8");
    EXPECT_TRUE (named (Role::radioButton, "All")->getCurrentState().isChecked());
    EXPECT_FALSE (tab->getCurrentState().isChecked());
    EXPECT_NE (named (Role::hyperlink, "Audio Units"), nullptr);
    EXPECT_NE (find (root(), [] (auto& h) { return h.getTitle().startsWith ("Version 1.7.0"); }), nullptr)
        << "the hub line";
    EXPECT_NE (named (Role::list, "All"), nullptr);

    // The hub line is a button while it offers the hub's update.
    auto* line = find (root(), [] (auto& h) { return h.getTitle().startsWith ("Version 1.7.0"); });
    ASSERT_NE (line, nullptr);
    EXPECT_EQ (line->getRole(), Role::staticText);
    EXPECT_FALSE (line->getActions().contains (juce::AccessibilityActionType::press));
    // Setting the field stands in for an answer from the site: 99.0.0 is newer than the running
    // 1.7.0, so the line turns into an offer.
    hub.hubRemoteVersion = "99.0.0";
    paintHeadless (hub);
    // Searched for again because both title and role change, and a handler's role is fixed when it
    // is made, so the earlier pointer can't show the new one.
    line = find (root(), [] (auto& h) { return h.getTitle().contains ("99.0.0"); });
    ASSERT_NE (line, nullptr);
    EXPECT_EQ (line->getRole(), Role::button);
    EXPECT_TRUE (line->getActions().contains (juce::AccessibilityActionType::press));

    // Nothing of it took a click away from the hub, nor painted.
    EXPECT_EQ (hub.getComponentAt (600, 140), &hub);
}

TEST_F (Accessibility, ARowSaysItsStateAsTheRowShowsIt)
{
    struct Row
    {
        const char* name;
        // Takes the hub as well as the item because being offline is a state of the whole hub, not
        // of one row.
        std::function<void (HubItem&, HubComponent&)> set;
        const char* value;
        std::vector<const char*> buttons; // in reading order
        int percent;                      // of the progress bar; -1 for none
    };

    // The rows below capture this and the next lambda by reference, so both must stay in scope for
    // as long as the table is used.
    const auto onSite = [] (HubItem& i, const char* version)
    {
        i.onSite = true;
        i.remoteVersion = version;
    };
    const auto installed = [] (HubItem& i, const char* version)
    {
        i.installed = true;
        i.installedVersion = version;
    };

    const Row rows[] = {
        { "not installed",
          [&] (HubItem& i, HubComponent&) { onSite (i, "1.4.2"); },
          "Not installed",
          { "Install", "Open", "More" },
          -1 },
        { "an update",
          [&] (HubItem& i, HubComponent&)
          {
              onSite (i, "1.4.2");
              installed (i, "1.4.0");
          },
          "Update available: 1.4.2",
          { "Update", "Open", "More" },
          -1 },
        { "busy with progress",
          [&] (HubItem& i, HubComponent&)
          {
              // A busy row offers no Install, although nothing is installed. The 45 appears twice:
              // in the text "Updating 45%" and as the progress bar's value.
              onSite (i, "1.4.2");
              i.busy = true;
              i.progress = 45;
          },
          "Updating 45%",
          { "Open", "More" },
          45 },
        { "failed",
          [&] (HubItem& i, HubComponent&)
          {
              onSite (i, "1.4.2");
              // With no installed version the button still reads "Install", even though the state
              // reads "Update failed".
              i.failed = true;
          },
          "Update failed",
          { "Install", "Open", "More" },
          -1 },
        { "up to date",
          [&] (HubItem& i, HubComponent&)
          {
              onSite (i, "1.4.2");
              installed (i, "1.4.2");
          },
          "Up to date",
          { "Open", "More" },
          -1 },
        { "held",
          [&] (HubItem& i, HubComponent&)
          {
              onSite (i, "1.4.2");
              installed (i, "1.4.0");
              // The versions are the same as in the update row, 1.4.2 on the site and 1.4.0
              // installed. The hold alone changes the text and takes the Update button away.
              i.heldVersion = "1.4.0";
          },
          "Held at 1.4.0",
          { "Open", "More" },
          -1 },
        { "offline", [] (HubItem&, HubComponent& h) { h.manifestOk = false; }, "Offline", { "Open", "More" }, -1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto& item = korvel();
        // All rows share one item and one hub, so every field that a row can set is cleared first;
        // otherwise busy from one row would still be set in the next. A new row that sets another
        // field needs it reset here too.
        item.installed = item.onSite = item.busy = item.failed = false;
        item.installedVersion = item.remoteVersion = {};
        item.progress = 0;
        item.heldVersion = {};
        hub.manifestOk = true;
        row.set (item, hub);
        paintHeadless (hub);

        auto* handler = named (Role::listItem, "Korvel");
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getDescription(), item.subtitle);
        EXPECT_EQ (valueOf (handler), row.value);

        juce::StringArray buttons;
        // Stays -1 when the row has no progress bar, which matches the table's mark for none.
        int percent = -1;

        for (auto* child : handler->getChildren())
            if (child->getRole() == Role::button)
                buttons.add (child->getTitle());
            else if (child->getRole() == Role::progressBar)
                percent = static_cast<int> (child->getValueInterface()->getCurrentValue());

        juce::StringArray expected;

        for (const auto* b : row.buttons)
            expected.add (b);

        EXPECT_EQ (buttons.joinIntoString (", "), expected.joinIntoString (", "));
        EXPECT_EQ (percent, row.percent);
    }
}

TEST_F (Accessibility, EachActionDoesWhatTheClickDoes)
{
    // On the site and not installed; nothing answers at the archive's address.
    hub.mergeManifest (R"({"items": {"Korvel": {"version": "1.4.2", "au": "Korvel/au.zip", "auSize": 10,
                                   "auSha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}}})",
                       "http://127.0.0.1:9");
    paintHeadless (hub);
    auto* row = named (Role::listItem, "Korvel");
    ASSERT_NE (row, nullptr);

    // Finds the row anew on each call, since the list leaves the tree and comes back during the
    // test. Searching inside the row keeps another row's button of the same title from matching.
    const auto button = [&] (const juce::String& title)
    { return find (*named (Role::listItem, "Korvel"), [&] (auto& h) { return h.getTitle() == title; }); };

    // The row's "···" shows its menu beside the button, from the button and from the row.
    const auto windows = juce::Desktop::getInstance().getNumComponents();
    EXPECT_TRUE (act (button ("More"), juce::AccessibilityActionType::showMenu));
    // The menu is a desktop window of its own, so one more window than before means it is open.
    EXPECT_TRUE (runUntil ([&] { return juce::Desktop::getInstance().getNumComponents() == windows + 1; }, 5000));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    // The count has to fall back first, or the first menu, still closing, could pass for the
    // second one.
    runUntil ([&] { return juce::Desktop::getInstance().getNumComponents() == windows; }, 5000);
    EXPECT_TRUE (act (row, juce::AccessibilityActionType::showMenu));
    EXPECT_TRUE (runUntil ([&] { return juce::Desktop::getInstance().getNumComponents() == windows + 1; }, 5000));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());

    // The link shows the Audio Units folder, which no install has made yet.
    EXPECT_TRUE (act (named (Role::hyperlink, "Audio Units"), juce::AccessibilityActionType::press));
    EXPECT_EQ (hub.statusMessage, "No Audio Units yet. Plugins you install go to ~/Library/Audio/Plug-Ins/Components.");

    // A tab shows its list.
    EXPECT_TRUE (act (named (Role::radioButton, "Scripts"), juce::AccessibilityActionType::press));
    EXPECT_EQ (hub.selectedTab, 2);
    paintHeadless (hub);
    EXPECT_TRUE (named (Role::radioButton, "Scripts")->getCurrentState().isChecked());
    EXPECT_EQ (named (Role::listItem, "Korvel"), nullptr) << "a plugin in the Scripts list";
    EXPECT_TRUE (act (named (Role::radioButton, "All"), juce::AccessibilityActionType::press));
    paintHeadless (hub);

    // The row opens its detail page, and the list leaves the tree the page covers.
    EXPECT_TRUE (act (named (Role::listItem, "Korvel"), juce::AccessibilityActionType::press));
    ASSERT_NE (hub.detailPage, nullptr);
    EXPECT_EQ (hub.detailIndex, 0);
    EXPECT_EQ (named (Role::listItem, "Korvel"), nullptr);
    EXPECT_NE (named (Role::staticText, "Korvel"), nullptr) << "the page's title";
    EXPECT_NE (named (Role::staticText, "Not installed"), nullptr) << "the page's state";
    EXPECT_NE (named (Role::button, "Back to all plugins"), nullptr);
    EXPECT_NE (named (Role::group, "Patch notes"), nullptr);

    // The page's Install installs, as the row's would.
    EXPECT_TRUE (act (named (Role::button, "Install"), juce::AccessibilityActionType::press));
    // The page's press is given time to start the job, while the row's press further down is
    // expected to have made the item busy on return.
    EXPECT_TRUE (runUntil ([&] { return korvel().busy; }, 5000));
    EXPECT_EQ (hub.statusMessage, "Updating Korvel...");
    // The job has to end before the row is tried, because a busy row has no Install button to
    // press.
    EXPECT_TRUE (runUntil ([&] { return !korvel().busy; }));

    EXPECT_TRUE (act (named (Role::button, "Back to all plugins"), juce::AccessibilityActionType::press));
    EXPECT_TRUE (runUntil ([&] { return hub.detailPage == nullptr; }, 5000));
    paintHeadless (hub);

    // The row's Install, once the failed job has ended, and the header's check.
    ASSERT_NE (button ("Install"), nullptr);
    EXPECT_TRUE (act (button ("Install"), juce::AccessibilityActionType::press));
    EXPECT_TRUE (korvel().busy);
    EXPECT_TRUE (runUntil ([&] { return !korvel().busy; }));
    EXPECT_TRUE (act (named (Role::button, "Check for updates"), juce::AccessibilityActionType::press));
    EXPECT_TRUE (hub.statusMessage.startsWith ("Checking") || hub.statusMessage.contains ("update"))
        << hub.statusMessage;

    // The notes panel: its title, its versions, its close button by name.
    hub.showNotes (korvel());
    paintHeadless (hub);
    EXPECT_EQ (named (Role::listItem, "Korvel"), nullptr) << "the list under the panel";
    auto* close = named (Role::button, "Close");
    ASSERT_NE (close, nullptr);
    EXPECT_TRUE (act (close, juce::AccessibilityActionType::press));
    EXPECT_TRUE (runUntil ([&] { return hub.panel == nullptr; }, 5000));
}

TEST_F (Accessibility, StatusLinesAreAnnouncedAndTheKeyboardsFocusFollowed)
{
    hub.setStatusMessage ("Korvel updated to 1.4.2.");
    hub.checkForUpdates();
    // At least two, not exactly two: the check may announce more than one line, so only the first
    // and the last are compared.
    ASSERT_GE (announced.size(), 2);
    EXPECT_EQ (announced[0], "Korvel updated to 1.4.2.");
    EXPECT_EQ (announced[announced.size() - 1], hub.statusMessage);
    paintHeadless (hub);
    EXPECT_TRUE (named (Role::staticText, "10 items" + juce::String::fromUTF8 ("   \xc2\xb7   ") + hub.statusMessage) !=
                 nullptr);

    // Where Tab rests is where a screen reader's focus goes.
    hub.grabKeyboardFocus();
    // Keys are handed straight to the hub, so the test doesn't depend on the window system
    // delivering them.
    hub.keyPressed (juce::KeyPress (juce::KeyPress::tabKey));
    // The false asks whether this very element has the focus, not one of its children.
    EXPECT_TRUE (named (Role::button, "Check for updates")->hasFocus (false));
    hub.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    paintHeadless (hub);
    auto* row = named (Role::listItem, "Korvel");
    EXPECT_TRUE (row->hasFocus (false));
    EXPECT_TRUE (row->getCurrentState().isSelected());

    // Shift-F10 opens the selected row's menu.
    const auto windows = juce::Desktop::getInstance().getNumComponents();
    // The return value shows that the hub took the key; the window count shows that the menu
    // opened. It is left open for TearDown to dismiss.
    EXPECT_TRUE (hub.keyPressed (juce::KeyPress (juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (runUntil ([&] { return juce::Desktop::getInstance().getNumComponents() == windows + 1; }, 5000));
}
} // namespace
