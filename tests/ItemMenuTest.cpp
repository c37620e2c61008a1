/*
 * Checks the actions menu of a catalogue item in two forms: the list of entries that `forItem`
 * builds, and the framework menu made from it by `toPopupMenu`. Both are flattened by a `describe`
 * overload into the same one-line notation, so a single expected string covers both. A table of
 * item states supplies the input: kind, installed, on the site, busy, held, formats, and which
 * earlier versions exist. The two overloads have to stay in step, since a change of notation in
 * one makes the other's comparison fail.
 */
#include "ui/ItemMenu.h"
#include "logic/HubItem.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
// "2 Show installed plugin -, ---, 3 Reinstall +": id, text, + enabled or - greyed out.
std::string describe (const hubui::ItemMenu& menu)
{
    juce::StringArray parts;

    // Entry order is kept, so a row also fails when the right entries come in the wrong order.
    for (auto& e : menu.entries)
    {
        // The submenu's id is left out of the text because the framework's menu carries none for
        // it. Its entries are wrapped in a temporary menu and described by the same function; with
        // no earlier versions the brackets stay empty, as in "> Install Earlier Version () -".
        if (e.id == hubui::ItemMenu::earlierMenu)
            parts.add ("> " + e.text + " (" + juce::String (describe (hubui::ItemMenu{ e.submenu })) + ")" +
                       (e.enabled ? " +" : " -"));
        else
            parts.add (e.id == 0 ? juce::String ("---")
                                 : juce::String (e.id) + " " + e.text + (e.enabled ? " +" : " -"));
    }

    // The result is UTF-8, which is why the expected strings spell the dash in a version title as
    // the bytes e2 80 93.
    return parts.joinIntoString (", ").toStdString();
}

// The same, read back from the framework's menu.
std::string describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;

    // The iterator starts before the first item, so `next` has to run before `getItem`. It does
    // not descend into submenus by itself; the recursive call below does that.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        // For a submenu, "+" needs both an enabled item and an id of 0, so an enabled submenu that
        // wrongly got an id reads as "-" and fails its row.
        const auto& item = it.getItem();

        // A submenu's own entry has no id: choosing it only opens the submenu.
        if (item.subMenu != nullptr)
            parts.add ("> " + item.text + " (" + juce::String (describe (*item.subMenu)) + ")" +
                       (item.isEnabled && item.itemID == 0 ? " +" : " -"));
        else
            parts.add (item.isSeparator
                           ? juce::String ("---")
                           : juce::String (item.itemID) + " " + item.text + (item.isEnabled ? " +" : " -"));
    }

    return parts.joinIntoString (", ").toStdString();
}

HubItem item (const char* kind, bool installed, bool onSite, bool busy, const char* held = "")
{
    HubItem i;
    // No expected text contains the key, so all rows can share it.
    i.key = "Korvel";
    // The kind picks the wording and the set of entries: "plugin" expects "Show installed plugin",
    // "app" expects "Show in Applications", and "script" expects a single entry.
    i.kind = kind;
    i.installed = installed;
    // The rows repeat this number in "Hold at 1.4.2", so changing it here means changing them too.
    i.installedVersion = installed ? "1.4.2" : "";
    i.onSite = onSite;
    i.busy = busy;
    i.heldVersion = held;
    return i;
}

// Its Audio Unit alone installed, while the site has both formats.
HubItem withFormats (HubItem i)
{
    // The argument is a copy, so a row can wrap a temporary from `item`. The two lists use the
    // same order, Audio Unit first, then VST3; the format that is on the site but not installed is
    // what brings up "11 Install VST3", unless the plugin is held.
    i.installedFormats = { true, false };
    i.siteFormats = { true, true };
    return i;
}

struct MenuRow
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    HubItem item;
    // Decides whether entry 5 is enabled, whatever the install state: a plugin that is not
    // installed but has a log still expects "5 Show last install log +".
    bool logExists;
    bool notesExist;
    const char* expected;
    // Titles for the submenu, numbered from 100 in the order given: "1.4.0" becomes 100 and the
    // next one 101. Rows without earlier versions can leave it out.
    juce::StringArray earlier = {};
};

// Lets GoogleTest print a failing row by its name instead of dumping the struct's bytes. It has to
// sit in the same namespace as `MenuRow` to be found.
std::ostream& operator<< (std::ostream& os, const MenuRow& row)
{
    return os << row.name;
}

class ActionsMenu : public ::testing::TestWithParam<MenuRow>
{
};

TEST_P (ActionsMenu, ListsTheEntriesOfTheKindAndGreysOutWhatCantBeDone)
{
    const auto& row = GetParam();
    // Whether a log and notes exist is passed in as flags, so the rows need no such files on disk.
    const auto menu = hubui::ItemMenu::forItem (row.item, row.logExists, row.notesExist, row.earlier);

    EXPECT_EQ (describe (menu), row.expected);
    // Catches ids, texts, order or greying lost in the conversion. Neither check stops the test,
    // so a failure shows whether the list, the conversion or both went wrong.
    EXPECT_EQ (describe (menu.toPopupMenu()), row.expected);
}

