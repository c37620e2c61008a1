#include "hub/InstallFlow.h"
#include "support/Processes.h"
#include "support/PublishedSite.h"
#include "support/SelfUpdate.h"

#include <optional>

// Manifests a hostile or broken site could serve, read by the hub from the loopback site. Every
// value that reaches a script stays text: the scripts are run for real and no command hidden in
// a value ever runs. Bodies without end, deep nesting and wrong types leave the hub up, showing
// what its reading rules make of them.
namespace
{
using Reply = LoopbackServer::Reply;

juce::var object (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    juce::DynamicObject::Ptr o (new juce::DynamicObject());

    for (auto& [name, value] : members)
        o->setProperty (name, value);

    return o.get();
}

// Where a command hidden in a value would be, "@" standing for the command. Without spaces, so
// curl takes the URLs that carry them and the scripts go on to their last line.
const char* const payloads[] = {
    "';@;'", "$(@)", "`@`", "\";@;\"", "&&@", "|@", "\\';@#", "$'\\x27';@", "%27;@", "\n@\n",
};

std::string payloadName (const ::testing::TestParamInfo<int>& param)
{
    return "payload" + std::to_string (param.param);
}
} // namespace

class HostileManifest : public PublishedSiteTest
{
protected:
    procs::Subreaper subreaper;

    void SetUp() override
    {
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.component"), "1.4.2");
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3"), "1.4.2");
        bundles::make (releases.getChildFile ("Ledra/1.3.0/Orvo Ledra.app"), "1.3.0");
        publish();
        serve();
    }

    void TearDown() override
    {
        PublishedSiteTest::TearDown();
        procs::reapStrays();
    }

    void serveManifest (const Reply& reply)
    {
        setAnswer (
            [reply] (const juce::String& path) -> std::optional<Reply>
            {
                if (path.startsWith ("/manifest.json"))
                    return reply;
                return std::nullopt;
            });
    }

    void refetch (int timeoutMs = 30000)
    {
        hub->fetchManifest();
        ASSERT_TRUE (runUntil ([&] { return !hub->fetching; }, timeoutMs));
    }
};

class HostileValues : public HostileManifest, public ::testing::WithParamInterface<int>
{
};

TEST_P (HostileValues, NeverRunAsCommands)
{
    const auto canary = work.getChildFile ("canary");
    const auto value = juce::String (payloads[GetParam()]).replace ("@", "touch${IFS}" + canary.getFullPathName());
    const auto installed = bundles::make (work.getChildFile ("Apps/Orvo Hub.app"), "1.7.0");
    const auto hubBefore = bundles::digest (installed);

    // First every value that reaches a script, then all but the URLs, so that the downloads
    // succeed and the scripts go on to the lines that carry the version.
    for (const bool urlsToo : { true, false })
    {
        SCOPED_TRACE (urlsToo ? "every value" : "every value but the URLs");
        const auto hostile = [&] (const juce::String& text) { return text + value; };
        const auto url = [&] (const juce::String& text) { return urlsToo ? text + "?" + value : text; };

        const auto manifest =
            object ({ { "items",
                        object ({ { "Korvel",
                                    object ({ { "version", hostile ("1.4.2") },
                                              { "au", url ("Korvel/1.4.2/Korvel.component.zip") },
                                              { "auSize", hostile ("12") },
                                              { "auSha256", hostile (juce::String::repeatedString ("a", 64)) },
                                              { "vst3", url ("Korvel/1.4.2/Korvel.vst3.zip") },
                                              { "vst3Size", value },
                                              { "vst3Sha256", value },
                                              { "notes", hostile ("1.4.2\n- ") } }) },
                                  { "Ledra",
                                    object ({ { "version", value },
                                              { "app", url (server->baseUrl() + "/Ledra/1.3.0/Orvo%20Ledra.app.zip") },
                                              { "appSize", hostile ("99") },
                                              { "appSha256", value } }) } }) },
                      { "hub",
                        object ({ { "version", hostile ("9.9.9") },
                                  { "url", url ("hub/1.8.0/Orvo%20Hub.app.zip") },
                                  { "size", hostile ("5") },
                                  { "sha256", value } }) } });
        serveManifest (Reply::json (juce::JSON::toString (manifest)));

        if (hub == nullptr)
            startHub();
        else
            refetch();

        // The reading rules: text stays text, sizes come only from digits, hashes only as hex.
        const auto& korvel = hub->remotes.at ("Korvel");
        EXPECT_EQ (korvel.version, "1.4.2" + value);
        EXPECT_EQ (korvel.au, server->baseUrl() + "/" + url ("Korvel/1.4.2/Korvel.component.zip"));
        EXPECT_EQ (korvel.auSize + korvel.vst3Size + hub->remotes.at ("Ledra").appSize + hub->hubRemoteSize, 0);
        EXPECT_EQ (korvel.auSha256 + korvel.vst3Sha256 + hub->remotes.at ("Ledra").appSha256 + hub->hubRemoteSha256,
                   "");

        // Both install scripts, run by the hub.
        for (auto* key : { "Korvel", "Ledra" })
        {
            SCOPED_TRACE (key);
            hub->updateItem (item (key));
            waitForJobs();
            EXPECT_TRUE (item (key).failed); // the site's version is not the bundle's
            EXPECT_FALSE (canary.exists()) << logOf (key);

            // The bundle check, the first line with the version, stops the script and names the
            // version as text.
            if (!urlsToo)
            {
                const juce::String bundle = juce::String (key) == "Korvel" ? "Korvel.component" : "Orvo Ledra.app";
                EXPECT_TRUE (
                    logOf (key)
                        .replace ("\r\n", "\n")
                        .contains (bundle + " in the archive is not version " + hub->remotes.at (key).version + "\n"))
                    << logOf (key);
            }
        }

        // The self-update script, started as the hub starts it.
        SelfUpdateRun run (installed);
        run.write (hub->hubRemoteSha256);
        run.launch (hub->hubRemoteUrl, hub->hubRemoteSize);
        ASSERT_TRUE (run.runToEnd());
        EXPECT_EQ (run.statusText(), "failed") << run.logText();
        EXPECT_EQ (bundles::digest (installed), hubBefore);
        EXPECT_FALSE (canary.exists()) << run.logText();
    }
}

