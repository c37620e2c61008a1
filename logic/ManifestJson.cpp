#include "logic/ManifestJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The library holds the body against the JSON grammar, without recursing. What it leaves to the
// reader: the nesting it allows (real manifests nest four levels deep; the value is freed by
// recursion), the names and strings a value can hold, and numbers read as the hub has always read
// them, with the framework's number reader.
constexpr size_t maxNesting = 256;

// Significant digits kept when a number is written out again; the framework's reader uses 18.
constexpr size_t keptDigits = 20;

// Beyond 10^±9999 a double is infinite or zero, as the framework's reader makes it.
constexpr juce::int64 exponentLimit = 9999;

// Where an exponent read from the text stops growing: far beyond any offset within a text.
constexpr juce::int64 exponentCap = 1000000000000000;

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

// Whether the framework's reader takes the unsigned number as it stands: it adds the integer
// digits up in an int64, even ahead of a fraction, and an exponent's in an int.
bool readable (const std::string& number)
{
    const auto integerDigits = std::find_if_not (number.begin(), number.end(), isDigit) - number.begin();

    if (integerDigits > 19 || (integerDigits == 19 && number.compare (0, 19, "9223372036854775807") > 0))
        return false;

    const auto e = number.find_first_of ("eE");

    if (e == std::string::npos)
        return true;

    const auto significant = number.find_first_not_of ("+-0", e + 1);
    return significant == std::string::npos || number.size() - significant <= 9;
}

// The unsigned number as the framework's reader takes it without overflow: its leading
// significant digits and one decimal exponent.
std::string readableNumber (const char* p)
{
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
        return "0.0";

    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    return digits.substr (0, 1) + "." + (digits.size() > 1 ? digits.substr (1) : "0") + "e" +
           std::to_string (juce::jlimit (-exponentLimit, exponentLimit, firstWeight + exponent));
}

// A number that has a fraction or an exponent, or does not fit an int64, as the framework's
// reader makes it: a double, read from at most 18 significant digits.
juce::var frameworkDouble (std::string text)
{
    // The library writes the locale's decimal point into the text it hands on.
    std::replace_if (
        text.begin(), text.end(), [] (char c) { return !isDigit (c) && std::strchr ("eE+-", c) == nullptr; }, '.');

    const bool negative = text[0] == '-';
    auto number = text.substr (negative ? 1 : 0);

    if (!readable (number))
        number = readableNumber (number.c_str());

    juce::CharPointer_UTF8 p (number.c_str());
    const auto value = juce::CharacterFunctions::readDoubleValue (p);
    return negative ? -value : value;
}

// An integer as the framework's reader makes it: an int when its magnitude fits 31 bits, else an
// int64, else a double.
juce::var frameworkInteger (bool negative, std::uint64_t magnitude)
{
    if ((magnitude >> 31) == 0)
        return negative ? -static_cast<int> (magnitude) : static_cast<int> (magnitude);

    if (magnitude <= static_cast<std::uint64_t> (std::numeric_limits<juce::int64>::max()))
        return negative ? -static_cast<juce::int64> (magnitude) : static_cast<juce::int64> (magnitude);

    return frameworkDouble ((negative ? "-" : "") + std::to_string (magnitude));
}

// Text the framework's values cannot hold: a name must not be empty, and a string ends at U+0000.
std::optional<juce::String> text (const std::string& utf8, bool isName)
{
    if ((isName && utf8.empty()) || utf8.find ('\0') != std::string::npos)
        return {};

    return juce::String::fromUTF8 (utf8.data(), static_cast<int> (utf8.size()));
}

// Builds the framework's value from the library's events, and notes the members of the top-level
// object's "items" object with the last "notes" of each, as far as they make text.
class ValueBuilder final
{
public:
    struct Member
    {
        juce::String name;
        juce::var notes; // void unless a string that is not empty, or a number
    };

    // The original text of numbers the body was read with in place of, by their place in it.
    ValueBuilder() = default;
    explicit ValueBuilder (std::map<size_t, std::string> originalNumbers) : originals (std::move (originalNumbers)) {}

    juce::var value;
    std::vector<Member> items;
    bool numberOverflowed = false;

    bool null() { return scalar ({}, false); }
    bool boolean (bool b) { return scalar (b, false); }
    bool number_integer (std::int64_t n)
    {
        const auto magnitude = n < 0 ? 0 - static_cast<std::uint64_t> (n) : static_cast<std::uint64_t> (n);
        return number (frameworkInteger (n < 0, magnitude));
    }

    bool number_unsigned (std::uint64_t n) { return number (frameworkInteger (false, n)); }
    bool number_float (double, const std::string& text) { return number (frameworkDouble (text)); }
    bool binary (nlohmann::json::binary_t&) { return false; }

    bool string (std::string& s)
    {
        const auto string = text (s, false);
        return string.has_value() && scalar (*string, string->isNotEmpty());
    }

    bool start_object (size_t) { return push (new juce::DynamicObject(), true); }
    bool start_array (size_t) { return push (juce::Array<juce::var>(), false); }
    bool end_object() { return pop(); }
    bool end_array() { return pop(); }

    bool key (std::string& k)
    {
        const auto name = text (k, true);

        if (!name.has_value())
            return false;

        containers.back().name = *name;

        if (containers.size() == 1)
        {
            // Of a name given twice, the framework keeps the last value.
            memberIsItems = *name == "items";

            if (memberIsItems)
                items.clear();
        }
        else if (inItems && containers.size() == 2)
        {
            items.push_back ({ *name, {} });
        }
        else if (inItems && containers.size() == 3)
        {
            nameIsNotes = *name == "notes";
        }

        return true;
    }

