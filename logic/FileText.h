#pragma once

#include <juce_core/juce_core.h>

// Text that came from outside, a file's or a downloaded body's bytes, decoded as JUCE 7 decoded
// it: as UTF-8 when the bytes are well-formed UTF-8 (after a byte-order mark), else each byte as
// its Windows-1252 character, as an old editor meant it; UTF-16 after its byte-order mark. It ends
// at the first zero byte. JUCE 8's own decoding takes some malformed UTF-8 for well-formed
// ("Caf\xe9</" passes as one three-byte character) and keeps the bytes, so the characters after
// them vanish and the text reads differently from one call to the next.
juce::String fileText (const juce::File& file);

// The same over bytes already read; one byte past them must be readable, as JUCE reads one past a
// text of only a UTF-16 byte-order mark.
juce::String textOfBytes (const void* data, size_t size);
