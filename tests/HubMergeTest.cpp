/*
 * Hands manifest JSON from string literals to a settled hub's mergeManifest, then checks what is
 * left in the items, the remotes map, the hub fields and the notes files on disk. The base address
 * completes the relative URLs in that JSON. Merges within one test build on each other, so their
 * order is part of what is checked, while each test gets a fixture of its own.
 */
#include "logic/Locations.h"
#include "support/HubTestUtils.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
const juce::String base{ "http://127.0.0.1:9/site" };

// The raw string leaves \n and \r\n as JSON escapes, so the line breaks appear only once the JSON
// is parsed. Korvel's notes mix both endings and Halvern has no notes.
const char* fullManifest = R"({
    "items": {
        "Korvel": { "version": "1.4.2", "au": "Korvel/a.zip", "auSize": 10, "notes": "1.4.2\n- One\r\n- Two" },
        "Halvern": { "version": "2.0.0", "au": "Halvern/a.zip" },
        "DrumWisp": { "version": "1.1", "notes": "1.1\n- Steadier hats" },
        "..": { "version": "1.0", "notes": "- dots" },
        "a/b": { "version": "1.0", "notes": "- slash" },
        "~evil": { "version": "1.0", "notes": "- tilde" }
    },
    "hub": { "version": "1.8.0", "url": "hub/h.zip", "size": 99 }
})";

const char* withoutKorvel = R"({ "items": { "Halvern": { "version": "2.0.1" } } })";
} // namespace

class HubMerge : public ::testing::Test
{
protected:
    // Declared before the hub, so the temporary home exists when the hub is built and outlives it.
    TempHome home;
    HubComponent hub;

    void SetUp() override { settle (hub); }
};

TEST_F (HubMerge, GoodThenFailedThenShorterManifest)
{
    EXPECT_FALSE (hub.manifestOk);
    // Taken before the merge, so the fetch time can be checked as a lower bound without knowing
    // the exact clock.
    const auto before = juce::Time::currentTimeMillis();
    hub.mergeManifest (fullManifest, base);

    EXPECT_TRUE (hub.manifestOk);
    EXPECT_FALSE (hub.fetching);
    EXPECT_GE (hub.lastFetchMs, before);
    EXPECT_TRUE (itemWithKey (hub, "Korvel").onSite);
    EXPECT_EQ (itemWithKey (hub, "Korvel").remoteVersion, "1.4.2");
    EXPECT_FALSE (itemWithKey (hub, "Gavrel").onSite);
    EXPECT_EQ (hub.hubRemoteVersion, "1.8.0");
    // A relative "hub/h.zip" is joined to the base with one slash.
    EXPECT_EQ (hub.hubRemoteUrl, base + "/hub/h.zip");
    EXPECT_EQ (hub.hubRemoteSize, 99);
    // Every key under "items" gets a record, odd ones included; the "hub" entry is not counted.
    EXPECT_EQ (hub.remotes.size(), 6u);

    // No answer: the records stay, only the flag says the site is out of reach.
    hub.mergeManifest ({}, base);
    EXPECT_FALSE (hub.manifestOk);
    EXPECT_TRUE (itemWithKey (hub, "Korvel").onSite);
    EXPECT_EQ (itemWithKey (hub, "Korvel").remoteVersion, "1.4.2");
    EXPECT_EQ (hub.hubRemoteVersion, "1.8.0");

    // Valid JSON whose "items" is an array instead of an object counts as a failed answer, so the
    // six records survive this too.
    hub.mergeManifest ("{\"items\": []}", base);
    EXPECT_FALSE (hub.manifestOk);
    EXPECT_EQ (hub.remotes.size(), 6u);

    // A good manifest that stops listing an item takes it off the site; a missing hub entry
    // clears the hub fields.
    hub.mergeManifest (withoutKorvel, base);
    EXPECT_TRUE (hub.manifestOk);
    EXPECT_FALSE (itemWithKey (hub, "Korvel").onSite);
    EXPECT_EQ (itemWithKey (hub, "Korvel").remoteVersion, "");
    EXPECT_EQ (itemWithKey (hub, "Halvern").remoteVersion, "2.0.1");
    EXPECT_EQ (hub.hubRemoteVersion, "");
    EXPECT_EQ (hub.hubRemoteUrl, "");
    EXPECT_EQ (hub.hubRemoteSize, 0);
}

