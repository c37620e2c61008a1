/*
 * Pins down how the text of a manifest becomes values the hub can use. The first tests call the
 * helpers that read one value each: a download path, a text, a size or a hash. Later ones give
 * whole texts to manifestJson, which accepts or refuses them as JSON, and to parseManifest, which
 * builds the item records, the notes and the hub fields from them. Where a test walks a table,
 * SCOPED_TRACE names the row that fails. The tests share only a constant base address and a small
 * parsing helper, so they can run in any order.
 */
#include "logic/Manifest.h"
#include "logic/SiteUrl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace
{
// It has no slash at the end. resolveSiteUrl puts one between this and the path, so the expected
// addresses write it out, and a path that begins with a slash ends up with two.
const juce::String base{ "http://127.0.0.1:8123/site" };

// Wraps the text as the member "v" of an object and takes that member out again, so a bare value
// can be given by itself: "2" is parsed as {"v": 2}. It uses the framework's own parser, which
// keeps the tests of the value helpers independent of manifestJson.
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

    // A number loses its fraction towards zero, so 12.9 gives 12 and -3.7 gives -3. A text counts
    // as a size only if it is digits throughout and fits 64 bits: "12345" is read, while "12a", "
    // 12", "-5" and the long row of nines all give 0. Booleans, arrays and objects read as empty
    // text and size 0.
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

    // An empty var, which is what looking up an absent member yields, must read just like the null
    // in the table.
    EXPECT_EQ (manifestText ({}), "");
    EXPECT_EQ (manifestSize ({}), 0);
}

TEST (ManifestValues, AHashIsSixtyFourHexDigitsInEitherCase)
{
    // 64 digits in lower case. The rows below derive their variants from it, and the "not hex" row
    // needs it to contain an "a" to replace.
    const juce::String hex = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
    // Distinct from an empty string: null and empty text mean that no hash was given and read as
    // "", while a value that was given but can't be a hash reads as nothing.
    const std::optional<juce::String> none;

    struct Row
    {
        const char* name;
        juce::var value;
        std::optional<juce::String> hash; // nothing: given, but no hash
    };

    // The rows with a wrong character keep the length at 64, so it is the character that gets them
    // refused and not the length. The command, for example, is 15 characters long and stands in
    // for the first 15 digits. The last rows hold other types; even an array whose one element is
    // a good hash is no hash.
    const Row rows[] = {
        { "lower-case hex", hex, hex },
        { "upper-case hex", hex.toUpperCase(), hex },
        { "mixed case", hex.substring (0, 32).toUpperCase() + hex.substring (32), hex },
        { "null", {}, "" },
        { "empty text", "", "" },
        { "one digit short", hex.dropLastCharacters (1), none },
        { "one digit long", hex + "0", none },
        { "not hex", hex.replaceCharacter ('a', 'g'), none },
        { "surrounding space", " " + hex.substring (1), none },
        { "a quote inside", hex.substring (1) + "'", none },
        { "a command", "$(touch /tmp/x)" + hex.substring (15), none },
        { "a number", 12345, none },
        { "true", true, none },
        { "an array", juce::var (juce::Array<juce::var>{ hex }), none },
        { "an object", json ("{\"sha256\": 1}"), none },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (manifestSha256 (row.value), row.hash);
    }
}

