/*
 * Turns the body of a manifest into typed records. The JSON reader supplies a value tree, and
 * parseManifest walks its items, then the hub's own release and the dates. Small value readers
 * turn each member into text, a size or a hash, giving an empty or zero result for what they
 * cannot use, so one odd member does not fail the whole list. A malformed hash is the exception
 * that leaves a mark, in a flag beside the emptied text.
 */
#include "logic/Manifest.h"

#include "logic/SiteUrl.h"
#include "logic/Version.h"

#include <algorithm>

#include <cmath>
#include <limits>
#include <map>

namespace
{
// Takes digits alone: a sign, a space or a decimal point makes the whole text read as 0.
juce::int64 digitsValue (const juce::String& text)
{
    if (text.isEmpty() || !text.containsOnly ("0123456789"))
        return 0;

    juce::int64 value = 0;

    for (auto c : text)
    {
        const auto digit = static_cast<juce::int64> (c - '0');

        // Tested before multiplying, because signed overflow is undefined. For
        // "9223372036854775808" the last step has value 922337203685477580 and digit 8; the bound
        // is 922337203685477579, so the result is 0. With a final 7 the bound is
        // 922337203685477580 and the number, the largest int64, is kept.
        if (value > (std::numeric_limits<juce::int64>::max() - digit) / 10)
            return 0;

        value = value * 10 + digit;
    }

    return value;
}
} // namespace

juce::String manifestText (const juce::var& value)
{
    if (value.isString())
        return value.toString();

    if (value.isInt() || value.isInt64() || value.isDouble())
        return value.toString();

    // Booleans, arrays and objects end here too, so none of them shows up as text.
    return {};
}

juce::int64 manifestSize (const juce::var& value)
{
    if (value.isInt() || value.isInt64())
        return static_cast<juce::int64> (value);

    if (value.isDouble())
    {
        const auto d = static_cast<double> (value);
        // The largest int64 has no exact double and rounds up to 2^63, one past the range. Hence
        // the >= below: converting a double of that size to int64 would be undefined.
        constexpr auto limit = static_cast<double> (std::numeric_limits<juce::int64>::max());

        if (!std::isfinite (d) || std::abs (d) >= limit)
            return 0;

        return static_cast<juce::int64> (d);
    }

    if (value.isString())
        return digitsValue (value.toString());

    return 0;
}

std::optional<juce::String> manifestSha256 (const juce::var& value)
{
    // Missing gives an optional that holds an empty string, malformed gives an empty optional.
    // Callers tell the two apart with has_value().
    if (value.isVoid() || value.isUndefined() || (value.isString() && value.toString().isEmpty()))
        return juce::String();

    // A value that is not a string becomes empty text and fails the length test, so a number
    // counts as malformed, not as missing.
    const auto text = value.isString() ? value.toString() : juce::String();

    if (text.length() != 64 || !text.containsOnly ("0123456789abcdefABCDEF"))
        return std::nullopt;

    return text.toLowerCase();
}

