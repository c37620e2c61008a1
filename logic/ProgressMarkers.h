#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// Finds the "[ 45%]" markers in a script's output as it arrives in pieces. A marker may be split
// across pieces; each percentage is reported once when it changes, and only within 0 to 100.
class ProgressMarkers final
{
public:
    // Adds one piece of output and gives the percentages to report, in order.
    std::vector<int> add (const juce::String& chunk);

    int lastReported() const { return last; }
    int pendingLength() const; // in characters

private:
    std::string pending; // UTF-8
    size_t searched = 0; // bytes of pending already searched for a marker's end
    int last = -1;
};

// Log text with every line feed that has no carriage return before it written as CR LF; the
// flag carries a CR that ended the previous piece, so a CR LF split across two pieces stays one.
juce::String withCrLf (const juce::String& chunk, bool& previousEndedWithCr);

// How many bytes at the end of the data are the start of a UTF-8 character that continues in the
// next read (0 to 3); they are kept back so a character is never cut in two.
size_t incompleteUtf8Tail (const char* data, size_t size);

// The bytes of a read as text: well-formed UTF-8 as it is, and each byte that is not part of a
// well-formed character, or is a NUL, as U+FFFD. A juce::String holding malformed UTF-8 reads and
// writes past its own buffer, and a script may print anything.
juce::String outputText (const char* data, size_t size);