    bool parse_error (size_t, const std::string&, const nlohmann::detail::exception& e)
    {
        numberOverflowed = e.id == 406;
        return false;
    }

private:
    struct Open
    {
        juce::var container;
        juce::Identifier name; // of the member being read, in an object
    };

    std::vector<Open> containers;
    std::map<size_t, std::string> originals;
    size_t numbersRead = 0;
    bool memberIsItems = false; // the top-level member being read is named "items"
    bool inItems = false;       // the second container open is that member's object
    bool nameIsNotes = false;   // the entry's member being read is its "notes"

    bool push (juce::var container, bool isObject)
    {
        if (containers.size() == maxNesting)
            return false;

        if (containers.size() == 1)
            inItems = memberIsItems && isObject;

        notes ({});
        containers.push_back ({ std::move (container), {} });
        return true;
    }

    bool pop()
    {
        auto container = std::move (containers.back().container);
        containers.pop_back();

        if (containers.empty())
        {
            value = std::move (container);
            return true;
        }

        add (std::move (container));
        return true;
    }

    bool number (juce::var v)
    {
        if (const auto original = originals.find (numbersRead++); original != originals.end())
            v = frameworkDouble (original->second);

        return scalar (std::move (v), true);
    }

    // The top level is an object or an array.
    bool scalar (juce::var v, bool givesText)
    {
        if (containers.empty())
            return false;

        notes (givesText ? v : juce::var());
        add (std::move (v));
        return true;
    }

    void notes (const juce::var& v)
    {
        if (inItems && containers.size() == 3 && nameIsNotes)
        {
            items.back().notes = v;
            nameIsNotes = false;
        }
    }

    void add (juce::var v)
    {
        auto& parent = containers.back();

        if (auto* array = parent.container.getArray())
            array->add (std::move (v));
        else
            parent.container.getDynamicObject()->setProperty (parent.name, std::move (v));
    }
};

// The library refuses a number beyond the double's range, which the hub has always read as
// infinite. Such a body is read again with every exponent written as 0 and every integer part of
// more than 300 digits as 1, which leaves it JSON or not as it was, and with the original text of
// each number so changed: outside strings, a run of number characters is one number.
std::string finiteNumbers (const char* p, const char* const end, std::map<size_t, std::string>& originals)
{
    std::string body;
    size_t numbers = 0;
    const auto isNumberChar = [] (char c)
    { return isDigit (c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; };
    const auto digitsFrom = [] (const std::string& s, size_t from)
    { return std::min (s.find_first_not_of ("0123456789", from), s.size()); };

    while (p < end)
    {
        const auto* start = p;

        if (*p == '"')
        {
            for (++p; p < end && *p != '"'; ++p)
                if (*p == '\\' && p + 1 < end)
                    ++p;

            p = std::min (p + 1, end);
            body.append (start, p);
        }
        else if (*p == '-' || isDigit (*p))
        {
            p = std::find_if_not (p, end, isNumberChar);
            const std::string original (start, p);
            auto number = original;
            const size_t integer = number[0] == '-' ? 1 : 0;

            if (const auto integerEnd = digitsFrom (number, integer);
                integerEnd - integer > 300 && number[integer] != '0')
                number.replace (integer, integerEnd - integer, "1");

            if (const auto e = number.find_first_of ("eE"); e != std::string::npos)
            {
                const auto digits = std::min (number.find_first_not_of ("+-", e + 1), number.size());

                if (const auto digitsEnd = digitsFrom (number, digits); digitsEnd > digits)
                    number.replace (digits, digitsEnd - digits, "0");
            }

            if (number != original)
                originals[numbers] = original;

            body += number;
            ++numbers;
        }
        else
        {
            body += *p++;
        }
    }

    return body;
}

std::map<juce::String, juce::var> earlierNotes (const std::vector<ValueBuilder::Member>& members)
{
    struct Seen
    {
        int times = 0;
        const juce::var* notes = nullptr;           // of the last entry so far whose notes give text
        const juce::var* notesBeforeLast = nullptr; // the same, before the last entry so far
    };

    std::map<juce::String, Seen> seen;

    for (auto& member : members)
    {
        auto& key = seen[member.name];
        ++key.times;
        key.notesBeforeLast = key.notes;

        if (!member.notes.isVoid())
            key.notes = &member.notes;
    }

    std::map<juce::String, juce::var> notes;

    for (auto& [name, key] : seen)
        if (key.times >= 2 && key.notesBeforeLast != nullptr)
            notes[name] = *key.notesBeforeLast;

    return notes;
}
} // namespace

std::optional<ManifestJson> readManifestJson (const juce::String& body)
{
    const auto* text = body.toRawUTF8();
    const auto size = body.getNumBytesAsUTF8();

    // The library passes over a byte-order mark; the framework's reader never did.
    if (size >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
        return {};

    ValueBuilder builder;

    if (nlohmann::json::sax_parse (text, text + size, &builder))
        return ManifestJson{ std::move (builder.value), earlierNotes (builder.items) };

    if (!builder.numberOverflowed)
        return {};

    std::map<size_t, std::string> originals;
    const auto finite = finiteNumbers (text, text + size, originals);
    ValueBuilder again (std::move (originals));

    if (!nlohmann::json::sax_parse (finite.begin(), finite.end(), &again))
        return {};

    return ManifestJson{ std::move (again.value), earlierNotes (again.items) };
}

std::optional<juce::var> manifestJson (const juce::String& body)
{
    auto json = readManifestJson (body);

    if (!json.has_value())
        return {};

    return std::move (json->value);
}
