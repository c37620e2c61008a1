#include "logic/HubUpdate.h"
#include "support/MouseEvents.h"
#include "support/PublishedSite.h"
#include "support/TextWidth.h"
#include "ui/Style.h"
#include "window/UpdatesMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

// "Check for updates" from the header's button and from the Updates menu, against a published
// site on 127.0.0.1: both ask the site again, and the answer, or its absence, has the last word.
namespace
{
struct Entry
{
    const char* name;
    std::function<void (HubComponent&)> check;
};

std::ostream& operator<< (std::ostream& os, const Entry& e)
{
    return os << e.name;
}

const Entry entries[] = {
    { "headerButton",
      [] (HubComponent& hub)
      {
          paintHeadless (hub);
          const auto p = hub.checkRect.getCentre();
          hub.mouseDown (mouseAt (hub, p.x, p.y));
      } },
    { "menuCommand", [] (HubComponent& hub) { updatesmenu::perform (hub, updatesmenu::checkForUpdates); } },
};

const juce::String unreachable = "Can't reach the download site.";
const juce::String checking = "Checking for updates...";
} // namespace

// Korvel 1.0.0 is published and installed: up to date until the maker publishes more.
class CheckSite : public PublishedSiteTest
{
protected:
    void SetUp() override
    {
        bundles::make (releases.getChildFile ("Korvel/1.0.0/Korvel.component"), "1.0.0");
        publish();
        serve();
        bundles::make (locations::componentsFolder().getChildFile ("Korvel.component"), "1.0.0");
    }

    bool waitForAnswer()
    {
        return runUntil ([&] { return !hub->fetching; });
    }
};

class CheckForUpdates : public CheckSite, public ::testing::WithParamInterface<Entry>
{
protected:
    void check() { GetParam().check (*hub); }
};

TEST_P (CheckForUpdates, FindsAReleasePublishedAfterTheStart)
{
    startHub();
    ASSERT_FALSE (item ("Korvel").updateAvailable());

    // One out of date, one missing but on the site.
    bundles::make (releases.getChildFile ("Korvel/1.1.0/Korvel.component"), "1.1.0");
    bundles::make (releases.getChildFile ("Halvern/2.0.0/Halvern.component"), "2.0.0");
    publish();
    const auto asked = server->requests().size();

    // No answer before the site's: what the hub knew says nothing of what was just published.
    check();
    EXPECT_EQ (hub->statusMessage, checking);
    EXPECT_TRUE (hub->fetching);
    ASSERT_TRUE (waitForAnswer());

    EXPECT_EQ (server->requests().size(), asked + 1);
    EXPECT_EQ (item ("Korvel").remoteVersion, "1.1.0");
    EXPECT_TRUE (item ("Korvel").updateAvailable());
    EXPECT_EQ (hub->statusMessage, "2 update(s) ready.");
}

