/*
 * Tests how parseManifest reads the optional "earlier" list of a manifest entry. Each test has
 * korvel splice a list into one fixed entry, parses the text against base, then looks at the entry
 * in remotes and at its earlier releases. The tests cover what the list leaves untouched, which of
 * its items are kept, and how the fields of a kept item are read.
 */
#include "logic/Manifest.h"

#include <gtest/gtest.h>

namespace
{
const juce::String base{ "http://127.0.0.1:8123/site" };
// Lower case matters: the last test feeds this in upper case and expects this form back.
const auto hash = juce::String::repeatedString ("a", 64);

// Takes raw JSON, pasted in unescaped, so a test can pass a list, an object or null. An empty
// string leaves the "earlier" key out altogether. The vst3 has no hash, yet the first test expects
// badHash to be false for this entry.
juce::String korvel (const juce::String& earlier)
{
    return R"({"items": {"Korvel": {"version": "1.4.2", "au": "Korvel/1.4.2/Korvel.component.zip",
        "auSize": 2000, "auSha256": ")" +
           hash + R"(", "vst3": "Korvel/1.4.2/Korvel.vst3.zip", "vst3Size": 3000, "notes": "1.4.2\n- Fix")" +
           (earlier.isEmpty() ? juce::String() : ", \"earlier\": " + earlier) + "}}}";
}

// Leaves out the earlier list, which differs by design between the two entries compared. A field
// added to SiteRelease goes unchecked until it is added here.
bool sameRelease (const SiteRelease& a, const SiteRelease& b)
{
    return a.version == b.version && a.au == b.au && a.vst3 == b.vst3 && a.app == b.app && a.auSize == b.auSize &&
           a.vst3Size == b.vst3Size && a.appSize == b.appSize && a.auSha256 == b.auSha256 &&
           a.vst3Sha256 == b.vst3Sha256 && a.appSha256 == b.appSha256 && a.badHash == b.badHash;
}
} // namespace

// A hub that reads only the newest release finds the same entry in a manifest with "earlier"
// lists as in one without: the list adds to an entry and changes nothing of it.
TEST (ManifestEarlier, TheNewestReadsTheSameWithOrWithoutTheList)
{
    const auto plain = parseManifest (korvel ({}), base);
    // The hash "12" is far shorter than 64 digits, which is what makes this release's hash bad.
    const auto listed =
        parseManifest (korvel (R"([{"version": "1.4.0", "au": "Korvel/1.4.0/Korvel.component.zip", "auSize": 1900,
                     "auSha256": "12"}])"),
                       base);

    ASSERT_TRUE (plain.ok);
    ASSERT_TRUE (listed.ok);
    EXPECT_TRUE (sameRelease (plain.remotes.at ("Korvel"), listed.remotes.at ("Korvel")));
    EXPECT_EQ (plain.notes, listed.notes);
    EXPECT_TRUE (plain.remotes.at ("Korvel").earlier.empty());

    // The earlier release's bad hash is its own: the newest still installs.
    ASSERT_EQ (listed.remotes.at ("Korvel").earlier.size(), 1u);
    EXPECT_TRUE (listed.remotes.at ("Korvel").earlier[0].badHash);
    EXPECT_FALSE (listed.remotes.at ("Korvel").badHash);
}

TEST (ManifestEarlier, OnlyOlderReleasesWithAVersionAreKeptInTheSitesOrder)
{
    struct Row
    {
        const char* name;
        const char* list;
        juce::StringArray versions;
    };

    // Every row is measured against the entry's own 1.4.2. As text 1.10.0 would sort before it,
    // but 10 is greater than 4, so it counts as newer and is dropped; 1.4 counts as older and
    // stays. The number 1 is read as the text "1".
    const Row rows[] = {
        { "newest first as published", R"([{"version": "1.4.0"}, {"version": "1.3.1"}])", { "1.4.0", "1.3.1" } },
        { "numbers, not text, decide older",
          R"([{"version": "1.10.0"}, {"version": "1.4.10"}, {"version": "1.4.1"}])",
          { "1.4.1" } },
        { "the newest itself and newer ones",
          R"([{"version": "1.4.2"}, {"version": "2.0"}, {"version": "1.4"}])",
          { "1.4" } },
        { "no version, or one of no text",
          R"([{"au": "a.zip"}, {"version": ""}, {"version": null}, {"version": 1}])",
          { "1" } },
        { "a version twice", R"([{"version": "1.4.0"}, {"version": "1.4.0", "au": "other.zip"}])", { "1.4.0" } },
        { "entries that are no objects",
          R"([1, "1.4.0", null, [{"version": "1.3.0"}], {"version": "1.2.0"}])",
          { "1.2.0" } },
        { "a list that is no list", R"({"version": "1.4.0"})", {} },
        { "null", "null", {} },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto manifest = parseManifest (korvel (row.list), base);
        ASSERT_TRUE (manifest.ok);

        juce::StringArray versions;

        for (auto& release : manifest.remotes.at ("Korvel").earlier)
            versions.add (release.version);

        // Joining the versions checks count and order in a single comparison.
        EXPECT_EQ (versions.joinIntoString (" "), row.versions.joinIntoString (" "));
    }
}

TEST (ManifestEarlier, AnEarlierReleaseIsReadAsTheNewestIs)
{
    const auto manifest = parseManifest (
        korvel (R"([{"version": "1.3.1", "au": "Korvel/1.3.1/Korvel.component.zip", "auSize": "1800",
                     "auSha256": ")" +
                hash.toUpperCase() + R"(", "app": "https://cdn.example.com/x.zip", "notes": "ignored"}])"),
        base);

    const auto& earlier = manifest.remotes.at ("Korvel").earlier;
    ASSERT_EQ (earlier.size(), 1u);
    EXPECT_EQ (earlier[0].au, base + "/Korvel/1.3.1/Korvel.component.zip");
    EXPECT_EQ (earlier[0].auSize, 1800);
    EXPECT_EQ (earlier[0].auSha256, hash);
    // A missing file stays empty and is not filled in from the newest release, which does have a
    // vst3.
    EXPECT_EQ (earlier[0].vst3, "");
    EXPECT_EQ (earlier[0].app, "https://cdn.example.com/x.zip");
    EXPECT_FALSE (earlier[0].badHash);

    // Notes come from the entry alone.
    ASSERT_EQ (manifest.notes.size(), 1u);
    EXPECT_EQ (manifest.notes[0].second, "1.4.2\n- Fix");
}
