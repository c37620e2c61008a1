#include "ui/Style.h"

#include <benchmark/benchmark.h>

namespace
{
// The header's "Update all" button as it is painted while the pointer is over it.
void BM_DrawPrimaryHoveredButton (benchmark::State& state)
{
    juce::Image image (juce::Image::ARGB, 140, 28, true);
    juce::Graphics g (image);
    const juce::Rectangle<int> bounds (0, 0, 140, 28);
    const juce::String label ("Update all (3)");

    drawButton (g, bounds, label, true, true, false);

    // A button that painted nothing would time a no-op.
    if (image.getPixelAt (70, 2).getAlpha() == 0)
    {
        state.SkipWithError ("drawButton left the image empty");
        return;
    }

    for (auto _ : state)
    {
        drawButton (g, bounds, label, true, true, false);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (BM_DrawPrimaryHoveredButton)->Unit (benchmark::kMicrosecond);
