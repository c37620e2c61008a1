/*
 * Turns the raw bytes of a script's output into log text and progress percentages. BuildRunner
 * holds back a character cut by a read with incompleteUtf8Tail, decodes the rest with outputText,
 * then gives that text to withCrLf and ProgressMarkers::add. Those two carry state from chunk to
 * chunk, so chunks must arrive in order.
 */
#include "hub/ProgressMarkers.h"

#include <cstdlib>
#include <string>

std::vector<int> ProgressMarkers::add (const juce::String& chunk)
{
    std::vector<int> reported;
    pending += chunk;

    // Searching the joined text finds a marker split between chunks: "[4" then "2%]" reports 42.
    for (int end = pending.indexOf ("%]"); end >= 0; end = pending.indexOf ("%]"))
    {
        // The nearest bracket before the end counts, so "[x] [ 42%]" gives 42.
        const auto open = pending.substring (0, end).lastIndexOfChar ('[');

        if (open >= 0)
        {
            const auto value = std::atoi (pending.substring (open + 1, end).trim().toRawUTF8());

            if (value != last && value >= 0 && value <= 100)
            {
                reported.push_back (value);
                last = value;
            }
        }

        pending = pending.substring (end + 2);
    }

    // Bounds the memory used by output without markers, while the kept tail can still hold the
    // start of one.
    if (pending.length() > 4000)
        pending = pending.getLastCharacters (200);

    return reported;
}

juce::String withCrLf (const juce::String& chunk, bool& previousEndedWithCr)
{
    juce::String out;
    out.preallocateBytes (chunk.getNumBytesAsUTF8() + 16);
    bool afterCr = previousEndedWithCr;

    for (auto c : chunk)
    {
        // The flag outlives the chunk, so a "\r" ending one and a "\n" starting the next stay one
        // line end.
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

        // A tail of e2 82 needs three bytes and has two, so two are held back; with ac added it is
        // complete and gives 0.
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

    // A zero byte is refused here, so outputText replaces it instead of putting a terminator
    // inside the text.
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
            // Writes U+FFFD and skips just one byte, so a valid character right after a bad byte
            // survives: e2 41 keeps its "A".
            text.append ("\xef\xbf\xbd");
            ++i;
        }
    }

    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}