// Any hash of an entry that is given but is no hash marks the entry, so the item is refused
// rather than installed unchecked; the hub's own entry likewise.
TEST (Manifest, AHashThatIsNoHashMarksItsEntry)
{
    struct Row
    {
        const char* members;
        bool bad;
    };

    const Row rows[] = {
        { R"("au": "a.zip")", false },
        { R"("auSha256": "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08")", false },
        { R"("vst3Sha256": "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08")", false },
        { R"("appSha256": null, "auSha256": "")", false },
        { R"("auSha256": "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a0")", true },
        { R"("vst3Sha256": "sha256:9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08")", true },
        { R"("appSha256": 7)", true },
        { R"("au": "a.zip", "appSha256": ["9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"])", true },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.members);
        const auto entry = juce::String ("{") + row.members + "}";
        // The same entry serves as item and as hub here, but only the item's flag is checked,
        // because the hub's hash goes by another name. One bad hash among the entry's members is
        // enough to set the flag, as in the last row, where "au" is fine.
        const auto m = parseManifest (R"({"items": {"Korvel": )" + entry + R"(}, "hub": )" + entry + "}", base);
        ASSERT_TRUE (m.ok);
        EXPECT_EQ (m.remotes.at ("Korvel").badHash, row.bad);

        // The hub's entry has one hash, "sha256".
        const auto hub =
            entry.replace ("auSha256", "sha256").replace ("vst3Sha256", "sha256").replace ("appSha256", "sha256");
        // Renaming turns the row with null and empty text into an entry that gives "sha256" twice.
        // Neither value is a bad hash, so the expected result is the same whichever of them
        // counts.
        EXPECT_EQ (parseManifest (R"({"items": {}, "hub": )" + hub + "}", base).hubBadHash, row.bad);
    }
}

TEST (Manifest, BodiesThatGiveNoUsableManifest)
{
    // These fail at different stages: no JSON at all (nothing, blanks, an HTML error page, a text
    // cut short), JSON whose top level is no object, and an object whose "items" is missing or of
    // another type. The body with only a hub shows that the hub's version isn't taken over either:
    // without usable items, "9.9.9" must not reach hubVersion.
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

// The framework's reader took each of these, and none is JSON. Numbers beyond its range are
// JSON: they overflowed a signed integer inside it (the manifest fuzzer found those), and are
// now read without reaching it as they stand.
TEST (Manifest, ReadsJsonAndNothingElse)
{
    struct Row
    {
        const char* body;
        bool json;
    };

    // Refused are text after the closing brace, commas with nothing behind them, a form feed as
    // white space, single quotes, the escapes \x and \a, and a raw tab inside a string. Among
    // numbers, a leading zero, a space after the minus and a point without digits on both sides
    // are refused too. The accepted numbers at the end follow the grammar however large they are,
    // since range is no question of syntax.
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
        { R"({"items": {"a": {"auSize": 9223372036854775808}}})", true },
        { R"({"items": {"a": {"auSize": 11111111111111111111}}})", true },
        { R"({"items": {"a": {"auSize": 11111111111111111111.5}}})", true },
        { R"({"items": {"a": {"auSize": 1e000000000999999999}}})", true },
        { R"({"items": {"a": {"auSize": 1e9999999999}}})", true },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.body);
        EXPECT_EQ (manifestJson (row.body).has_value(), row.json);
        // Both functions can share one expected result only because each accepted body has an
        // object as "items". parseManifest asks for more than valid JSON, so a new row with
        // another shape would need a result of its own.
        EXPECT_EQ (parseManifest (row.body, base).ok, row.json);
    }
}