INSTANTIATE_TEST_SUITE_P (Payloads,
                          HostileValues,
                          ::testing::Range (0, static_cast<int> (std::size (payloads))),
                          payloadName);

TEST_F (HostileManifest, BrokenBodiesLeaveTheHubUpAsTheReadingRulesSay)
{
    startHub();
    ASSERT_EQ (hub->remotes.at ("Korvel").version, "1.4.2");

    auto endless = Reply::ofKind (Reply::Kind::endless);
    endless.endlessBytes = 100 * 1024 * 1024;

    struct Case
    {
        const char* name;
        Reply reply;
    };

    // Neither is a manifest: the hub says the site gave none and keeps what the last one said.
    const Case unusable[] = {
        { "100 MiB without end", endless },
        { "100000 opening brackets", Reply::json (juce::String::repeatedString ("[", 100000)) },
    };

    for (auto& c : unusable)
    {
        SCOPED_TRACE (c.name);
        serveManifest (c.reply);
        refetch (60000);
        EXPECT_FALSE (hub->manifestOk);
        EXPECT_EQ (hub->remotes.at ("Korvel").version, "1.4.2");
        EXPECT_TRUE (item ("Korvel").onSite);
        EXPECT_TRUE (paintHeadless (*hub).isValid());
    }

    // Wrong types everywhere: a manifest still, each value read by its rule.
    serveManifest (Reply::json (R"({
        "items": {
            "Korvel": { "version": ["1.4.2"], "au": { "url": "Korvel.zip" }, "auSize": true, "auSha256": 7,
                        "vst3": 12, "vst3Size": "12a", "vst3Sha256": [], "notes": { "1.4.2": "- x" } },
            "Ledra": { "version": 1.5, "app": null, "appSize": [3], "appSha256": { "a": 1 } },
            "Halvern": "an entry that is text",
            "Pellin": [1, 2, 3],
            "Darrow": { "version": true }
        },
        "hub": { "version": [1], "url": { "u": 1 }, "size": "ten", "sha256": 5 }
    })"));
    refetch();
    ASSERT_TRUE (hub->manifestOk);

    const auto& korvel = hub->remotes.at ("Korvel");
    EXPECT_EQ (korvel.version, "");
    EXPECT_EQ (korvel.au, "");
    EXPECT_EQ (korvel.auSize, 0);
    EXPECT_EQ (korvel.auSha256, "");
    EXPECT_EQ (korvel.vst3, server->baseUrl() + "/12");
    EXPECT_EQ (korvel.vst3Size, 0);
    EXPECT_FALSE (item ("Korvel").onSite);
    EXPECT_FALSE (HubComponent::notesFile (item ("Korvel")).existsAsFile());

    const auto& ledra = hub->remotes.at ("Ledra");
    EXPECT_EQ (ledra.version, "1.5");
    EXPECT_EQ (ledra.app + ledra.appSha256, "");
    EXPECT_EQ (ledra.appSize, 0);
    EXPECT_TRUE (item ("Ledra").onSite);

    for (auto* key : { "Halvern", "Pellin", "Darrow" })
    {
        SCOPED_TRACE (key);
        EXPECT_EQ (hub->remotes.at (key).version, "");
        EXPECT_FALSE (item (key).onSite);
    }

    EXPECT_EQ (hub->hubRemoteVersion + hub->hubRemoteUrl + hub->hubRemoteSha256, "");
    EXPECT_EQ (hub->hubRemoteSize, 0);
    EXPECT_FALSE (hub->hubUpdateReady());
    EXPECT_TRUE (paintHeadless (*hub).isValid());

    // And the site mended, the hub reads it as before.
    setAnswer ({});
    refetch();
    EXPECT_TRUE (hub->manifestOk);
    EXPECT_EQ (hub->remotes.at ("Korvel").version, "1.4.2");
    EXPECT_TRUE (item ("Korvel").updateAvailable());
}