namespace
{
SiteRelease readRelease (const juce::var& entry, const juce::String& baseUrl)
{
    SiteRelease remote;
    remote.version = manifestText (entry["version"]);
    remote.au = resolveSiteUrl (manifestText (entry["au"]), baseUrl);
    remote.auSize = manifestSize (entry["auSize"]);
    remote.vst3 = resolveSiteUrl (manifestText (entry["vst3"]), baseUrl);
    remote.vst3Size = manifestSize (entry["vst3Size"]);
    remote.app = resolveSiteUrl (manifestText (entry["app"]), baseUrl);
    remote.appSize = manifestSize (entry["appSize"]);

    const auto au = manifestSha256 (entry["auSha256"]);
    const auto vst3 = manifestSha256 (entry["vst3Sha256"]);
    const auto app = manifestSha256 (entry["appSha256"]);
    remote.auSha256 = au.value_or ("");
    remote.vst3Sha256 = vst3.value_or ("");
    remote.appSha256 = app.value_or ("");
    // One malformed hash marks the whole release, whichever format it belongs to. Without the
    // flag, "abc" as a hash would end up as "" and look like a release that gave none.
    remote.badHash = !au.has_value() || !vst3.has_value() || !app.has_value();
    return remote;
}

// The entry's "earlier" list as the hub can use it: releases with a version older than the
// newest's, each version once, in the site's order. Anything else in the list is passed over.
std::vector<SiteRelease> readEarlier (const juce::var& list, const juce::String& newest, const juce::String& baseUrl)
{
    std::vector<SiteRelease> earlier;
    auto* array = list.getArray();

    // Without a newest version there is nothing to compare with, so no release can count as
    // earlier.
    if (array == nullptr || newest.isEmpty())
        return earlier;

    for (auto& entry : *array)
    {
        if (!entry.isObject())
            continue;

        auto release = readRelease (entry, baseUrl);
        const auto& version = release.version;

        // With newest 2.0, a list of 1.9, 2.0, 1.9, 1.8 gives 1.9 and 1.8; of the two 1.9 entries
        // the first is kept.
        if (version.isEmpty() || !versionLess (version, newest) ||
            std::any_of (earlier.begin(), earlier.end(), [&] (auto& e) { return e.version == version; }))
            continue;

        // version refers into release, so it must not be read after this move.
        earlier.push_back (std::move (release));
    }

    return earlier;
}

SiteRemote readRemote (const juce::var& entry, const juce::String& baseUrl)
{
    SiteRemote remote;
    // Fills only the SiteRelease part of the record. It has to come first, since the next line
    // compares against the version it sets.
    static_cast<SiteRelease&> (remote) = readRelease (entry, baseUrl);
    remote.earlier = readEarlier (entry["earlier"], remote.version, baseUrl);
    return remote;
}

} // namespace

Manifest parseManifest (const juce::String& body, const juce::String& baseUrl)
{
    Manifest manifest;
    const auto json = readManifestJson (body);

    if (!json.has_value() || !json->value.isObject())
        return manifest;

    const auto& root = json->value;

    const auto items = root.getProperty ("items", {});
    // The pointer is into the object that items holds, so items must stay alive through the loop.
    auto* itemsObject = items.getDynamicObject();

    if (!items.isObject() || itemsObject == nullptr)
        return manifest;

    manifest.ok = true;

    for (auto& member : itemsObject->getProperties())
    {
        const auto key = member.name.toString();
        const auto& entry = member.value;
        // An entry that is not an object still gets a record, with an empty version, which
        // scanItems treats as not on the site.
        manifest.remotes[key] = readRemote (entry, baseUrl);

        // A key given more than once keeps its last entry and the last of its notes that is not
        // empty, as reading its entries one after the other leaves them; it is written once.
        auto notes = manifestText (entry["notes"]);

        // For a key given twice, first with notes "Fixes" and then with none, the last entry
        // supplies the release and "Fixes" is still the notes.
        if (const auto earlier = json->earlierNotes.find (key); notes.isEmpty() && earlier != json->earlierNotes.end())
            notes = manifestText (earlier->second);

        if (notes.isNotEmpty())
            manifest.notes.emplace_back (key, notes);
    }

    // A list without "hub" stays ok: the fields read as "" and 0, and a missing hash is not a bad
    // one.
    const auto hub = root.getProperty ("hub", {});
    manifest.hubVersion = manifestText (hub["version"]);
    manifest.hubUrl = resolveSiteUrl (manifestText (hub["url"]), baseUrl);
    manifest.hubSize = manifestSize (hub["size"]);

    const auto hubSha256 = manifestSha256 (hub["sha256"]);
    manifest.hubSha256 = hubSha256.value_or ("");
    manifest.hubBadHash = !hubSha256.has_value();

    // The dates are copied as text without being parsed, so an unreadable one does not clear ok.
    manifest.published = manifestText (root.getProperty ("published", {}));
    manifest.expires = manifestText (root.getProperty ("expires", {}));
    return manifest;
}

// A slash could lead into another folder, and "." and ".." are folders themselves. Only the whole
// name is compared with those two, so "a..b" passes.
bool isPlainFileName (const juce::String& key)
{
    // A leading "~" would make the framework read the name as a home folder.
    return key.isNotEmpty() && key != "." && key != ".." && !key.containsChar ('/') && !key.startsWithChar ('~');
}
