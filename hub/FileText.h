#pragma once

#include <juce_core/juce_core.h>

// The text of a file that came from elsewhere: its bytes as UTF-8 when they are well-formed UTF-8
// (after a byte-order mark), else each byte as its Windows-1252 character, as an old editor would
// have meant it; UTF-16 with a byte-order mark as such. It ends at the first zero byte.
// JUCE 8's own reading takes some malformed UTF-8 for well-formed ("Caf\xe9</" passes as one
// character and three bytes) and keeps the bytes, so the next two characters vanish.
juce::String fileText (const juce::File& file);

// The same rule over bytes already read.
juce::String textOfBytes (const void* data, size_t size);
