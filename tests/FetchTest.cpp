#include "logic/Manifest.h"
#include "logic/ManifestFetch.h"
#include "support/HubTestUtils.h"
#include "support/LoopbackServer.h"
#include "support/SiteSetting.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <unistd.h>

namespace
{
using Reply = LoopbackServer::Reply;

const juce::String byteOrderMark = juce::String::charToString (0xfeff);
const juce::String goodBody = R"({"items": {"Korvel": {"version": "1.4.2", "au": "Korvel/a.zip"}}})";

// Runs a function when the scope ends, however it ends.
struct OnExit
{
    std::function<void()> fn;
    ~OnExit() { fn(); }
};

#if JUCE_LINUX
constexpr bool countsThreads = true;

// The ids of threads started with juce::Thread::launch, as the manifest fetch is, that are still
// running. JUCE 7 names them "anonymous"; JUCE 8's name is longer than Linux takes, so they keep
// the name of the thread that started them, here the main thread's.
std::set<juce::String> launchedThreads()
{
    const auto tasks = juce::File ("/proc/self/task");
    const auto self = juce::String (static_cast<int> (::getpid()));
    const auto commOf = [] (const juce::File& task) { return task.getChildFile ("comm").loadFileAsString().trim(); };
    const juce::StringArray names{ "anonymous", commOf (tasks.getChildFile (self)) };
    std::set<juce::String> ids;

    for (const auto& task : juce::RangedDirectoryIterator (tasks, false, "*", juce::File::findDirectories))
        if (task.getFile().getFileName() != self && names.contains (commOf (task.getFile())))
            ids.insert (task.getFile().getFileName());

    return ids;
}
#else
// A Mac has no /proc to count them in.
constexpr bool countsThreads = false;

std::set<juce::String> launchedThreads()
{
    return {};
}
#endif

// How many of those started since an earlier look: a fetch of an earlier test may still be ending.
size_t launchedSince (const std::set<juce::String>& before)
{
    const auto now = launchedThreads();
    return static_cast<size_t> (
        std::count_if (now.begin(), now.end(), [&] (const auto& id) { return before.count (id) == 0; }));
}

int closedPort()
{
    // A port that was just free: nothing listens there.
    juce::StreamingSocket probe;
    probe.createListener (0, "127.0.0.1");
    const auto port = probe.getBoundPort();
    probe.close();
    return port;
}
} // namespace

TEST (ManifestFetch, AnswersOfTheSite)
{
    LoopbackServer server (
        [] (const juce::String& path)
        {
            if (path.startsWith ("/good/manifest.json.signed"))
                return Reply::signedList (goodBody);
            if (path.startsWith ("/unsigned/"))
                return Reply::json (goodBody);
            if (path.startsWith ("/missing/"))
                return Reply::html ("<html><body>Not here</body></html>", 404);
            if (path.startsWith ("/broken/"))
                return Reply::signedList ("{\"items\": {\"Korvel\": ");
            if (path.startsWith ("/array/"))
                return Reply::signedList ("[1, 2, 3]");
            if (path.startsWith ("/bom/"))
                return Reply::signedList (byteOrderMark + goodBody);
            if (path.startsWith ("/bom-only/"))
                return Reply::signedList (byteOrderMark);
            if (path.startsWith ("/moved/"))
                return Reply::redirect ("/good/manifest.json.signed?t=1");
            if (path.startsWith ("/drop/"))
                return Reply::ofKind (Reply::Kind::drop);
            if (path.startsWith ("/endless/"))
                return Reply::ofKind (Reply::Kind::endless);
            return Reply::html ("nope", 500);
        });

    using listtrust::Fetched;

    struct Row
    {
        const char* site;
        Fetched kind;
        bool manifestOk;
    };

    // A status other than 2xx is no answer, whatever its body; a signed list is read only after
    // its signature.
    const Row rows[] = {
        { "/good", Fetched::signedList, true },      { "/unsigned", Fetched::badSignature, false },
        { "/missing", Fetched::unreachable, false }, { "/broken", Fetched::signedList, false },
        { "/array", Fetched::signedList, false },    { "/moved", Fetched::signedList, true },
        { "/drop", Fetched::unreachable, false },    { "/endless", Fetched::unreachable, false },
        { "/bom", Fetched::signedList, true },       { "/bom-only", Fetched::signedList, false },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.site);
        const auto siteUrl = server.baseUrl() + row.site;
        const auto fetched = downloadManifest (siteUrl);
        EXPECT_EQ (fetched.kind, row.kind);
        EXPECT_EQ (fetched.body.isEmpty(), row.kind != Fetched::signedList || juce::String (row.site) == "/bom-only");
        EXPECT_LE (static_cast<size_t> (fetched.body.getNumBytesAsUTF8()), maxManifestBytes);
        EXPECT_EQ (parseManifest (fetched.body, siteUrl).ok, row.manifestOk);
    }

    // Every request carries a fresh time stamp, and asks for list and signature in one.
    for (auto& path : server.requests())
    {
        if (!path.startsWith ("/good/manifest.json.signed?t=1"))
        {
            EXPECT_TRUE (path.matchesWildcard ("/*/manifest.json.signed?t=*", false)) << path;
        }
    }

    EXPECT_EQ (downloadManifest ("http://127.0.0.1:" + juce::String (closedPort())).kind, Fetched::unreachable);
}