TEST_P (CheckForUpdates, ASiteThatIsDownIsNeverUpToDate)
{
    struct Row
    {
        const char* name;
        bool upAtStart;
    };

    // Down from the start nothing was ever read; down later the last answer, "up to date", is
    // not repeated while the check's own fetch is on its way.
    const Row rows[] = {
        { "down from the start", false },
        { "down after a good start", true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        setAnswer ({});

        if (row.upAtStart)
            startHub();

        setAnswer ([] (const juce::String&) { return Reply::html ("<h1>Service unavailable</h1>", 503); });

        if (!row.upAtStart)
        {
            hub = std::make_unique<HubComponent>();
            ASSERT_TRUE (waitForAnswer());
        }

        check();
        EXPECT_EQ (hub->statusMessage, checking);
        EXPECT_TRUE (hub->fetching);
        ASSERT_TRUE (waitForAnswer());

        EXPECT_FALSE (hub->manifestOk);
        EXPECT_EQ (hub->statusMessage, unreachable);
        hub.reset();
    }
}

TEST_P (CheckForUpdates, ARefusedConnectionIsReportedAsSuch)
{
    startHub();
    server.reset(); // nothing listens on the port any more

    check();
    ASSERT_TRUE (waitForAnswer());
    EXPECT_EQ (hub->statusMessage, unreachable);
}

INSTANTIATE_TEST_SUITE_P (From,
                          CheckForUpdates,
                          ::testing::ValuesIn (entries),
                          [] (const auto& p) { return std::string (p.param.name); });

// A slow answer must not wipe out what the user did while it was on its way.
TEST_F (CheckSite, AnAnswerThatComesLateLeavesANewerMessageAlone)
{
    startHub();
    setAnswer (
        [this] (const juce::String& path) -> std::optional<Reply>
        {
            if (!path.startsWith ("/manifest.json"))
                return std::nullopt;

            auto reply = Reply::fromFolder (site, path);
            reply.spreadMs = 1500;
            return reply;
        });

    hub->checkForUpdates();
    EXPECT_EQ (hub->statusMessage, checking);
    hub->openItem (item ("Korvel"));
    const auto said = hub->statusMessage;
    ASSERT_NE (said, checking);
    ASSERT_TRUE (waitForAnswer());

    EXPECT_EQ (hub->statusMessage, said);
}

// A check made while the start's fetch is still on its way waits for that fetch's answer.
TEST_F (CheckSite, ACheckDuringAFetchWaitsForItsAnswer)
{
    bundles::make (releases.getChildFile ("Korvel/1.1.0/Korvel.component"), "1.1.0");
    publish();
    setAnswer (
        [this] (const juce::String& path) -> std::optional<Reply>
        {
            if (!path.startsWith ("/manifest.json"))
                return std::nullopt;

            auto reply = Reply::fromFolder (site, path);
            reply.spreadMs = 800;
            return reply;
        });

    hub = std::make_unique<HubComponent>();
    ASSERT_TRUE (hub->fetching);
    const auto asked = server->requests().size();
    hub->checkForUpdates();
    EXPECT_EQ (hub->statusMessage, checking);
    ASSERT_TRUE (waitForAnswer());

    EXPECT_EQ (hub->statusMessage, "1 update(s) ready.");
    EXPECT_LE (server->requests().size(), asked + 1);
}

// The sidebar's hub line says "up to date" only once a manifest has been accepted: a hub started
// with the site down cannot know it, and one that has heard from the site keeps knowing it.
TEST_F (CheckSite, TheHubIsUpToDateOnlyOnceTheSiteHasAnswered)
{
    const auto version = "Version " + hubupdate::runningVersion();
    const auto versionEnd = 20 + static_cast<int> (std::ceil (lineWidth (ui (12.5f, false), version)));

    // The rightmost pixel of the hub line's box that is not the sidebar's ground.
    auto inkEnd = [&]
    {
        const auto image = paintHeadless (*hub);
        const auto ground = image.getPixelAt (12, 340);
        int end = 0;

        for (int y = 326; y < 354; ++y)
            for (int x = 20; x < 180; ++x)
                if (image.getPixelAt (x, y) != ground)
                    end = std::max (end, x);

        return end;
    };

    struct Step
    {
        const char* name;
        bool siteUp;
        bool upToDateShown;
    };

    const Step steps[] = {
        { "started with the site down", false, false },
        { "the site answers", true, true },
        { "the site down again", false, true },
    };

    setAnswer ([] (const juce::String&) { return Reply::html ("<h1>Service unavailable</h1>", 503); });
    hub = std::make_unique<HubComponent>();
    hub->setSize (1280, 900);

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);

        if (step.siteUp)
            setAnswer ({});
        else
            setAnswer ([] (const juce::String&) { return Reply::html ("<h1>Service unavailable</h1>", 503); });

        hub->fetchManifest();
        ASSERT_TRUE (waitForAnswer());
        ASSERT_EQ (hub->manifestOk, step.siteUp);

        const auto end = inkEnd();
        EXPECT_GT (end, 40); // the version is drawn in every step
        EXPECT_EQ (end > versionEnd + 2, step.upToDateShown) << end << " against " << versionEnd;
    }
}
