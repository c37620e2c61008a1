#include "logic/ManifestJson.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace
{
// JUCE's JSON reader takes more than JSON: text after the value, trailing commas, single quotes,
// unknown escapes, raw control characters in strings, numbers such as 01, 2. or "- 1". It also
// recurses once per nesting level, and a run of integer digits that does not fit 64 bits, or an
// exponent that does not fit an int, overflows a signed integer in it. So the body is first held
// against the JSON grammar, without recursing; numbers the reader cannot take are written out in
// a form it can, and only one well-formed value reaches it. Real manifests nest four levels deep.
constexpr size_t maxNesting = 256;

// Significant digits kept when a number is written out again; the reader uses 18.
constexpr size_t keptDigits = 20;

// Beyond 10^±9999 a double is infinite or zero, as the reader makes it.
constexpr juce::int64 exponentLimit = 9999;

// Where an exponent read from the text stops growing: far beyond any offset within a text.
constexpr juce::int64 exponentCap = 1000000000000000;

// One member of the top-level object's "items" object: byte offsets of its name (quotes
// included) and of the value of the last "notes" member of its entry (0 and 0 when none).
struct Member
{
    size_t nameStart = 0;
    size_t nameEnd = 0;
    size_t notesStart = 0;
    size_t notesEnd = 0;
};

struct Scan
{
    std::vector<std::pair<size_t, size_t>> unreadableNumbers; // start and end of each
    std::vector<Member> items;
};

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

// A JSON number; readable is cleared when the framework's reader would overflow on it.
bool readNumber (const char*& p, bool& readable)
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
        if (!isDigit (*p))
            return false;

        while (isDigit (*p))
            ++p;
    }

    // The reader adds the integer digits up in an int64, even ahead of a fraction.
    const auto integerDigits = p - integer;
    readable = integerDigits < 19 || (integerDigits == 19 && std::strncmp (integer, "9223372036854775807", 19) <= 0);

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

        if (!isDigit (*p))
            return false;

        while (*p == '0')
            ++p;

        const auto* significant = p;

        while (isDigit (*p))
            ++p;

        // Nine significant digits still fit the int the reader takes an exponent into.
        readable = readable && p - significant <= 9;
    }

    return true;
}

// The well-formed number at p as the framework's reader takes it without overflow: its leading
// significant digits and one decimal exponent.
std::string readableNumber (const char* p)
{
    std::string text;

    if (*p == '-')
    {
        text += '-';
        ++p;
    }

    const auto* integerEnd = p;

    while (isDigit (*integerEnd))
        ++integerEnd;

    std::string digits;
    auto weight = static_cast<juce::int64> (integerEnd - p) - 1; // the power of ten of the digit at p
    juce::int64 firstWeight = 0;

    for (; isDigit (*p) || *p == '.'; ++p)
    {
        if (*p == '.')
            continue;

        if (digits.empty() && *p == '0')
        {
            --weight;
            continue;
        }

        if (digits.empty())
            firstWeight = weight;

        if (digits.size() < keptDigits)
            digits += *p;

        --weight;
    }

    juce::int64 exponent = 0;

    if (*p == 'e' || *p == 'E')
    {
        const bool negative = *++p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        for (; isDigit (*p); ++p)
            exponent = std::min<juce::int64> (exponent * 10 + (*p - '0'), exponentCap);

        if (negative)
            exponent = -exponent;
    }

    if (digits.empty())
        return text + "0.0";

    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    text += digits[0];
    text += '.';
    text += digits.size() > 1 ? digits.substr (1) : "0";
    text += 'e';
    text += std::to_string (juce::jlimit (-exponentLimit, exponentLimit, firstWeight + exponent));
    return text;
}

bool readWord (const char*& p, const char* word)
{
    const auto length = std::strlen (word);

    if (std::strncmp (p, word, length) != 0)
        return false;

    p += length;
    return true;
}

bool readScalar (const char*& p, bool& readable)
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
            return (*p == '-' || isDigit (*p)) && readNumber (p, readable);
    }
}

// A property name, its colon and the space up to the value; nameEnd is just after the name.
bool readName (const char*& p, const char*& nameEnd)
{
    if (!readString (p))
        return false;

    nameEnd = p;
    skipSpace (p);

    if (*p++ != ':')
        return false;

    skipSpace (p);
    return true;
}

// The text of a well-formed string literal, quotes included.
juce::String stringText (const char* start, const char* end)
{
    if (std::memchr (start, '\\', static_cast<size_t> (end - start)) == nullptr)
        return juce::String::fromUTF8 (start + 1, static_cast<int> (end - start) - 2);

    const auto literal = juce::String::fromUTF8 (start, static_cast<int> (end - start));
    auto text = literal.getCharPointer();
    juce::var result;
    return juce::JSON::parseQuotedString (text, result).wasOk() ? result.toString() : juce::String();
}

// Whether a well-formed string literal, quotes included, is the word.
bool literalIs (const char* start, const char* end, const char* word)
{
    const auto length = std::strlen (word);

    if (std::memchr (start, '\\', static_cast<size_t> (end - start)) != nullptr)
        return stringText (start, end) == word;

    return static_cast<size_t> (end - start) == length + 2 && std::strncmp (start + 1, word, length) == 0;
}

