#include "ui/NotesView.h"

#include <benchmark/benchmark.h>

namespace
{
// A long history: 40 versions of six changes, the first open, as a busy plugin's notes grow.
juce::String longNotes()
{
    juce::String text;

    for (int v = 40; v > 0; --v)
    {
        text << "1." << v << ".0 | Release " << v << "\r\n";

        for (int c = 0; c < 6; ++c)
            text << "- Change " << c << " of this version, worded at about the length the site's notes use\r\n";
    }

    return text;
}

// Runs on every click that opens or closes a version and on every page layout.
void BM_NotesLayoutHeight (benchmark::State& state)
{
    hubui::NotesView view (hubui::parseNotes (longNotes()), "1.20.0");

    if (view.versions.size() != 40)
    {
        state.SkipWithError ("the notes did not parse into 40 versions");
        return;
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (view.layoutHeight (1006));
}

void BM_NotesParse (benchmark::State& state)
{
    const auto text = longNotes();

    for (auto _ : state)
        benchmark::DoNotOptimize (hubui::parseNotes (text));
}
} // namespace

BENCHMARK (BM_NotesLayoutHeight)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_NotesParse)->Unit (benchmark::kMicrosecond);
