/*
 * Checks how hubui::hubLine turns the state of the hub's own update into the one line the sidebar
 * shows: its kind, text, colour, clickability and bar width. A single table drives the test, and
 * each row is a state paired with the line it must give. Several rows set flags that compete, so
 * the table also fixes which state wins. No component is built and nothing is painted.
 */
#include "ui/SidebarState.h"

#include <gtest/gtest.h>

TEST (HubLine, EachStateOfTheHubsOwnUpdate)
{
    using Kind = hubui::HubLine::Kind;

    struct Row
    {
        const char* name;
        hubui::HubUpdateState state;
        Kind kind;
        const char* text;
        juce::uint32 colour;
        bool clickable;
        // Expected width of the progress bar, 160 at 100 percent: 37 percent gives 160 * 0.37 =
        // 59.2. One percent would give 1.6, so the 3.0 in that row is a minimum width. Lines that
        // are not updating expect 0.
        float bar;
    };

    const juce::uint32 amber = 0xffe8b84a, red = 0xffd9452b, grey = 0xff7a766f;
    // Running wins over ready, and ready over an earlier failure. Rows that leave out the last two
    // flags get their defaults.
    const Row rows[] = {
        { "starting", { true, 0, false, false, "" }, Kind::updating, "Starting hub update...", amber, false, 3.0f },
        { "one percent keeps the bar visible",
          { true, 1, false, false, "" },
          Kind::updating,
          "Updating hub 1%",
          amber,
          false,
          3.0f },
        { "under way", { true, 37, false, false, "" }, Kind::updating, "Updating hub 37%", amber, false, 59.2f },
        { "done", { true, 100, false, false, "" }, Kind::updating, "Installing, reopening...", amber, false, 160.0f },
        { "running beats ready and failed",
          { true, 50, true, true, "1.8.0" },
          Kind::updating,
          "Updating hub 50%",
          amber,
          false,
          80.0f },
        { "ready", { false, 0, false, true, "1.8.0" }, Kind::ready, "Update hub to 1.8.0", red, true, 0.0f },
        { "ready after a failure",
          { false, 40, true, true, "1.8.0" },
          Kind::ready,
          "Update hub to 1.8.0",
          red,
          true,
          0.0f },
        { "failed, nothing newer",
          { false, 40, true, false, "1.7.0" },
          Kind::failed,
          "Update failed, try again",
          red,
          true,
          0.0f },
        { "up to date",
          { false, 0, false, false, "1.7.0", false, true },
          Kind::upToDate,
          "Version 1.7.0, up to date",
          grey,
          false,
          0.0f },
        // A translocated hub cannot replace itself: nothing to click, and no claim to be up to date.
        { "translocated, a newer hub on the site",
          { false, 0, false, true, "1.8.0", true },
          Kind::upToDate,
          "Version 1.7.0",
          grey,
          false,
          0.0f },
        { "translocated after an earlier failure",
          { false, 40, true, false, "1.7.0", true, true },
          Kind::upToDate,
          "Version 1.7.0, up to date",
          grey,
          false,
          0.0f },
        { "no manifest accepted yet",
          { false, 0, false, false, "" },
          Kind::upToDate,
          "Version 1.7.0",
          grey,
          false,
          0.0f },
        { "translocated, no manifest accepted yet",
          { false, 0, false, false, "", true },
          Kind::upToDate,
          "Version 1.7.0",
          grey,
          false,
          0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The second argument is the running version. A translocated hub offered 1.8.0 must
        // therefore still read "Version 1.7.0", while the ready line names the version from the
        // state.
        const auto line = hubui::hubLine (row.state, "1.7.0");
        EXPECT_EQ (line.kind, row.kind);
        EXPECT_EQ (line.text, row.text);
        EXPECT_EQ (line.colour, juce::Colour (row.colour));
        EXPECT_EQ (line.clickable, row.clickable);
        EXPECT_FLOAT_EQ (line.barWidth, row.bar);
    }
}
