#include "hub/Manifest.h"
#include "hub/SiteUrl.h"

#include <gtest/gtest.h>

namespace
{
const juce::String base{ "http://127.0.0.1:8123/site" };

juce::var json (const char* text)
{
    return juce::JSON::parse (juce::String ("{\"v\": ") + text + "}")["v"];
}
} // namespace

TEST (SiteUrl, ResolvesAgainstTheBaseNotTheManifest)
{
    struct Row
    {
        const char* value;
        juce::String expected;
    };

    const Row rows[] = {
        { "", "" },
        { "https://cdn.example.com/Korvel.zip", "https://cdn.example.com/Korvel.zip" },
        { "http://other/Korvel.zip", "http://other/Korvel.zip" },
        { "httpish/Korvel.zip", "httpish/Korvel.zip" }, // only the four letters count
        { "Korvel/1.4.0/Korvel.component.zip", base + "/Korvel/1.4.0/Korvel.component.zip" },
        { "/Korvel.zip", base + "//Korvel.zip" },
        { "HTTPS://cdn.example.com/a.zip", base + "/HTTPS://cdn.example.com/a.zip" },
        { "a b/c'd.zip", base + "/a b/c'd.zip" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.value);
        EXPECT_EQ (resolveSiteUrl (row.value, base), row.expected);
    }
}

TEST (ManifestValues, TextAndSizeReadingRules)
{
    struct Row
    {
        const char* json;
        const char* text; // nullptr: the number's text form is the framework's business
        juce::int64 size;
    };

    const Row rows[] = {
        { "\"1.4.2\"", "1.4.2", 0 },
        { "null", "", 0 },
        { "2", "2", 2 },
        { "1.5", "1.5", 1 },
        { "12.9", "12.9", 12 },
        { "-3.7", "-3.7", -3 },
        { "\"12345\"", "12345", 12345 },
        { "\"12a\"", "12a", 0 },
        { "\" 12\"", " 12", 0 },
        { "\"-5\"", "-5", 0 },
        { "\"99999999999999999999999\"", "99999999999999999999999", 0 },
        { "5000000000", "5000000000", 5000000000LL },
        { "1e30", nullptr, 0 },
        { "true", "", 0 },
        { "[1]", "", 0 },
        { "{\"a\": 1}", "", 0 },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.json);
        const auto value = json (row.json);
        EXPECT_EQ (manifestSize (value), row.size);

        if (row.text != nullptr)
        {
            EXPECT_EQ (manifestText (value), row.text);
        }
    }

    EXPECT_EQ (manifestText ({}), "");
    EXPECT_EQ (manifestSize ({}), 0);
}

