#include "hub/Manifest.h"

#include "hub/SiteUrl.h"

#include <cmath>
#include <limits>

namespace
{
// The JSON reader recurses once per nesting level; a hostile body of a few hundred kilobytes of
// brackets would otherwise overflow the stack. Real manifests nest four levels deep.
constexpr int maxNesting = 256;

bool nestsTooDeep (const juce::String& body)
{
    int depth = 0;
    bool inString = false;

    for (auto p = body.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (inString)
        {
            if (c == '\\')
            {
                ++p;
                if (p.isEmpty())
                    break;
            }
            else if (c == '"')
            {
                inString = false;
            }
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxNesting)
                return true;
        }
        else if (c == ']' || c == '}')
        {
            --depth;
        }
    }

    return false;
}

juce::var parseJson (const juce::String& body)
{
    if (body.isEmpty() || nestsTooDeep (body))
        return {};

    juce::var result;

    if (juce::JSON::parse (body, result).failed())
        return {};

    return result;
}

juce::int64 digitsValue (const juce::String& text)
{
    if (text.isEmpty() || !text.containsOnly ("0123456789"))
        return 0;

    juce::int64 value = 0;

    for (auto c : text)
    {
        const auto digit = static_cast<juce::int64> (c - '0');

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

    return {};
}

juce::int64 manifestSize (const juce::var& value)
{
    if (value.isInt() || value.isInt64())
        return static_cast<juce::int64> (value);

    if (value.isDouble())
    {
        const auto d = static_cast<double> (value);
        constexpr auto limit = static_cast<double> (std::numeric_limits<juce::int64>::max());

        if (!std::isfinite (d) || std::abs (d) >= limit)
            return 0;

        return static_cast<juce::int64> (d);
    }

    if (value.isString())
        return digitsValue (value.toString());

    return 0;
}

juce::String manifestSha256 (const juce::var& value)
{
    const auto text = manifestText (value);
    return text.length() == 64 && text.containsOnly ("0123456789abcdef") ? text : juce::String();
}

Manifest parseManifest (const juce::String& body, const juce::String& baseUrl)
{
    Manifest manifest;
    const auto root = parseJson (body);

    if (!root.isObject())
        return manifest;

    const auto items = root.getProperty ("items", {});
    auto* itemsObject = items.getDynamicObject();

    if (!items.isObject() || itemsObject == nullptr)
        return manifest;

    manifest.ok = true;

    for (auto& member : itemsObject->getProperties())
    {
        const auto key = member.name.toString();
        const auto& entry = member.value;

        SiteRemote remote;
        remote.version = manifestText (entry["version"]);
        remote.au = resolveSiteUrl (manifestText (entry["au"]), baseUrl);
        remote.auSize = manifestSize (entry["auSize"]);
        remote.vst3 = resolveSiteUrl (manifestText (entry["vst3"]), baseUrl);
        remote.vst3Size = manifestSize (entry["vst3Size"]);
        remote.app = resolveSiteUrl (manifestText (entry["app"]), baseUrl);
        remote.appSize = manifestSize (entry["appSize"]);
        remote.auSha256 = manifestSha256 (entry["auSha256"]);
        remote.vst3Sha256 = manifestSha256 (entry["vst3Sha256"]);
        remote.appSha256 = manifestSha256 (entry["appSha256"]);
        manifest.remotes[key] = remote;

        const auto notes = manifestText (entry["notes"]);

        if (notes.isNotEmpty())
            manifest.notes.emplace_back (key, notes);
    }

    const auto hub = root.getProperty ("hub", {});
    manifest.hubVersion = manifestText (hub["version"]);
    manifest.hubUrl = resolveSiteUrl (manifestText (hub["url"]), baseUrl);
    manifest.hubSize = manifestSize (hub["size"]);
    manifest.hubSha256 = manifestSha256 (hub["sha256"]);
    return manifest;
}

bool isPlainFileName (const juce::String& key)
{
    return key.isNotEmpty() && key != "." && key != ".." && !key.containsChar ('/');
}
