#include "logic/FileText.h"

namespace
{
using Byte = unsigned char;

// Length of the well-formed UTF-8 sequence at p, or 0: no overlong forms, no surrogates, nothing
// past U+10FFFF, every byte after the first a continuation byte.
size_t sequenceLength (const Byte* p, size_t left)
{
    const auto first = p[0];

    if (first < 0x80)
        return 1;

    const size_t length = first >= 0xc2 && first <= 0xdf   ? 2
                          : first >= 0xe0 && first <= 0xef ? 3
                          : first >= 0xf0 && first <= 0xf4 ? 4
                                                           : 0;

    if (length == 0 || length > left)
        return 0;

    for (size_t i = 1; i < length; ++i)
        if ((p[i] & 0xc0) != 0x80)
            return 0;

    const auto second = p[1];

    if ((first == 0xe0 && second < 0xa0) || (first == 0xed && second > 0x9f) || (first == 0xf0 && second < 0x90) ||
        (first == 0xf4 && second > 0x8f))
        return 0;

    return length;
}

bool wellFormedUtf8 (const Byte* p, size_t size)
{
    for (size_t i = 0; i < size;)
    {
        const auto length = sequenceLength (p + i, size - i);

        if (length == 0)
            return false;

        i += length;
    }

    return true;
}

// Windows-1252's characters for 0x80 to 0x9f; the rest of its bytes are Latin-1's.
constexpr juce::juce_wchar windows1252High[32] = { 0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
                                                   0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d, 0x017d, 0x008f,
                                                   0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
                                                   0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178 };

juce::String windows1252 (const Byte* p, size_t size)
{
    juce::String text;
    text.preallocateBytes (size * 2);

    for (size_t i = 0; i < size; ++i)
        text += juce::String::charToString (p[i] >= 0x80 && p[i] <= 0x9f ? windows1252High[p[i] - 0x80]
                                                                         : static_cast<juce::juce_wchar> (p[i]));

    return text;
}
} // namespace

juce::String textOfBytes (const void* data, size_t size)
{
    auto p = static_cast<const Byte*> (data);

    if (p == nullptr || size == 0)
        return {};

    // UTF-16 is left to the framework, which reads it the same way in every version.
    if (size >= 2 && ((p[0] == 0xfe && p[1] == 0xff) || (p[0] == 0xff && p[1] == 0xfe)))
        return juce::String::createStringFromData (data, static_cast<int> (size));

    if (size >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf)
    {
        p += 3;
        size -= 3;
    }

    for (size_t i = 0; i < size; ++i)
    {
        if (p[i] == 0)
        {
            size = i;
            break;
        }
    }

    if (wellFormedUtf8 (p, size))
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (p), static_cast<int> (size));

    return windows1252 (p, size);
}

juce::String fileText (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (!file.loadFileAsData (bytes))
        return {};

    // A byte to spare: the framework reads one past a text of only a UTF-16 byte-order mark.
    const auto size = bytes.getSize();
    bytes.append ("", 1);
    return textOfBytes (bytes.getData(), size);
}