INSTANTIATE_TEST_SUITE_P (
    ItemActions,
    ActionsMenu,
    ::testing::Values (
        MenuRow{ "installedPlugin",
                 item ("plugin", true, true, false),
                 true,
                 true,
                 "2 Show installed plugin +, ---, 3 Reinstall +, 5 Show last install log +, ---, > Install Earlier "
                 "Version () -, 8 Hold at 1.4.2 +, ---, 6 Patch notes +, ---, "
                 "7 Move to Trash +" },
        MenuRow{ "pluginOnSiteNotInstalled",
                 item ("plugin", false, true, false),
                 false,
                 false,
                 "2 Show installed plugin -, ---, 3 Reinstall +, 5 Show last install log -, ---, > Install Earlier "
                 "Version () -, ---, 6 Patch notes -, ---, "
                 "7 Move to Trash -" },
        MenuRow{ "pluginWithAnEarlierLog",
                 item ("plugin", false, true, false),
                 true,
                 false,
                 "2 Show installed plugin -, ---, 3 Reinstall +, 5 Show last install log +, ---, > Install Earlier "
                 "Version () -, ---, 6 Patch notes -, ---, "
                 "7 Move to Trash -" },
        MenuRow{ "pluginBeingInstalled",
                 item ("plugin", true, true, true),
                 true,
                 true,
                 "2 Show installed plugin +, ---, 3 Reinstall -, 5 Show last install log +, ---, > Install Earlier "
                 "Version () -, 8 Hold at 1.4.2 -, ---, 6 Patch notes +, ---, "
                 "7 Move to Trash -" },
        MenuRow{ "pluginNotOnSite",
                 item ("plugin", true, false, false),
                 false,
                 true,
                 "2 Show installed plugin +, ---, 3 Reinstall -, 5 Show last install log -, ---, > Install Earlier "
                 "Version () -, 8 Hold at 1.4.2 +, ---, 6 Patch notes +, ---, "
                 "7 Move to Trash +" },
        MenuRow{ "installedApp",
                 item ("app", true, true, false),
                 false,
                 false,
                 "2 Show in Applications +, ---, 3 Reinstall +, 5 Show last install log -, ---, > Install Earlier "
                 "Version () -, 8 Hold at 1.4.2 +, ---, 6 Patch notes -, ---, "
                 "7 Move to Trash +" },
        MenuRow{ "appNotInstalled",
                 item ("app", false, false, false),
                 true,
                 true,
                 "2 Show in Applications -, ---, 3 Reinstall -, 5 Show last install log +, ---, > Install Earlier "
                 "Version () -, ---, 6 Patch notes +, ---, "
                 "7 Move to Trash -" },
        MenuRow{ "appBeingUpdated",
                 item ("app", true, true, true),
                 false,
                 true,
                 "2 Show in Applications +, ---, 3 Reinstall -, 5 Show last install log -, ---, > Install Earlier "
                 "Version () -, 8 Hold at 1.4.2 -, ---, 6 Patch notes +, ---, "
                 "7 Move to Trash -" },
        MenuRow{ "heldPluginWithEarlierVersions",
                 item ("plugin", true, true, false, "1.4.0"),
                 true,
                 false,
                 "2 Show installed plugin +, ---, 3 Reinstall +, 5 Show last install log +, ---, > Install Earlier "
                 "Version (100 1.4.0 +, 101 1.3.1 \xe2\x80\x93 Steadier meters +) +, 9 Allow Updates +, ---, 6 Patch "
                 "notes -, ---, 7 Move to Trash +",
                 { "1.4.0", juce::String::fromUTF8 ("1.3.1 \xe2\x80\x93 Steadier meters") } },
        MenuRow{ "heldPluginBeingInstalled",
                 item ("plugin", true, true, true, "1.4.0"),
                 false,
                 false,
                 "2 Show installed plugin +, ---, 3 Reinstall -, 5 Show last install log -, ---, > Install Earlier "
                 "Version (100 1.4.0 +) -, 9 Allow Updates -, ---, 6 Patch notes -, ---, 7 Move to Trash -",
                 { "1.4.0" } },
        MenuRow{ "pluginWithItsAudioUnitAloneOffersTheVst3",
                 withFormats (item ("plugin", true, true, false)),
                 false,
                 false,
                 "2 Show installed plugin +, ---, 3 Reinstall +, 5 Show last install log -, ---, > Install Earlier "
                 "Version () -, 8 Hold at 1.4.2 +, 11 Install VST3 +, ---, 6 Patch notes -, ---, 7 Move to Trash +" },
        MenuRow{ "heldPluginWithItsAudioUnitAloneTakesNoVst3OfTheNewest",
                 withFormats (item ("plugin", true, true, false, "1.4.0")),
                 false,
                 false,
                 "2 Show installed plugin +, ---, 3 Reinstall +, 5 Show last install log -, ---, > Install Earlier "
                 "Version () -, 9 Allow Updates +, ---, 6 Patch notes -, ---, 7 Move to Trash +" },
        MenuRow{ "earlierVersionsOfAPluginNotInstalled",
                 item ("plugin", false, true, false),
                 false,
                 false,
                 "2 Show installed plugin -, ---, 3 Reinstall +, 5 Show last install log -, ---, > Install Earlier "
                 "Version (100 1.4.0 +) -, ---, 6 Patch notes -, ---, 7 Move to Trash -",
                 { "1.4.0" } },
        MenuRow{ "installedScript", item ("script", true, false, false), false, false, "4 Show script file +" },
        MenuRow{ "script", item ("script", false, false, true), false, false, "4 Show script file +" }),
    [] (const auto& p) { return std::string (p.param.name); });

} // namespace
