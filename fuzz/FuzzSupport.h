#pragma once

#include "logic/FileText.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Bytes read as the hub reads a downloaded body or a file from disk: UTF-8 when they are valid
// UTF-8 (a byte-order mark dropped), otherwise Windows-1252. They are copied first because the
// hub's bytes always sit in a block of their own, with a byte to spare after them (a body of only
// a byte-order mark is read one byte past its end); a piece of the fuzzer's input may also start
// at an odd address, where reading UTF-16 is misaligned.
inline juce::String fuzzText (const std::uint8_t* data, size_t size)
{
    juce::MemoryBlock bytes (data, size);
    bytes.append ("", 1);
    return textOfBytes (bytes.getData(), size);
}

// A promise of the code under test that does not hold is a crash to the fuzzer, with the reason.
inline void fuzzCheck (bool holds, const char* promise)
{
    if (holds)
        return;

    std::fprintf (stderr, "broken promise: %s\n", promise);
    std::abort();
}
