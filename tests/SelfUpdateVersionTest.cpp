#include "logic/BundleVersion.h"
#include "logic/Manifest.h"
#include "support/Bundles.h"
#include "support/SelfUpdate.h"

#include <gtest/gtest.h>

// Signed releases of the maker that must still not replace the running hub: an older one, the
// running one again, one the site names by another version than its bundle says. The real script
// checks the unpacked bundle after its signature and before it asks the hub to quit.
TEST_F (SelfUpdateTest, SignedReleasesThatRollBackOrAreNotTheNamedVersionAreRefused)
{
    struct Row
    {
        const char* name;
        const char* bundle;  // the version the release's Info.plist says
        const char* named;   // the version the manifest names
        const char* running; // the running hub's
        const char* says;
    };

    const Row rows[] = {
        { "an older release", "1.6.0", "1.6.0", "1.7.0", "version 1.6.0 is not newer than the running 1.7.0" },
        { "an older release named as a newer one",
          "1.6.0",
          "1.8.0",
          "1.7.0",
          "the new bundle is version 1.6.0, not the 1.8.0 the site named" },
        { "the running version again", "1.7.0", "1.7.0", "1.7.0", "version 1.7.0 is not newer than the running 1.7.0" },
        { "a newer release under another number",
          "1.9.0",
          "1.8.0",
          "1.7.0",
          "the new bundle is version 1.9.0, not the 1.8.0 the site named" },
        { "the named release, older than a hub updated since",
          "1.8.0",
          "1.8.0",
          "1.9.0",
          "version 1.8.0 is not newer than the running 1.9.0" },
    };

    const auto before = bundles::digest (run.app);
    int number = 0;

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto rowReleases = work.getChildFile ("releases-" + juce::String (number));
        const auto rowSite = work.getChildFile ("site-" + juce::String (number++));
        bundles::make (
            rowReleases.getChildFile ("hub").getChildFile (row.bundle).getChildFile ("Orvo Hub.app"), row.bundle, 3);
        publish (rowReleases, rowSite);

        // The site names the release by whatever version it likes; the hash stays right.
        const auto manifestFile = rowSite.getChildFile ("manifest.json");
        auto json = juce::JSON::parse (manifestFile.loadFileAsString());
        json["hub"].getDynamicObject()->setProperty ("version", row.named);
        ASSERT_TRUE (manifestFile.replaceWithText (juce::JSON::toString (json)));
        const auto named = parseManifest (manifestFile.loadFileAsString(), server->baseUrl());
        ASSERT_EQ (named.hubVersion, row.named);

        setAnswer ([rowSite] (const juce::String& p) -> std::optional<Reply>
                   { return Reply::fromFolder (rowSite, p); });
        run.write (named.hubSha256);
        run.launch (named.hubUrl, named.hubSize, named.hubVersion, row.running);
        ASSERT_TRUE (run.runToEnd());

        EXPECT_EQ (run.statusText(), "failed");
        EXPECT_TRUE (run.logText().contains ("orvo-version-check: ")) << run.logText();
        EXPECT_TRUE (run.logText().contains (row.says)) << run.logText();
        EXPECT_FALSE (run.logText().contains ("codesign:")) << run.logText(); // the signature held
        EXPECT_FALSE (run.logText().contains ("[100%]")) << run.logText();
        EXPECT_TRUE (run.standInRunning()); // never asked to quit
        EXPECT_EQ (bundles::digest (run.app), before);
        EXPECT_EQ (run.leftBeside(), 0);
    }

    // The release the site announced, newer than the running hub, still goes through.
    setAnswer (nullptr);
    run.write (manifest.hubSha256);
    launch();
    ASSERT_TRUE (run.runToEnd());
    EXPECT_EQ (run.statusText(), "done") << run.logText();
    EXPECT_EQ (bundleVersion (run.app), "1.8.0");
}
