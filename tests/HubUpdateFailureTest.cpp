#include "logic/HubUpdate.h"
#include "logic/Locations.h"
#include "support/HubTestUtils.h"
#include "support/SelfUpdate.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

// A self-update that fails once the hub has quit for it ends with the script reopening the old
// hub, which no longer watches anything: that hub has to tell the user at its start, once.
namespace
{
juce::File statusFile()
{
    return locations::logFolder().getChildFile ("hub-update.status");
}

void writeStatus (const char* text)
{
    ASSERT_TRUE (locations::logFolder().createDirectory());
    ASSERT_TRUE (statusFile().replaceWithText (text, false, false, "\n"));
}

// A hub started and settled, then asked what it told the user.
struct Start
{
    HubComponent hub;
    Start() { settle (hub); }
    bool told() const { return hub.statusMessage == hubupdate::failureMessage() && hub.hubUpdateFailed; }
};
} // namespace

TEST (HubUpdateFailure, AFailureNoHubShowedIsToldOnceAtTheStart)
{
    struct Row
    {
        const char* name;
        const char* status; // nullptr: no status file
        bool told;
    };

    const Row rows[] = {
        { "failed after the quit", "failed\n", true },
        { "done", "done\n", false },
        { "still running", "running\n", false },
        { "no status file", nullptr, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        TempHome home;

        if (row.status != nullptr)
            writeStatus (row.status);

        {
            Start first;
            EXPECT_EQ (first.told(), row.told) << first.hub.statusMessage;
            EXPECT_EQ (first.hub.statusMessage, row.told ? hubupdate::failureMessage() : "Ready");
            EXPECT_FALSE (first.hub.hubUpdating);
        }

        Start next;
        EXPECT_EQ (next.hub.statusMessage, "Ready");
        EXPECT_FALSE (next.hub.hubUpdateFailed);
    }
}

TEST (HubUpdateFailure, WhatTheWatchingHubShowedIsNotToldAgain)
{
    TempHome home;

    {
        Start watching;
        watching.hub.hubUpdating = true; // as a started update leaves it
        writeStatus ("failed\n");
        ASSERT_TRUE (runUntil ([&] { return !watching.hub.hubUpdating; }, 3 * HubComponent::tickMs + 2000));
        EXPECT_TRUE (watching.told());
    }

    EXPECT_FALSE (Start().told());

    // The next attempt starts afresh; when it too fails after the quit, that is told.
    hubupdate::forgetShownFailure (locations::logFolder());
    writeStatus ("failed\n");
    EXPECT_TRUE (Start().told());
}

// The real script, with the copy of the new bundle failing after the (stand-in) hub has quit.
TEST_F (SelfUpdateTest, ACopyThatFailsAfterTheQuitIsToldByTheReopenedHub)
{
    const auto reopened = work.getChildFile ("reopened");
    const auto executable = run.app.getChildFile ("Contents/MacOS/Orvo Hub");
    ASSERT_TRUE (
        executable.replaceWithText ("#!/bin/sh\ntouch '" + reopened.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE (executable.setExecutePermission (true));
    const auto before = bundles::digest (run.app);

    // Unpacking works; the copy beside the installed bundle fails, as on a full disk.
    const auto wrappers = work.getChildFile ("wrappers");
    ASSERT_TRUE (wrappers.createDirectory());
    const auto ditto = wrappers.getChildFile ("ditto");
    ASSERT_TRUE (ditto.replaceWithText ("#!/bin/sh\n[ \"$1\" = -x ] && exec '" +
                                            tools.getChildFile ("ditto").getFullPathName() +
                                            "' \"$@\"\necho 'ditto: No space left on device' >&2\nexit 1\n",
                                        false,
                                        false,
                                        "\n"));
    ASSERT_TRUE (ditto.setExecutePermission (true));
    PathFirst first (wrappers);

    launch();
    ASSERT_TRUE (run.runToEnd());
    EXPECT_EQ (run.statusText(), "failed");
    EXPECT_TRUE (run.logText().contains ("[100%]")) << run.logText();
    EXPECT_FALSE (run.standInRunning()); // it had quit for the switch
    EXPECT_EQ (bundles::digest (run.app), before);
    EXPECT_TRUE (runUntil ([&] { return reopened.exists(); }, 10000)) << "the old hub was not opened again";

    Start reopenedHub;
    EXPECT_TRUE (reopenedHub.told()) << reopenedHub.hub.statusMessage;
}