// What a value reads as, with its type: the framework's types and number reading are what the
// rest of the hub was written against, whatever parses the text.
TEST (Manifest, ValuesReadAsTheFrameworksTypes)
{
    // Parses the body and names the type and value of its first element. The type goes in front
    // because 1500 as an int and 1500 as a double would otherwise look alike. A refused body
    // returns early, so the optional isn't read when it is empty.
    const auto describe = [] (const juce::String& body) -> std::string
    {
        const auto json = manifestJson (body);

        if (!json.has_value())
            return "refused";

        const auto& v = (*json)[0];

        if (v.isInt())
            return "int " + std::to_string (static_cast<int> (v));

        if (v.isInt64())
            return "int64 " + std::to_string (static_cast<juce::int64> (v));

        if (v.isDouble())
        {
            // Seventeen significant digits tell any two doubles apart, and the sign of -0 is kept.
            // The longest result, such as "double -1.2345678901234567e-308", has 31 characters, so
            // 40 leave room for the terminating zero.
            char text[40];
            std::snprintf (text, sizeof (text), "double %.17g", static_cast<double> (v));
            return text;
        }

        return v.isString() ? "text " + v.toString().toStdString() : "other";
    };

    struct Row
    {
        const char* body;
        const char* reading;
    };

    const Row rows[] = {
        { "[2147483647]", "int 2147483647" },
        { "[-2147483647]", "int -2147483647" },
        { "[-0]", "int 0" },
        { "[2147483648]", "int64 2147483648" },
        { "[-2147483648]", "int64 -2147483648" },
        { "[9223372036854775807]", "int64 9223372036854775807" },
        { "[9223372036854775808]", "double 9.2233720368547758e+18" },
        { "[-9223372036854775808]", "double -9.2233720368547758e+18" },
        { "[18446744073709551616]", "double 1.8446744073709552e+19" },
        { "[-0.0]", "double -0" },
        { "[1.5E3]", "double 1500" },
        { "[1e309]", "double inf" },
        { "[-1e400]", "double -inf" },
        { "[1e-400]", "double 0" },
        { "[1e9999999999]", "double inf" },
        // 18 significant digits, the zeros after the point among them
        { "[0.000000000000000000001]", "double 0" },
        { "[1234567890123456789012]", "double 1.2345678901234568e+21" },
        { R"(["\u00e9\/"])", "text \xc3\xa9/" },
        { R"(["\ud83d\ude00"])", "text \xf0\x9f\x98\x80" },
        { R"(["\ud800"])", "refused" },
        { R"(["\udc00\ud800"])", "refused" },
        { R"(["a\u0000b"])", "refused" },
        { R"({"": 1})", "refused" },
        { "\xef\xbb\xbf[1]", "refused" },
        { "1", "refused" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.body);
        // The row with the byte order mark isn't ASCII, so the bytes have to be decoded as UTF-8
        // explicitly; String's plain constructor from a char pointer is meant for ASCII.
        EXPECT_EQ (describe (juce::String::fromUTF8 (row.body)), row.reading);
    }
}

// A number the framework's reader would overflow on, in a member the hub reads or one it ignores,
// leaves the manifest usable; a size that does not fit 64 bits reads as 0.
TEST (Manifest, NumbersBeyondTheReadersRangeLeaveTheManifestUsable)
{
    struct Row
    {
        const char* number;
        juce::int64 size;
    };

    // What counts is the value, not how many digits are written.
    // 123456789012345678901234567890e-20 has 30 digits, of which 20 fall behind the point, so
    // 1234567890 is left; -12345678901234567890123e-19 is -1234.5 and a bit, cut to -1234. The
    // largest int64 must come through exactly, without a detour through a double, which would
    // round it.
    const Row rows[] = {
        { "99999999999999999999", 0 },
        { "-9223372036854775808", 0 },
        { "9223372036854775807", 9223372036854775807LL },
        { "123456789012345678901234567890e-20", 1234567890 },
        { "-12345678901234567890123e-19", -1234 },
        { "100000000000000000000000.0e-23", 1 },
        { "1000000000000000000000000000000e-29", 10 },
        { "12345678901234567890e-0000000000000000000000000000000000019", 1 },
        { "99999999999999999999.5", 0 },
        { "1e9999999999", 0 },
        { "-1e-9999999999", 0 },
        { "0e99999999999", 0 },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.number);
        const juce::String n (row.number);
        // The number goes into four places: the item's size, an unknown member beside it, the
        // hub's size and an unknown array at the top level. The versions next to them are checked
        // below to show that neighbouring members survive.
        const auto body = R"({"items": {"Korvel": {"version": "1.4.2", "auSize": )" + n + R"(, "x": )" + n +
                          R"(}}, "hub": {"version": "1.8.0", "size": )" + n + R"(}, "x": [)" + n + "]}";
        const auto m = parseManifest (body, base);
        ASSERT_TRUE (m.ok);
        EXPECT_EQ (m.remotes.at ("Korvel").version, "1.4.2");
        EXPECT_EQ (m.remotes.at ("Korvel").auSize, row.size);
        EXPECT_EQ (m.hubVersion, "1.8.0");
        EXPECT_EQ (m.hubSize, row.size);
    }
}