TEST (ManifestFetch, ASiteThatNeverAnswersTimesOut)
{
    LoopbackServer server ([] (const juce::String&) { return Reply::ofKind (Reply::Kind::stall); });
    EXPECT_EQ (downloadManifest (server.baseUrl()).kind, listtrust::Fetched::unreachable);
}

TEST (ManifestFetch, TheHubFetchesOnceAtATimeAndMerges)
{
    TempHome home;
    LoopbackServer server (
        [] (const juce::String&)
        {
            juce::Thread::sleep (300);
            return Reply::signedList (goodBody);
        });
    SiteSetting site (server.baseUrl());

    HubComponent hub;
    EXPECT_TRUE (hub.fetching);
    hub.fetchManifest();
    hub.fetchManifest();

    ASSERT_TRUE (runUntil ([&] { return !hub.fetching; }));
    EXPECT_TRUE (hub.manifestOk);
    EXPECT_TRUE (itemWithKey (hub, "Korvel").onSite);
    EXPECT_EQ (hub.remotes.at ("Korvel").au, server.baseUrl() + "/Korvel/a.zip");
    EXPECT_EQ (server.requests().size(), 1);
}

TEST (ManifestFetch, AStalledSiteNeverBlocksTheMessageThreadAndALateAnswerFindsTheHubGone)
{
    if (!countsThreads)
        GTEST_SKIP() << "the fetch's threads are counted in /proc, which a Mac has not";

    TempHome home;
    std::atomic<bool> answer{ false };
    LoopbackServer server (
        [&] (const juce::String&)
        {
            while (!answer)
                juce::Thread::sleep (5);

            return Reply::signedList (R"({"items": {"Korvel": {"version": "1.4.2", "notes": "1.4.2\n- Warmer"}}})");
        });
    const OnExit letTheServerGo{ [&] { answer = true; } };
    SiteSetting site (server.baseUrl());

    // JUCE 8's timer thread goes unnamed too, and lives while any timer does: one runs from before
    // the first count to the end, so the hub's timers never start it anew.
    struct Idle final : juce::Timer
    {
        void timerCallback() override {}
    } idle;
    idle.startTimer (60000);

    const auto threadsBefore = launchedThreads();
    auto hub = std::make_unique<HubComponent>();
    const auto notes = HubComponent::notesFile (itemWithKey (*hub, "Korvel"));
    ASSERT_TRUE (runUntil ([&] { return server.requests().size() == 1; }));
    EXPECT_TRUE (hub->fetching);

    bool posted = false;
    juce::MessageManager::callAsync ([&] { posted = true; });
    EXPECT_TRUE (runUntil ([&] { return posted; }, 2000));
    EXPECT_TRUE (hub->fetching);
    ASSERT_GT (launchedSince (threadsBefore), 0u);

    // The component goes while its fetch still runs; then the site answers. The fetch's thread
    // ends right after it posts the answer, so once it is gone the answer waits in the queue.
    hub.reset();
    answer = true;
    ASSERT_TRUE (runUntil ([&] { return launchedSince (threadsBefore) == 0; }, 20000)) << "the fetch never ended";
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    // Merged into nothing: no notes written from the answer.
    EXPECT_FALSE (notes.exists());
}

TEST (ManifestFetch, TheTickAsksAgainTenMinutesAfterTheLastAnswer)
{
    TempHome home;
    LoopbackServer server ([] (const juce::String&) { return Reply::html ("down", 503); });
    SiteSetting site (server.baseUrl());

    HubComponent hub;
    settle (hub);
    ASSERT_EQ (server.requests().size(), 1);
    EXPECT_FALSE (hub.manifestOk);
    EXPECT_GT (hub.lastFetchMs, 0);

    const auto minute = 60 * 1000;
    hub.lastFetchMs = juce::Time::currentTimeMillis() - 9 * minute - 50 * 1000;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (HubComponent::tickMs + 300);
    EXPECT_EQ (server.requests().size(), 1);

    hub.lastFetchMs = juce::Time::currentTimeMillis() - 10 * minute;
    EXPECT_TRUE (runUntil ([&] { return server.requests().size() == 2; }, 4 * HubComponent::tickMs + 4000));
    settle (hub);
}
