#include "logic/ProgressMarkers.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// About 2 MiB of script output: a chatty unzip listing with a marker every 40 lines, cut into
// the runner's 95-byte reads so markers and characters fall across pieces.
std::vector<juce::String> longOutput()
{
    std::string text;

    for (int line = 0; text.size() < 2u * 1024u * 1024u; ++line)
    {
        text += "  inflating: Korvel.component/Contents/Resources/wave" + std::to_string (line) + ".dat  \n";

        if (line % 40 == 0)
            text += "[ " + std::to_string ((line / 40) % 101) + "%]\n";
    }

    std::vector<juce::String> pieces;

    for (size_t at = 0; at < text.size(); at += 95)
        pieces.push_back (
            juce::String::fromUTF8 (text.data() + at, static_cast<int> (std::min<size_t> (95, text.size() - at))));

    return pieces;
}

void BM_ProgressMarkersLongOutput (benchmark::State& state)
{
    const auto pieces = longOutput();
    size_t reported = 0;

    for (auto _ : state)
    {
        ProgressMarkers markers;
        reported = 0;

        for (const auto& piece : pieces)
            reported += markers.add (piece).size();

        benchmark::DoNotOptimize (reported);
    }

    if (reported < 100)
        state.SkipWithError ("the markers were not found");

    state.counters["MiB"] = static_cast<double> (pieces.size() * 95) / (1024.0 * 1024.0);
}

// The least a reader of the same pieces does: look for the marker's end in each.
void BM_BaselineFindMarkerEnds (benchmark::State& state)
{
    const auto pieces = longOutput();

    for (auto _ : state)
    {
        int found = 0;

        for (const auto& piece : pieces)
            found += piece.indexOf ("%]") >= 0 ? 1 : 0;

        benchmark::DoNotOptimize (found);
    }
}
} // namespace

BENCHMARK (BM_ProgressMarkersLongOutput)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_BaselineFindMarkerEnds)->Unit (benchmark::kMillisecond);