// A key given twice: its last entry counts, and the last of its notes that is not empty, as
// reading the members in document order leaves them; its notes are written once.
TEST (Manifest, ARepeatedKeyKeepsItsLastEntryAndItsLastNotes)
{
    const auto body = R"({
        "items": {
            "Korvel": { "version": "1.0", "notes": "1.0\n- first" },
            "Halvern": { "version": "2.0", "notes": "2.0\n- once" },
            "Korvel": { "version": "1.1", "notes": "1.1\n- second", "auSize": 99999999999999999999 },
            "Darrow": { "version": "3.0", "notes": "3.0\n- kept" },
            "Korv\u0065l": { "version": "1.2", "notes": "" },
            "Ledra": { "version": "1.0", "notes": "1.0\n- Ledra",
                       "items": { "Ledra": { "notes": "nested" }, "Ledra": { "notes": "nested" } } },
            "Darrow": "an entry that is text",
            "Gavrel": { "notes": 7 },
            "Gavrel": { "notes": "- dropped", "notes": "" },
            "Gavrel": { "more": { "notes": "- too deep" } }
        }
    })";

    const auto m = parseManifest (body, base);
    ASSERT_TRUE (m.ok);
    // The record and the notes can come from different entries. The last Korvel gives version 1.2
    // and no size, so the oversized number of the second entry is gone and auSize is 0, but its
    // empty notes leave those of 1.1 standing. Darrow's last entry is text, which empties the
    // version and still keeps the notes of 3.0.
    EXPECT_EQ (m.remotes.at ("Korvel").version, "1.2");
    EXPECT_EQ (m.remotes.at ("Korvel").auSize, 0);
    EXPECT_EQ (m.remotes.at ("Darrow").version, "");

    std::map<juce::String, juce::String> notes;

    // emplace returns false in "second" for a key that is already there, which is how a key listed
    // twice shows up.
    for (auto& [key, text] : m.notes)
        EXPECT_TRUE (notes.emplace (key, text).second) << key << " listed twice";

    // Checked before the lookups below, because operator[] on a map would add a missing key and
    // change the size.
    EXPECT_EQ (notes.size(), 5u);
    EXPECT_EQ (notes["Korvel"], "1.1\n- second");
    EXPECT_EQ (notes["Halvern"], "2.0\n- once");
    EXPECT_EQ (notes["Darrow"], "3.0\n- kept");
    EXPECT_EQ (notes["Ledra"], "1.0\n- Ledra");
    // The number 7 from the first entry is read as text. The second entry ends with empty notes
    // and so gives none, and in the third the notes sit one object too deep to count.
    EXPECT_EQ (notes["Gavrel"], "7"); // within an entry, too, the last "notes" counts

    // Only the last "items" is read, with its own repeats.
    const auto twice = parseManifest (R"({"items": {"Korvel": {"notes": "a"}, "Korvel": {"notes": "b"}},
                                          "items": {"Halvern": {"notes": "c"}, "Halvern": {}}})",
                                      base);
    // An assertion that stops the test, because the next lines read element 0. Halvern's second
    // entry has no notes, so "c" from the first one stays.
    ASSERT_EQ (twice.notes.size(), 1u);
    EXPECT_EQ (twice.notes[0].first, "Halvern");
    EXPECT_EQ (twice.notes[0].second, "c");
    EXPECT_EQ (twice.remotes.count ("Korvel"), 0u);
}

TEST (Manifest, DeepNestingIsRefusedWithoutRecursing)
{
    // A parser that calls itself once per bracket could exhaust the stack here and take the whole
    // test program down instead of returning a failure.
    const auto deep = juce::String::repeatedString ("[", 100000);
    EXPECT_FALSE (parseManifest (deep, base).ok);

    // Unlike the open brackets above, this is complete and well-formed, with 5000 objects inside
    // an entry. It can be refused only for its depth, not for its syntax.
    const auto deepInsideItems = "{\"items\": {\"Korvel\": " + juce::String::repeatedString ("{\"a\":", 5000) + "1" +
                                 juce::String::repeatedString ("}", 5000) + "}}";
    EXPECT_FALSE (parseManifest (deepInsideItems, base).ok);

    // Brackets inside strings are text, not nesting.
    const auto bracketsInNotes = "{\"items\": {\"Korvel\": {\"version\": \"1.0\", \"notes\": \"" +
                                 juce::String::repeatedString ("[{\\\"", 2000) + "\"}}}";
    // Each of the 2000 repeats holds a bracket, a brace and an escaped quote. Whatever counts the
    // depth has to skip that quote too: taking it for the end of the string would make the
    // brackets after it count as nesting.
    EXPECT_TRUE (parseManifest (bracketsInNotes, base).ok);
}

