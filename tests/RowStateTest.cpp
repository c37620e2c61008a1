/*
 * Checks what a row of the hub's list shows for an item: status line, version texts, caption and
 * buttons. Each test is a table of item states written as plain values, which one helper turns
 * into the HubItem that the functions under test take. Four named states are shared between the
 * tables, so changing one of them affects several tests. Colours and button lists are turned into
 * strings before they are compared, which keeps failures readable.
 */
#include "ui/RowState.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

namespace
{
// The tables fill this by position, so moving or inserting a field shifts the values in each row.
// Plain pointers and numbers allow the shared states below to be constexpr.
struct ItemState
{
    const char* kind;
    bool installed;
    const char* installedVersion;
    bool onSite;
    const char* remoteVersion;
    bool busy;
    int progress;
    bool failed;
};

// Key and title are the same for all items, as the tables vary only the state. Fields not set here
// keep HubItem's defaults.
HubItem itemIn (const ItemState& s)
{
    HubItem item;
    item.key = "K";
    item.title = "Korvel";
    item.kind = s.kind;
    item.installed = s.installed;
    item.installedVersion = s.installedVersion;
    item.onSite = s.onSite;
    item.remoteVersion = s.remoteVersion;
    item.busy = s.busy;
    item.progress = s.progress;
    item.failed = s.failed;
    return item;
}

// Includes the alpha, so two colours that differ only in opacity do not compare equal.
std::string hex (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

// Installed and current, with an update, missing, and unknown to the site.
constexpr ItemState current{ "plugin", true, "1.4.2", true, "1.4.2", false, 0, false };
constexpr ItemState outdated{ "plugin", true, "1.4.2", true, "1.5", false, 0, false };
constexpr ItemState missing{ "plugin", false, "", true, "1.5", false, 0, false };
// Gives "Coming soon" or "Offline" depending on whether the manifest was read, so the status table
// uses it twice.
constexpr ItemState unlisted{ "plugin", false, "", false, "", false, 0, false };
} // namespace

TEST (RowStatus, FirstMatchingLineOfTheStateTable)
{
    struct Row
    {
        const char* name;
        ItemState item;
        bool manifestOk;
        const char* status;
        juce::uint32 colour;
        const char* detail;
        bool progress;
    };

    // Several conditions can hold at once, and the rows fix which wins. A script ignores busy,
    // progress and failed alike; busy comes before failed, so progress 37 with both set shows
    // "Updating 37%". An installed item that is not on the site reads "Coming soon", not "Up to
    // date".
    const Row rows[] = {
        { "script before everything",
          { "script", true, "", true, "", true, 50, true },
          true,
          "Copy into Scripter",
          0xff9a958d,
          "Logic > MIDI FX",
          false },
        { "busy, no progress yet",
          { "plugin", true, "1.4.2", true, "1.5", true, 0, false },
          true,
          "Starting...",
          0xffe8b84a,
          "Runs in the background",
          true },
        { "busy beats failed",
          { "plugin", true, "1.4.2", true, "1.5", true, 37, true },
          true,
          "Updating 37%",
          0xffe8b84a,
          "Runs in the background",
          true },
        { "failed",
          { "plugin", false, "", true, "1.5", false, 0, true },
          true,
          "Update failed",
          0xffd9452b,
          "See log in the ... menu",
          false },
        { "up to date", current, true, "Up to date", 0xff9a958d, "Installed", false },
        { "update available", outdated, true, "Update available", 0xffd9452b, "Installed", false },
        { "app with an update",
          { "app", true, "2.0", true, "2.1", false, 0, false },
          true,
          "Update available",
          0xffd9452b,
          "Installed",
          false },
        { "not installed", missing, true, "Not installed", 0xffd9452b, "Hit Install to get it", false },
        { "installed but unlisted",
          { "plugin", true, "1.0", false, "", false, 0, false },
          true,
          "Coming soon",
          0xff6f6b65,
          "Not on the website yet",
          false },
        { "coming soon", unlisted, true, "Coming soon", 0xff6f6b65, "Not on the website yet", false },
        { "offline", unlisted, false, "Offline", 0xff6f6b65, "Can't reach the download site", false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto state = hubui::rowStatus (itemIn (row.item), row.manifestOk);
        EXPECT_EQ (state.status, row.status);
        EXPECT_EQ (hex (state.colour), hex (juce::Colour (row.colour)));
        EXPECT_EQ (state.detail, row.detail);
        EXPECT_EQ (state.showsProgress, row.progress);
    }
}

TEST (RowStatus, VersionReadyLineAndCaption)
{
    struct Row
    {
        const char* name;
        ItemState item;
        const char* version;
        const char* ready;
        const char* caption;
    };

    // A script shows "1.0" although its installed version is empty, and a missing plugin shows
    // "-". The ready line needs the item to be on the site: the last row has a remote version of
    // 2.0 but is unlisted, so the line stays empty.
    const Row rows[] = {
        { "script", { "script", false, "", false, "", false, 0, false }, "1.0", "", "Scripter script (MIDI FX)" },
        { "plugin with update", outdated, "1.4.2", "1.5 ready", "AU, VST3" },
        { "missing plugin", missing, "-", "1.5 ready", "AU, VST3" },
        { "current app", { "app", true, "3.1", true, "3.1", false, 0, false }, "3.1", "", "Mac app" },
        { "unlisted, installed", { "plugin", true, "1.0.0", false, "2.0", false, 0, false }, "1.0.0", "", "AU, VST3" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto item = itemIn (row.item);
        EXPECT_EQ (hubui::versionText (item), row.version);
        EXPECT_EQ (hubui::readyText (item), row.ready);
        EXPECT_EQ (hubui::kindCaption (item), row.caption);
    }
}

namespace
{
// "label action" per button, right to left, with p for primary and f for flat.
std::string describe (const std::vector<hubui::RowButton>& buttons)
{
    // A primary Update button with action 1 becomes "Update 1 p". Joining all buttons into one
    // string lets a single comparison cover labels, actions, flags, count and order.
    juce::StringArray parts;

    for (const auto& b : buttons)
        parts.add (b.label + " " + juce::String (b.action) + (b.primary ? " p" : "") + (b.flat ? " f" : ""));

    return parts.joinIntoString (" | ").toStdString();
}

// Three middle dots (U+00B7, two bytes each in UTF-8), not full stops, so the label would not
// match "...".
const std::string more = juce::String (juce::CharPointer_UTF8 ("\xc2\xb7\xc2\xb7\xc2\xb7")).toStdString();
} // namespace

TEST (RowButtons, WhichButtonsARowHas)
{
    struct Row
    {
        const char* name;
        ItemState item;
        bool hasNotes;
        std::string expected;
    };

    // Install and Update share action 1 and differ only in label. "What's new" needs both notes
    // and something to install or update, so an up-to-date item with notes does not get it. While
    // an item is busy both buttons go, whereas a failed install offers Install again. Open is
    // there even for an item that is not installed; a script has Copy script in its place.
    const Row rows[] = {
        { "update with notes", outdated, true, more + " 2 f | Open 0 | Update 1 p | What's new 4 f" },
        { "update without notes", outdated, false, more + " 2 f | Open 0 | Update 1 p" },
        { "missing with notes", missing, true, more + " 2 f | Open 0 | Install 1 p | What's new 4 f" },
        { "busy", { "plugin", true, "1.4.2", true, "1.5", true, 10, false }, true, more + " 2 f | Open 0" },
        { "up to date with notes", current, true, more + " 2 f | Open 0" },
        { "offline, never listed", unlisted, true, more + " 2 f | Open 0" },
        { "failed, still missing",
          { "plugin", false, "", true, "1.5", false, 0, true },
          false,
          more + " 2 f | Open 0 | Install 1 p" },
        { "missing app",
          { "app", false, "", true, "2.1", false, 0, false },
          false,
          more + " 2 f | Open 0 | Install 1 p" },
        { "script", { "script", false, "", true, "", false, 0, false }, true, more + " 2 f | Copy script 3" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (describe (hubui::rowButtons (itemIn (row.item), row.hasNotes)), row.expected);
    }
}
