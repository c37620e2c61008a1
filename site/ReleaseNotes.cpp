/*
 * Loads a notes file whole and turns it into checked text. A leading byte-order mark is stepped
 * over, and the bytes after it must pass the strict check before they become a string. The
 * caller's text is assigned only on success, so a failure leaves it as it was.
 */
#include "site/ReleaseNotes.h"

#include <cstring>

// The lead byte fixes how many continuation bytes must follow; the decoded value is then held
// against the least that length may encode. Empty input passes without data being read.
bool isStrictUtf8 (const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    size_t i = 0;

    while (i < size)
    {
        const auto lead = bytes[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t extra = 0;
        juce::uint32 lowest = 0;
        juce::uint32 codePoint = 0;

        if ((lead & 0xe0) == 0xc0)
        {
            extra = 1;
            lowest = 0x80;
            codePoint = lead & 0x1fu;
        }
        else if ((lead & 0xf0) == 0xe0)
        {
            extra = 2;
            lowest = 0x800;
            codePoint = lead & 0x0fu;
        }
        else if ((lead & 0xf8) == 0xf0)
        {
            extra = 3;
            lowest = 0x10000;
            codePoint = lead & 0x07u;
        }
        else
        {
            return false;
        }

        // size - i counts the lead byte too, so equality already means a byte is missing: a
        // three-byte lead with two bytes left fails (2 <= 2). This keeps the reads below inside
        // the buffer.
        if (size - i <= extra)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = bytes[i + k];

            if ((next & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        // c0 af decodes to 0x2f, below the 0x80 that two bytes must reach, and fails; ed a0 80
        // decodes to 0xd800, a surrogate, and fails too.
        if (codePoint < lowest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += extra + 1;
    }

    return true;
}

juce::Result readReleaseNotes (const juce::File& file, juce::String& text)
{
    const auto name = file.getFullPathName();

    if (file.isDirectory())
        return juce::Result::fail (name + ": is a folder, not a notes file");

    juce::MemoryBlock block;

    if (!file.loadFileAsData (block))
        return juce::Result::fail (name + ": cannot be read");

    const auto* data = static_cast<const char*> (block.getData());
    auto size = block.getSize();

    // The size test comes first so that a file shorter than the mark is not read past its end.
    if (size >= 3 && std::memcmp (data, "\xef\xbb\xbf", 3) == 0)
    {
        data += 3;
        size -= 3;
    }

    if (!isStrictUtf8 (data, size))
        return juce::Result::fail (name + ": is not UTF-8 text");

    // The length is passed because the loaded bytes have no terminating NUL. A CR without an LF
    // after it stays.
    text = juce::String::fromUTF8 (data, static_cast<int> (size)).replace ("\r\n", "\n");
    return juce::Result::ok();
}