// True when the text is one JSON value, space around it allowed, nested at most maxNesting deep.
// Records the numbers the framework cannot read, and where the members of "items" and their
// notes are.
bool scanJson (const char* const text, Scan& scan)
{
    const auto* p = text;
    const auto offset = [text] (const char* at) { return static_cast<size_t> (at - text); };
    const auto closer = [] (char opener) { return opener == '[' ? ']' : '}'; };

    std::vector<char> open;     // the brackets of the arrays and objects around the place read
    bool memberIsItems = false; // the top-level member being read is named "items"
    bool inItems = false;       // the second bracket in open is that member's object
    bool inNotes = false;       // reading the value of an entry's "notes"

    const auto name = [&]
    {
        const auto* start = p;
        const char* end = nullptr;

        if (!readName (p, end))
            return false;

        if (open.size() == 1)
        {
            memberIsItems = literalIs (start, end, "items");

            // Of a name given twice, the framework keeps the last value.
            if (memberIsItems)
                scan.items.clear();
        }
        else if (inItems && open.size() == 2)
        {
            scan.items.push_back ({ offset (start), offset (end), 0, 0 });
        }
        else if (inItems && open.size() == 3 && literalIs (start, end, "notes"))
        {
            inNotes = true;
            scan.items.back().notesStart = offset (p);
        }

        return true;
    };

    skipSpace (p);

    for (;;)
    {
        // At the start of a value.
        if (*p == '[' || *p == '{')
        {
            if (open.size() == maxNesting)
                return false;

            if (open.size() == 1)
                inItems = memberIsItems && *p == '{';

            open.push_back (*p++);
            skipSpace (p);

            if (*p != closer (open.back()))
            {
                if (open.back() == '{' && !name())
                    return false;

                continue;
            }

            ++p;
            open.pop_back();
        }
        else
        {
            const auto* start = p;
            bool readable = true;

            if (!readScalar (p, readable))
                return false;

            if (!readable)
                scan.unreadableNumbers.emplace_back (offset (start), offset (p));
        }

        // After a value: close what ends here, then go on to the next member.
        for (;;)
        {
            if (inNotes && open.size() == 3)
            {
                inNotes = false;
                scan.items.back().notesEnd = offset (p);
            }

            skipSpace (p);

            if (open.empty())
                return *p == 0;

            if (*p == closer (open.back()))
            {
                ++p;
                open.pop_back();
                continue;
            }

            if (*p++ != ',')
                return false;

            skipSpace (p);

            if (open.back() == '{' && !name())
                return false;

            break;
        }
    }
}

// The body with every number the framework cannot read written out in a form it can.
juce::String readableBody (const juce::String& body, const std::vector<std::pair<size_t, size_t>>& numbers)
{
    if (numbers.empty())
        return body;

    const auto* text = body.toRawUTF8();
    std::string readable;
    size_t done = 0;

    for (auto& [start, end] : numbers)
    {
        readable.append (text + done, start - done);
        readable += readableNumber (text + start);
        done = end;
    }

    readable.append (text + done);
    return juce::String::fromUTF8 (readable.data(), static_cast<int> (readable.size()));
}

std::optional<juce::var> parse (const juce::String& body, const Scan& scan)
{
    juce::var value;

    if (juce::JSON::parse (readableBody (body, scan.unreadableNumbers), value).failed())
        return {};

    return value;
}

// Notes that make text: a string that is not empty, or a number.
bool givesText (const char* start, const char* end)
{
    return end > start && (*start == '"' ? end - start > 2 : *start == '-' || isDigit (*start));
}

std::map<juce::String, juce::var> earlierNotes (const char* text, const std::vector<Member>& members)
{
    struct Seen
    {
        int times = 0;
        const Member* notes = nullptr;           // the last entry so far whose notes give text
        const Member* notesBeforeLast = nullptr; // the same, before the last entry so far
    };

    std::map<juce::String, Seen> seen;

    for (auto& member : members)
    {
        auto& key = seen[stringText (text + member.nameStart, text + member.nameEnd)];
        ++key.times;
        key.notesBeforeLast = key.notes;

        if (givesText (text + member.notesStart, text + member.notesEnd))
            key.notes = &member;
    }

    std::map<juce::String, juce::var> notes;

    for (auto& [name, key] : seen)
    {
        if (key.times < 2 || key.notesBeforeLast == nullptr)
            continue;

        // The value read on its own, as the one element of an array, by the same rules.
        const auto* member = key.notesBeforeLast;
        const auto value = juce::String::fromUTF8 (text + member->notesStart,
                                                   static_cast<int> (member->notesEnd - member->notesStart));
        const auto array = manifestJson ("[" + value + "]");
        notes[name] = array.has_value() ? (*array)[0] : juce::var();
    }

    return notes;
}
} // namespace

std::optional<ManifestJson> readManifestJson (const juce::String& body)
{
    Scan scan;

    if (!scanJson (body.toRawUTF8(), scan))
        return {};

    auto value = parse (body, scan);

    if (!value.has_value())
        return {};

    return ManifestJson{ std::move (*value), earlierNotes (body.toRawUTF8(), scan.items) };
}

std::optional<juce::var> manifestJson (const juce::String& body)
{
    Scan scan;

    if (!scanJson (body.toRawUTF8(), scan))
        return {};

    return parse (body, scan);
}