TEST (Manifest, ReadsItemsHubAndNotes)
{
    // One document mixing the cases tested singly above: a size given as text or with a fraction,
    // a version given as a number, an entry that is no object, and members nobody reads, such as
    // "future" and "unknown", which must do no harm.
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
    EXPECT_EQ (korvel.vst3Sha256, "abcdef" + juce::String::repeatedString ("0", 58)); // read in lower case
    // The entry gives no hash for an app. That reads as empty and leaves badHash false, unlike a
    // hash that is given but malformed.
    EXPECT_EQ (korvel.appSha256, "");
    EXPECT_FALSE (korvel.badHash);

    // Keys are exact: a key differing in case is a record of its own.
    EXPECT_EQ (m.remotes.at ("korvel").version, "9.9.9");

    const auto& ledra = m.remotes.at ("Ledra");
    // The number 2 becomes the text "2". Below, the leading slash of the path gives a double slash
    // after the base, and the size 77.9 is cut to 77.
    EXPECT_EQ (ledra.version, "2");
    EXPECT_EQ (ledra.app, base + "//Ledra/Orvo Ledra.app.zip");
    EXPECT_EQ (ledra.appSize, 77);
    EXPECT_EQ (ledra.appSha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ (m.remotes.at ("Halvern").auSha256, "");

    EXPECT_TRUE (m.remotes.at ("Halvern").version.isEmpty()); // listed, but not on the site
    EXPECT_TRUE (m.remotes.at ("Pellin").version.isEmpty());
    EXPECT_EQ (m.remotes.at ("Pellin").au, "");
    // The parser doesn't judge keys: this one gets a record and notes like the others.
    // isPlainFileName, tested at the end, is what says no to it as a file name.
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
    // More than 32 bits can hold, so the size has to stay 64 bits wide all the way.
    EXPECT_EQ (m.hubSize, 5000000000LL);
    EXPECT_EQ (m.hubSha256, "5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03");
}

TEST (Manifest, MissingHubGivesEmptyHubFields)
{
    // An "items" object, even an empty one, is enough for a usable manifest. A hub of the wrong
    // type counts as no hub and leaves its fields empty instead of failing the whole list.
    const auto m = parseManifest ("{\"items\": {}, \"hub\": \"soon\"}", base);
    EXPECT_TRUE (m.ok);
    EXPECT_TRUE (m.remotes.empty());
    EXPECT_EQ (m.hubVersion, "");
    EXPECT_EQ (m.hubUrl, "");
    EXPECT_EQ (m.hubSize, 0);
    EXPECT_EQ (m.hubSha256, "");
}

// Names of dots are refused only as a whole, "." and "..", so "..." and "a.b" are plain. A slash
// is refused wherever it stands, and a tilde only in front, so "a~" is plain. The empty key is
// refused too.
TEST (Manifest, PlainFileNamesForNotes)
{
    struct Row
    {
        const char* key;
        bool plain;
    };

    // A leading "~" is a home folder to the framework: "~x.txt" is the home of a user "x.txt".
    const Row rows[] = { { "Korvel", true }, { "DrumWisp", true }, { "a.b", true },     { "...", true },
                         { "a~", true },     { "", false },        { ".", false },      { "..", false },
                         { "a/b", false },   { "../evil", false }, { "/abs", false },   { "trail/", false },
                         { "~", false },     { "~root", false },   { "~Korvel", false } };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.key);
        EXPECT_EQ (isPlainFileName (row.key), row.plain);
    }
}
