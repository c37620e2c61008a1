#include "logic/InstallFlow.h"
#include "support/Processes.h"
#include "support/PublishedSite.h"
#include "support/SelfUpdate.h"

#include <optional>
#include <tuple>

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
    // succeed and the scripts go on to the lines that carry the version. Hashes are never text
    // to a script: hostile ones refuse the items before any script is written, in a pass of their own.
    struct Pass
    {
        const char* name;
        bool urls;
        bool hashes;
    };

    const Pass passes[] = {
        { "every value but the hashes", true, false },
        { "every value but the URLs and the hashes", false, false },
        { "the hashes too", false, true },
    };

    for (auto& pass : passes)
    {
        SCOPED_TRACE (pass.name);
        const bool urlsToo = pass.urls;
        const auto hostile = [&] (const juce::String& text) { return text + value; };
        const auto url = [&] (const juce::String& text) { return urlsToo ? text + "?" + value : text; };
        const auto hash = [&] (const juce::String& text) { return pass.hashes ? juce::var (text) : juce::var(); };

        const auto manifest =
            object ({ { "items",
                        object ({ { "Korvel",
                                    object ({ { "version", hostile ("1.4.2") },
                                              { "au", url ("Korvel/1.4.2/Korvel.component.zip") },
                                              { "auSize", hostile ("12") },
                                              { "auSha256", hash (hostile (juce::String::repeatedString ("a", 64))) },
                                              { "vst3", url ("Korvel/1.4.2/Korvel.vst3.zip") },
                                              { "vst3Size", value },
                                              { "vst3Sha256", hash (value) },
                                              { "notes", hostile ("1.4.2\n- ") } }) },
                                  { "Ledra",
                                    object ({ { "version", value },
                                              { "app", url (server->baseUrl() + "/Ledra/1.3.0/Orvo%20Ledra.app.zip") },
                                              { "appSize", hostile ("99") },
                                              { "appSha256", hash (value) } }) } }) },
                      { "hub",
                        object ({ { "version", hostile ("9.9.9") },
                                  { "url", url ("hub/1.8.0/Orvo%20Hub.app.zip") },
                                  { "size", hostile ("5") },
                                  { "sha256", hash (value) } }) } });
        serveManifest (Reply::signedList (juce::JSON::toString (manifest)));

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
        EXPECT_EQ (korvel.badHash, pass.hashes);
        EXPECT_EQ (hub->remotes.at ("Ledra").badHash, pass.hashes);
        EXPECT_EQ (hub->hubRemoteBadHash, pass.hashes);

        if (pass.hashes)
        {
            for (auto* key : { "Korvel", "Ledra" })
            {
                SCOPED_TRACE (key);
                const auto script = locations::hubFolder().getChildFile ("install-" + juce::String (key) + ".sh");
                const auto before = script.loadFileAsString();
                hub->updateItem (item (key));
                EXPECT_TRUE (item (key).failed);
                EXPECT_FALSE (item (key).busy);
                EXPECT_EQ (hub->statusMessage, installflow::badHash (item (key)));
                EXPECT_EQ (script.loadFileAsString(), before);
            }

            hub->startHubUpdate();
            EXPECT_EQ (hub->statusMessage, hubupdate::badHashMessage());
            EXPECT_FALSE (canary.exists());
            continue;
        }

        // Sizes and hashes as a site must give them, which the hub requires before it writes a
        // script, so that the scripts go on to the lines with the hostile values.
        for (auto [key, field, path] : { std::tuple ("Korvel", "au", "Korvel/1.4.2/Korvel.component.zip"),
                                         std::tuple ("Korvel", "vst3", "Korvel/1.4.2/Korvel.vst3.zip"),
                                         std::tuple ("Ledra", "app", "Ledra/1.3.0/Orvo Ledra.app.zip") })
        {
            auto& remote = hub->remotes.at (key);
            const auto archive = site.getChildFile (path);
            const auto field_ = juce::String (field);
            (field_ == "au" ? remote.auSize : field_ == "vst3" ? remote.vst3Size : remote.appSize) = archive.getSize();
            juce::ChildProcess shasum;
            ASSERT_TRUE (shasum.start (juce::StringArray{ "shasum", "-a", "256", archive.getFullPathName() }));
            (field_ == "au"     ? remote.auSha256
             : field_ == "vst3" ? remote.vst3Sha256
                                : remote.appSha256) =
                shasum.readAllProcessOutput().upToFirstOccurrenceOf (" ", false, false);
        }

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
        run.write (juce::String::repeatedString ("a", 64));
        run.launch (hub->hubRemoteUrl, 12, hub->hubRemoteVersion, hubupdate::runningVersion());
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
        { "100000 opening brackets", Reply::signedList (juce::String::repeatedString ("[", 100000)) },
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
    serveManifest (Reply::signedList (R"({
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
    EXPECT_TRUE (korvel.badHash); // hashes that are numbers, arrays or objects are no hashes
    EXPECT_FALSE (item ("Korvel").onSite);
    EXPECT_FALSE (HubComponent::notesFile (item ("Korvel")).existsAsFile());

    const auto& ledra = hub->remotes.at ("Ledra");
    EXPECT_EQ (ledra.version, "1.5");
    EXPECT_EQ (ledra.app + ledra.appSha256, "");
    EXPECT_EQ (ledra.appSize, 0);
    EXPECT_TRUE (ledra.badHash);
    EXPECT_TRUE (item ("Ledra").onSite);

    for (auto* key : { "Halvern", "Pellin", "Darrow" })
    {
        SCOPED_TRACE (key);
        EXPECT_EQ (hub->remotes.at (key).version, "");
        EXPECT_FALSE (item (key).onSite);
    }

    EXPECT_EQ (hub->hubRemoteVersion + hub->hubRemoteUrl + hub->hubRemoteSha256, "");
    EXPECT_EQ (hub->hubRemoteSize, 0);
    EXPECT_TRUE (hub->hubRemoteBadHash);
    EXPECT_FALSE (hub->hubUpdateReady());
    EXPECT_TRUE (paintHeadless (*hub).isValid());

    // And the site mended, the hub reads it as before.
    setAnswer ({});
    refetch();
    EXPECT_TRUE (hub->manifestOk);
    EXPECT_EQ (hub->remotes.at ("Korvel").version, "1.4.2");
    EXPECT_TRUE (item ("Korvel").updateAvailable());
}

TEST_F (HostileManifest, UnknownKeysGetNoNotesFiles)
{
    // 60,000 keys no catalogue item has, each with notes, around the catalogue's own: a file
    // each would be 60,000 files in the Library, written again on every fetch.
    juce::MemoryOutputStream body;
    body << R"({"items": {"Korvel": {"version": "1.4.2", "notes": "1.4.2\n- Warmer"})";

    for (int i = 0; i < 60000; ++i)
        body << ", \"Stray" << i << R"(": {"version": "1.0", "notes": "1.0\n- never shown"})";

    body << R"(, "DrumWisp": {"notes": "1.1\n- Steadier hats"}}})";
    serveManifest (Reply::signedList (body.toString()));

    const auto notesFolder = locations::notesFile ("Korvel").getParentDirectory();

    for (int fetch = 0; fetch < 2; ++fetch)
    {
        SCOPED_TRACE ("fetch " + juce::String (fetch + 1));

        if (hub == nullptr)
            startHub();
        else
            refetch();

        // Their records stay, as for any unknown key; no file is made for them.
        EXPECT_EQ (hub->remotes.size(), 60002u);
        EXPECT_EQ (notesFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
        EXPECT_EQ (HubComponent::notesFile (item ("Korvel")).loadFileAsString(), "1.4.2\r\n- Warmer");
        EXPECT_EQ (HubComponent::notesFile (item ("DrumWisp")).loadFileAsString(), "1.1\r\n- Steadier hats");
    }
}
