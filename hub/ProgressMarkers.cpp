#include "hub/ProgressMarkers.h"

#include <cstdlib>

std::vector<int> ProgressMarkers::add (const juce::String& chunk)
{
    std::vector<int> reported;
    pending += chunk;

    for (int end = pending.indexOf ("%]"); end >= 0; end = pending.indexOf ("%]"))
    {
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
