#include "logic/ProgressMarkers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
bool continuationByte (char c)
{
    return (static_cast<unsigned char> (c) & 0xc0) == 0x80;
}

size_t characterCount (const std::string& bytes)
{
    return static_cast<size_t> (
        std::count_if (bytes.begin(), bytes.end(), [] (char c) { return !continuationByte (c); }));
}
} // namespace

std::vector<int> ProgressMarkers::add (const juce::String& chunk)
{
    std::vector<int> reported;

    // Kept as UTF-8 bytes: the markers are ASCII, and a long output then costs one pass instead
    // of a search of everything that waits on every piece.
    pending.append (chunk.toRawUTF8(), chunk.getNumBytesAsUTF8());
    const char* text = pending.data();
    const auto size = pending.size();
    size_t from = std::min (searched, size);
    size_t consumed = 0;

    for (;;)
    {
        const auto* hit = static_cast<const char*> (std::memchr (text + from, '%', size - from));

        if (hit == nullptr)
            break;

        const auto end = static_cast<size_t> (hit - text);

        if (end + 1 >= size)
            break;

        if (text[end + 1] != ']')
        {
            from = end + 1;
            continue;
        }

        // The last "[" since the previous marker opens this one.
        for (auto open = end; open > consumed; --open)
        {
            if (text[open - 1] != '[')
                continue;

            const auto inside = juce::String::fromUTF8 (text + open, static_cast<int> (end - open));
            const auto value = std::atoi (inside.trim().toRawUTF8());

            if (value != last && value >= 0 && value <= 100)
            {
                reported.push_back (value);
                last = value;
            }

            break;
        }

        consumed = from = end + 2;
    }

    pending.erase (0, consumed);

    // Only more bytes than that can be more characters than that; the cut keeps whole ones.
    if (pending.size() > 4000 && characterCount (pending) > 4000)
    {
        size_t keep = pending.size();

        for (int characters = 0; characters < 200 && keep > 0;)
            if (!continuationByte (pending[--keep]))
                ++characters;

        pending.erase (0, keep);
    }

    // What waits holds no whole marker; its last byte may be a "%" whose "]" comes next.
    searched = pending.empty() ? 0 : pending.size() - 1;
    return reported;
}

int ProgressMarkers::pendingLength() const
{
    return static_cast<int> (characterCount (pending));
}

juce::String withCrLf (const juce::String& chunk, bool& previousEndedWithCr)
{
    juce::String out;
    out.preallocateBytes (chunk.getNumBytesAsUTF8() + 16);
    bool afterCr = previousEndedWithCr;

    for (auto c : chunk)
    {
        if (c == '\n' && !afterCr)
            out << '\r';

        out << juce::String::charToString (c);
        afterCr = c == '\r';
    }

    previousEndedWithCr = afterCr;
    return out;
}

size_t incompleteUtf8Tail (const char* data, size_t size)
{
    // Walk back over at most three continuation bytes to the lead byte of the last character.
    for (size_t back = 1; back <= 4 && back <= size; ++back)
    {
        const auto byte = static_cast<unsigned char> (data[size - back]);

        if ((byte & 0xc0) == 0x80)
            continue; // continuation byte

        size_t needed = 1;
        if ((byte & 0xe0) == 0xc0)
            needed = 2;
        else if ((byte & 0xf0) == 0xe0)
            needed = 3;
        else if ((byte & 0xf8) == 0xf0)
            needed = 4;

        return needed > back ? back : 0;
    }

    return 0;
}

namespace
{
// The length of the well-formed character at data (RFC 3629: no overlong forms, no surrogates,
// nothing past U+10FFFF), or 0.
size_t characterLength (const unsigned char* data, size_t size)
{
    const auto lead = data[0];

    if (lead > 0 && lead < 0x80)
        return 1;

    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf; // the range of the second byte

    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4;
    else
        return 0;

    if (lead == 0xe0)
        low = 0xa0;
    else if (lead == 0xed)
        high = 0x9f;
    else if (lead == 0xf0)
        low = 0x90;
    else if (lead == 0xf4)
        high = 0x8f;

    if (size < length || data[1] < low || data[1] > high)
        return 0;

    for (size_t i = 2; i < length; ++i)
        if ((data[i] & 0xc0) != 0x80)
            return 0;

    return length;
}
} // namespace

juce::String outputText (const char* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (data);
    std::string text;
    text.reserve (size);

    for (size_t i = 0; i < size;)
    {
        if (const auto length = characterLength (bytes + i, size - i); length > 0)
        {
            text.append (data + i, length);
            i += length;
        }
        else
        {
            text.append ("\xef\xbf\xbd");
            ++i;
        }
    }

    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}