TEST (ManifestValues, OnlySixtyFourLowerCaseHexDigitsAreAHash)
{
    const juce::String hex = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

    struct Row
    {
        const char* name;
        juce::var value;
        juce::String hash;
    };

    const Row rows[] = {
        { "lower-case hex", hex, hex },
        { "upper-case hex", hex.toUpperCase(), "" },
        { "one digit short", hex.dropLastCharacters (1), "" },
        { "one digit long", hex + "0", "" },
        { "not hex", hex.replaceCharacter ('a', 'g'), "" },
        { "surrounding space", " " + hex.substring (1), "" },
        { "a quote inside", hex.substring (1) + "'", "" },
        { "a command", "$(touch /tmp/x)" + hex.substring (15), "" },
        { "a number", 12345, "" },
        { "an array", juce::var (juce::Array<juce::var>{ hex }), "" },
        { "null", {}, "" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (manifestSha256 (row.value), row.hash);
    }
}

TEST (Manifest, BodiesThatGiveNoUsableManifest)
{
    const char* bodies[] = {
        "",
        "   ",
        "<html><body>404 Not Found</body></html>",
        "{\"items\": {\"Korvel\": ",
        "[{\"items\": {}}]",
        "{\"items\": [1, 2]}",
        "{\"items\": \"Korvel\"}",
        "{\"hub\": {\"version\": \"9.9.9\"}}",
        "\"items\"",
    };

    for (auto* body : bodies)
    {
        SCOPED_TRACE (body);
        const auto m = parseManifest (body, base);
        EXPECT_FALSE (m.ok);
        EXPECT_TRUE (m.remotes.empty());
        EXPECT_TRUE (m.hubVersion.isEmpty());
    }
}

// The framework's reader took each of these; none is JSON, and the long digit runs overflowed a
// signed integer inside it (the manifest fuzzer found those).
TEST (Manifest, ReadsJsonAndNothingElse)
{
    struct Row
    {
        const char* body;
        bool json;
    };

    const Row rows[] = {
        { R"({"items": {}})", true },
        { " \t\r\n{\"items\": {}}\n", true },
        { R"({"items": {}} trailing)", false },
        { R"({"items": {}}{})", false },
        { R"({"items": {}}})", false },
        { R"({"items": {}}/**/)", false },
        { R"({"items": {},})", false },
        { R"({"items": {"a": [1,]}})", false },
        { "\f{\"items\": {}}", false },
        { R"({"items": {"a": {"version": 'single'}}})", false },
        { R"({"items": {"a": {"version": "\x41"}}})", false },
        { R"({"items": {"a": {"version": "\a"}}})", false },
        { "{\"items\": {\"a\": {\"version\": \"tab\there\"}}}", false },
        { R"({"items": {"a": {"version": "\u00e9\/\b\f\n\r\t\"\\"}}})", true },
        { R"({"items": {"a": {"auSize": 01}}})", false },
        { R"({"items": {"a": {"auSize": - 1}}})", false },
        { R"({"items": {"a": {"auSize": 2.}}})", false },
        { R"({"items": {"a": {"auSize": -.5}}})", false },
        { R"({"items": {"a": {"auSize": 2.e3}}})", false },
        { R"({"items": {"a": {"auSize": -0.5e-3}}})", true },
        { R"({"items": {"a": {"auSize": 9223372036854775807}}})", true },
        { R"({"items": {"a": {"auSize": -9223372036854775807}}})", true },
        { R"({"items": {"a": {"auSize": 9223372036854775808}}})", false },
        { R"({"items": {"a": {"auSize": 11111111111111111111}}})", false },
        { R"({"items": {"a": {"auSize": 11111111111111111111.5}}})", false },
        { R"({"items": {"a": {"auSize": 1e000000000999999999}}})", true },
        { R"({"items": {"a": {"auSize": 1e9999999999}}})", false },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.body);
        EXPECT_EQ (manifestJson (row.body).has_value(), row.json);
        EXPECT_EQ (parseManifest (row.body, base).ok, row.json);
    }
}

TEST (Manifest, DeepNestingIsRefusedWithoutRecursing)
{
    const auto deep = juce::String::repeatedString ("[", 100000);
    EXPECT_FALSE (parseManifest (deep, base).ok);

    const auto deepInsideItems = "{\"items\": {\"Korvel\": " + juce::String::repeatedString ("{\"a\":", 5000) + "1" +
                                 juce::String::repeatedString ("}", 5000) + "}}";
    EXPECT_FALSE (parseManifest (deepInsideItems, base).ok);

    // Brackets inside strings are text, not nesting.
    const auto bracketsInNotes = "{\"items\": {\"Korvel\": {\"version\": \"1.0\", \"notes\": \"" +
                                 juce::String::repeatedString ("[{\\\"", 2000) + "\"}}}";
    EXPECT_TRUE (parseManifest (bracketsInNotes, base).ok);
}

