#include "FuzzSupport.h"
#include "logic/ProgressMarkers.h"

#include <cstring>
#include <random>

// A build script's output as the runner reads it from the pipe: pieces of at most 95 bytes, the
// first byte of the input choosing where the reads end; a character cut by a read waits for the
// next one. Each piece goes to the log and to the marker parser.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    std::minstd_rand readSizes (data[0]);
    const auto* output = reinterpret_cast<const char*> (data + 1);
    const auto outputSize = size - 1;

    ProgressMarkers markers;
    std::vector<int> reported;
    juce::String whole, log;
    bool logEndedWithCr = false;
    char buffer[95 + 3];
    size_t carried = 0;

    for (size_t offset = 0; offset < outputSize;)
    {
        const auto wanted = readSizes() % 4 == 0 ? 1 + readSizes() % 3 : 1 + readSizes() % 95;
        const auto got = std::min (static_cast<size_t> (wanted), outputSize - offset);
        std::memcpy (buffer + carried, output + offset, got);
        offset += got;

        const auto available = carried + got;
        const auto keep = incompleteUtf8Tail (buffer, available);
        const auto text = outputText (buffer, available - keep);
        std::memmove (buffer, buffer + available - keep, keep);
        carried = keep;

        if (text.isEmpty())
            continue;

        whole += text;
        log += withCrLf (text, logEndedWithCr);

        for (auto percent : markers.add (text))
        {
            fuzzCheck (percent >= 0 && percent <= 100, "a percentage lies within 0 to 100");
            fuzzCheck (reported.empty() || reported.back() != percent, "a percentage is reported when it changes");
            reported.push_back (percent);
        }

        fuzzCheck (markers.pendingLength() <= 4000, "at most 4000 characters wait for a marker");
        fuzzCheck (markers.lastReported() == (reported.empty() ? -1 : reported.back()), "the last report is kept");
    }

    bool wholeEndedWithCr = false;
    fuzzCheck (withCrLf (whole, wholeEndedWithCr) == log, "the log does not depend on where reads end");

    // Only long output without markers is cut, and where it is cut depends on the reads.
    if (whole.length() <= 4000)
    {
        ProgressMarkers once;
        fuzzCheck (once.add (whole) == reported, "the markers do not depend on where reads end");
    }

    return 0;
}