TEST_F (HubMerge, NotesFilesAreWrittenForPlainKeysOnly)
{
    hub.mergeManifest (fullManifest, base);

    const auto notes = locations::hubFolder().getChildFile ("notes");
    // Read as bytes to see the endings on disk: the lone "\n" after 1.4.2 became "\r\n", and the
    // "\r\n" already there was not doubled to "\r\r\n".
    juce::MemoryBlock bytes;
    ASSERT_TRUE (notes.getChildFile ("Korvel.txt").loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), "1.4.2\r\n- One\r\n- Two");
    EXPECT_EQ (notes.getChildFile ("DrumWisp.txt").loadFileAsString(), "1.1\r\n- Steadier hats");

    // The script's own state does not come from the manifest.
    EXPECT_FALSE (itemWithKey (hub, "DrumWisp").onSite);
    EXPECT_EQ (itemWithKey (hub, "DrumWisp").remoteVersion, "");

    // "..", "a/b" and "~evil" have records but never become paths.
    EXPECT_EQ (hub.remotes.count (".."), 1u);
    EXPECT_EQ (hub.remotes.count ("a/b"), 1u);
    EXPECT_EQ (hub.remotes.count ("~evil"), 1u);
    // The search is recursive over the whole library, so a notes file that landed outside the
    // notes folder but inside the library would show up in the list. Sorting is needed because the
    // order in which files are found is not fixed.
    juce::StringArray written;
    for (auto& f : home.library().findChildFiles (juce::File::findFiles, true))
        written.add (f.getRelativePathFrom (home.library()));
    written.sort (false);
    EXPECT_EQ (written.joinIntoString (","),
               "Application Support/Velquor/Hub/notes/DrumWisp.txt,"
               "Application Support/Velquor/Hub/notes/Korvel.txt");

    // Empty or missing notes leave the file as it was; new text replaces it.
    hub.mergeManifest (R"({"items": {"Korvel": {"version": "1.4.3", "notes": ""}}})", base);
    EXPECT_EQ (notes.getChildFile ("Korvel.txt").loadFileAsString(), "1.4.2\r\n- One\r\n- Two");
    hub.mergeManifest (R"({"items": {"Korvel": {"version": "1.4.3", "notes": "1.4.3\n- Three"}}})", base);
    EXPECT_EQ (notes.getChildFile ("Korvel.txt").loadFileAsString(), "1.4.3\r\n- Three");
}

TEST_F (HubMerge, ARepeatedKeyWritesTheNotesThatReadingInOrderLeaves)
{
    // The last entry has no notes: the earlier ones still count, the last of them winning.
    hub.mergeManifest (R"({"items": {
        "Korvel": {"version": "1.4.0", "notes": "1.4.0\n- first"},
        "Korvel": {"version": "1.4.1", "notes": "1.4.1\n- second"},
        "Korvel": {"version": "1.4.2"}}})",
                       base);

    // The version comes from the last entry and the notes from the second, so the two differ.
    // Looking only at the last entry would find no notes to write.
    EXPECT_EQ (itemWithKey (hub, "Korvel").remoteVersion, "1.4.2");
    EXPECT_EQ (HubComponent::notesFile (itemWithKey (hub, "Korvel")).loadFileAsString(), "1.4.1\r\n- second");
}

TEST_F (HubMerge, MergeRescansTheDisk)
{
    // The bundle is made after SetUp has settled the hub, so finding it installed has to come from
    // the merge.
    auto bundle = locations::componentsFolder().getChildFile ("Korvel.component");
    ASSERT_TRUE (bundle.getChildFile ("Contents").createDirectory());
    bundle.getChildFile ("Contents/Info.plist")
        .replaceWithText ("<plist><dict><key>CFBundleShortVersionString</key><string>1.4.0</string></dict></plist>");

    hub.mergeManifest (fullManifest, base);
    const auto& korvel = itemWithKey (hub, "Korvel");
    EXPECT_TRUE (korvel.installed);
    // The installed version is the plist's 1.4.0, not the manifest's 1.4.2; that gap is what makes
    // an update available.
    EXPECT_EQ (korvel.installedVersion, "1.4.0");
    EXPECT_TRUE (korvel.updateAvailable());
}