TEST (Manifest, ReadsItemsHubAndNotes)
{
    const auto body = R"({
        "items": {
            "Korvel": { "version": "1.4.2", "au": "Korvel/1.4.2/Korvel.component.zip", "auSize": 1200,
                        "auSha256": "0000000000000000000000000000000000000000000000000000000000000000",
                        "vst3": "https://cdn.example.com/Korvel.vst3.zip", "vst3Size": "3400",
                        "vst3Sha256": "ABCDEF0000000000000000000000000000000000000000000000000000000000",
                        "notes": "1.4.2 | May 2026\n- Faster meters\r\n- Fixed a crash" },
            "korvel": { "version": "9.9.9" },
            "Ledra": { "version": 2, "app": "/Ledra/Orvo Ledra.app.zip", "appSize": 77.9,
                       "appSha256": "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
            "Halvern": { "au": "Halvern/1.0/Halvern.component.zip", "auSize": 10 },
            "Pellin": "not an entry",
            "../evil": { "version": "1.0", "notes": "- hi" },
            "DrumWisp": { "version": "1.0", "notes": "1.0\n- First release" },
            "Darrow": { "version": "1.1", "notes": "" },
            "Nobody": { "version": "3.0", "future": [1, 2, 3] }
        },
        "hub": { "version": "1.8.0", "url": "hub/1.8.0/Orvo Hub.app.zip", "size": 5000000000,
                 "sha256": "5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03" },
        "unknown": true
    })";

    const auto m = parseManifest (body, base);
    ASSERT_TRUE (m.ok);

    const auto& korvel = m.remotes.at ("Korvel");
    EXPECT_EQ (korvel.version, "1.4.2");
    EXPECT_EQ (korvel.au, base + "/Korvel/1.4.2/Korvel.component.zip");
    EXPECT_EQ (korvel.auSize, 1200);
    EXPECT_EQ (korvel.vst3, "https://cdn.example.com/Korvel.vst3.zip");
    EXPECT_EQ (korvel.vst3Size, 3400);
    EXPECT_TRUE (korvel.app.isEmpty());
    EXPECT_EQ (korvel.appSize, 0);
    EXPECT_EQ (korvel.auSha256, juce::String::repeatedString ("0", 64));
    EXPECT_EQ (korvel.vst3Sha256, ""); // upper-case digits
    EXPECT_EQ (korvel.appSha256, "");

    // Keys are exact: a key differing in case is a record of its own.
    EXPECT_EQ (m.remotes.at ("korvel").version, "9.9.9");

    const auto& ledra = m.remotes.at ("Ledra");
    EXPECT_EQ (ledra.version, "2");
    EXPECT_EQ (ledra.app, base + "//Ledra/Orvo Ledra.app.zip");
    EXPECT_EQ (ledra.appSize, 77);
    EXPECT_EQ (ledra.appSha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ (m.remotes.at ("Halvern").auSha256, "");

    EXPECT_TRUE (m.remotes.at ("Halvern").version.isEmpty()); // listed, but not on the site
    EXPECT_TRUE (m.remotes.at ("Pellin").version.isEmpty());
    EXPECT_EQ (m.remotes.at ("Pellin").au, "");
    EXPECT_EQ (m.remotes.count ("../evil"), 1u);
    EXPECT_EQ (m.remotes.count ("Nobody"), 1u);

    // Non-empty notes only, in document order; the writer decides which keys make a file.
    ASSERT_EQ (m.notes.size(), 3u);
    EXPECT_EQ (m.notes[0].first, "Korvel");
    EXPECT_EQ (m.notes[0].second, "1.4.2 | May 2026\n- Faster meters\r\n- Fixed a crash");
    EXPECT_EQ (m.notes[1].first, "../evil");
    EXPECT_EQ (m.notes[2].first, "DrumWisp");

    EXPECT_EQ (m.hubVersion, "1.8.0");
    EXPECT_EQ (m.hubUrl, base + "/hub/1.8.0/Orvo Hub.app.zip");
    EXPECT_EQ (m.hubSize, 5000000000LL);
    EXPECT_EQ (m.hubSha256, "5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03");
}

TEST (Manifest, MissingHubGivesEmptyHubFields)
{
    const auto m = parseManifest ("{\"items\": {}, \"hub\": \"soon\"}", base);
    EXPECT_TRUE (m.ok);
    EXPECT_TRUE (m.remotes.empty());
    EXPECT_EQ (m.hubVersion, "");
    EXPECT_EQ (m.hubUrl, "");
    EXPECT_EQ (m.hubSize, 0);
    EXPECT_EQ (m.hubSha256, "");
}

TEST (Manifest, PlainFileNamesForNotes)
{
    struct Row
    {
        const char* key;
        bool plain;
    };

    const Row rows[] = { { "Korvel", true },   { "DrumWisp", true }, { "a.b", true },    { "...", true },
                         { "", false },        { ".", false },       { "..", false },    { "a/b", false },
                         { "../evil", false }, { "/abs", false },    { "trail/", false } };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.key);
        EXPECT_EQ (isPlainFileName (row.key), row.plain);
    }
}
