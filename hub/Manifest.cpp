#include "hub/Manifest.h"

#include "hub/SiteUrl.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// JUCE's JSON reader takes more than JSON: text after the value, trailing commas, single quotes,
// unknown escapes, raw control characters in strings, numbers such as 01, 2. or "- 1". It also
// recurses once per nesting level, and a run of digits that does not fit 64 bits, or an exponent
// that does not fit an int, overflows a signed integer in it. So the body is first held against
// the JSON grammar, without recursing, and only one well-formed value that the reader can take
// reaches it. Real manifests nest four levels deep and carry no such numbers.
constexpr size_t maxNesting = 256;

bool isJsonSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

void skipSpace (const char*& p)
{
    while (isJsonSpace (*p))
        ++p;
}

bool readString (const char*& p)
{
    if (*p++ != '"')
        return false;

    for (;;)
    {
        const auto c = static_cast<unsigned char> (*p++);

        if (c == '"')
            return true;

        if (c < 0x20) // control characters, and the end of the text
            return false;

        if (c != '\\')
            continue;

        const auto escaped = *p++;

        if (escaped == 'u')
        {
            for (int i = 0; i < 4; ++i, ++p)
                if (juce::CharacterFunctions::getHexDigitValue (static_cast<unsigned char> (*p)) < 0)
                    return false;
        }
        else if (escaped == 0 || std::strchr ("\"\\/bfnrt", escaped) == nullptr)
        {
            return false;
        }
    }
}

// At least one digit, and no more than maxSignificant once leading zeros are skipped.
bool readDigits (const char*& p, size_t maxSignificant)
{
    const auto* start = p;

    while (isDigit (*p))
        ++p;

    const auto* significant = start;

    while (significant + 1 < p && *significant == '0')
        ++significant;

    return p > start && static_cast<size_t> (p - significant) <= maxSignificant;
}

bool readNumber (const char*& p)
{
    if (*p == '-')
        ++p;

    const auto* integer = p;

    if (*p == '0')
    {
        ++p;
    }
    else
    {
        if (!readDigits (p, 19))
            return false;

        // JUCE adds the integer digits up in an int64, even ahead of a fraction.
        if (p - integer == 19 && std::strncmp (integer, "9223372036854775807", 19) > 0)
            return false;
    }

    if (*p == '.')
    {
        ++p;

        if (!isDigit (*p))
            return false;

        while (isDigit (*p))
            ++p;
    }

    if (*p == 'e' || *p == 'E')
    {
        ++p;

        if (*p == '+' || *p == '-')
            ++p;

        // Nine significant digits still fit the int JUCE reads an exponent into.
        if (!readDigits (p, 9))
            return false;
    }

    return true;
}

bool readWord (const char*& p, const char* word)
{
    const auto length = std::strlen (word);

    if (std::strncmp (p, word, length) != 0)
        return false;

    p += length;
    return true;
}

bool readScalar (const char*& p)
{
    switch (*p)
    {
        case '"':
            return readString (p);
        case 't':
            return readWord (p, "true");
        case 'f':
            return readWord (p, "false");
        case 'n':
            return readWord (p, "null");
        default:
            return (*p == '-' || isDigit (*p)) && readNumber (p);
    }
}

// A property name and its colon, and the space up to the value.
bool readName (const char*& p)
{
    if (!readString (p))
        return false;

    skipSpace (p);

    if (*p++ != ':')
        return false;

    skipSpace (p);
    return true;
}

// True when the text is one JSON value, space around it allowed, nested at most maxNesting deep.
bool isOneJsonValue (const char* p)
{
    std::vector<char> open; // the brackets of the arrays and objects around the place read
    skipSpace (p);

    for (;;)
    {
        // At the start of a value.
        if (*p == '[' || *p == '{')
        {
            if (open.size() == maxNesting)
                return false;

            open.push_back (*p++);
            skipSpace (p);

            if (*p != (open.back() == '[' ? ']' : '}'))
            {
                if (open.back() == '{' && !readName (p))
                    return false;

                continue;
            }

            ++p;
            open.pop_back();
        }
        else if (!readScalar (p))
        {
            return false;
        }

        // After a value: close what ends here, then go on to the next member.
        for (;;)
        {
            skipSpace (p);

            if (open.empty())
                return *p == 0;

            if (*p == (open.back() == '[' ? ']' : '}'))
            {
                ++p;
                open.pop_back();
                continue;
            }

            if (*p++ != ',')
                return false;

            skipSpace (p);

            if (open.back() == '{' && !readName (p))
                return false;

            break;
        }
    }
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

std::optional<juce::var> manifestJson (const juce::String& body)
{
    if (!isOneJsonValue (body.toRawUTF8()))
        return {};

    juce::var result;

    if (juce::JSON::parse (body, result).failed())
        return {};

    return result;
}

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
    const auto json = manifestJson (body);

    if (!json.has_value() || !json->isObject())
        return manifest;

    const auto& root = *json;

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
