#include "logic/NotesParser.h"
#include "ui/NotesView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// The notes view inside the patch-notes panel, and what the panel's viewport shows of it.
constexpr int panelNotesWidth = 532;
constexpr int panelVisibleHeight = 430;
constexpr int manifestLimit = 8 * 1024 * 1024;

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

// One change line of about this many bytes, words and spaces, as a site could send it.
juce::String longChange (int bytes)
{
    const juce::String word ("retuned ");
    return juce::String::repeatedString (word, bytes / word.length());
}

enum class Shape
{
    manyChanges,  // one open version holding the whole body as short change lines
    manyVersions, // the whole body as version lines, each its own header row
};

// Notes as large as a manifest body may be, counted before the JSON escapes, so the real worst
// is a little smaller.
juce::String worstNotes (Shape shape)
{
    juce::MemoryOutputStream out;

    if (shape == Shape::manyChanges)
    {
        out << "1.0.0\n";

        while (out.getDataSize() + 4 <= static_cast<size_t> (manifestLimit))
            out << "- x\n";
    }
    else
    {
        while (out.getDataSize() + 2 <= static_cast<size_t> (manifestLimit))
            out << "1\n";
    }

    return out.toUTF8();
}

// What the viewport paints: the view's own paint, moved up by the scroll and clipped to the
// visible rows.
void paintVisible (hubui::NotesView& view, juce::Image& image, int scrollY)
{
    juce::Graphics g (image);
    g.setOrigin ({ 0, -scrollY });
    view.paint (g);
}

std::unique_ptr<hubui::NotesView> laidOutView (std::vector<hubui::NoteVersion> versions,
                                               const juce::String& installed = {})
{
    auto view = std::make_unique<hubui::NotesView> (std::move (versions), installed);
    view->setBounds (0, 0, panelNotesWidth, view->layoutHeight (panelNotesWidth));
    return view;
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

// The panel's first frame of ordinary notes: the tick repaints it every 1.5 s.
void BM_NotesPaintOrdinary (benchmark::State& state)
{
    auto view = laidOutView (hubui::parseNotes (longNotes()), "1.38.0");
    juce::Image image (juce::Image::ARGB, panelNotesWidth, panelVisibleHeight, true);

    for (auto _ : state)
    {
        paintVisible (*view, image, 0);
        benchmark::ClobberMemory();
    }
}

// One change line of state.range(0) bytes. The framework keeps the layout of text it drew
// lately, so every round gives the line a text of its own and times the first paint of it.
void BM_NotesPaintLongLine (benchmark::State& state)
{
    const auto change = longChange (static_cast<int> (state.range (0)));
    juce::Image image (juce::Image::ARGB, panelNotesWidth, panelVisibleHeight, true);
    int round = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto view = laidOutView ({ { "1.0.0", {}, juce::StringArray (juce::String (++round) + " " + change) } });
        state.ResumeTiming();

        paintVisible (*view, image, 0);
        benchmark::ClobberMemory();
    }
}

// Opening the version that holds such a line lays it out once; a new view has measured nothing.
void BM_NotesLayoutLongLine (benchmark::State& state)
{
    const juce::StringArray changes (longChange (static_cast<int> (state.range (0))));

    for (auto _ : state)
    {
        state.PauseTiming();
        hubui::NotesView view ({ { "1.0.0", {}, changes } }, {});
        state.ResumeTiming();

        benchmark::DoNotOptimize (view.layoutHeight (panelNotesWidth));
    }
}

// The largest notes, scrolled halfway, repainted as the tick does.
void BM_NotesPaintWorst (benchmark::State& state)
{
    auto view = laidOutView (hubui::parseNotes (worstNotes (static_cast<Shape> (state.range (0)))), "0.9");
    juce::Image image (juce::Image::ARGB, panelNotesWidth, panelVisibleHeight, true);
    const auto middle = view->getHeight() / 2;

    for (auto _ : state)
    {
        paintVisible (*view, image, middle);
        benchmark::ClobberMemory();
    }
}

// A click on a header of the largest notes: the view is laid out again.
void BM_NotesLayoutWorst (benchmark::State& state)
{
    auto view = laidOutView (hubui::parseNotes (worstNotes (static_cast<Shape> (state.range (0)))));

    for (auto _ : state)
        benchmark::DoNotOptimize (view->layoutHeight (panelNotesWidth));
}

// Opening the panel or the page on the largest notes: read, build the view, lay it out.
void BM_NotesOpenWorst (benchmark::State& state)
{
    const auto notes = worstNotes (static_cast<Shape> (state.range (0)));

    for (auto _ : state)
    {
        hubui::NotesView view (hubui::parseNotes (notes), {});
        benchmark::DoNotOptimize (view.layoutHeight (panelNotesWidth));
    }
}
} // namespace

BENCHMARK (BM_NotesLayoutHeight)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_NotesParse)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_NotesPaintOrdinary)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_NotesPaintLongLine)
    ->Arg (200 * 1024)
    ->Arg (1024 * 1024)
    ->Arg (manifestLimit)
    ->Unit (benchmark::kMillisecond);
BENCHMARK (BM_NotesLayoutLongLine)
    ->Arg (200 * 1024)
    ->Arg (1024 * 1024)
    ->Arg (manifestLimit)
    ->Unit (benchmark::kMillisecond);
BENCHMARK (BM_NotesPaintWorst)
    ->Arg (static_cast<int> (Shape::manyChanges))
    ->Arg (static_cast<int> (Shape::manyVersions))
    ->Unit (benchmark::kMillisecond);
BENCHMARK (BM_NotesLayoutWorst)
    ->Arg (static_cast<int> (Shape::manyChanges))
    ->Arg (static_cast<int> (Shape::manyVersions))
    ->Unit (benchmark::kMillisecond);
BENCHMARK (BM_NotesOpenWorst)
    ->Arg (static_cast<int> (Shape::manyChanges))
    ->Arg (static_cast<int> (Shape::manyVersions))
    ->Unit (benchmark::kMillisecond);
