#include "support/HubTestUtils.h"
#include "support/TempHome.h"
#include "ui/DetailPage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
// A detail page opened and painted once, as a click on a row shows it. step 1 opens the nine
// products' pages in turn, so every open decodes its picture (two are kept); step 0 opens the
// same page again and again, its picture already decoded.
void BM_DetailOpen (benchmark::State& state)
{
    TempHome home;
    ::setenv ("ORVO_SITE_URL", "http://127.0.0.1:9", 1);
    HubComponent hub;
    settle (hub);

    const auto step = static_cast<int> (state.range (0));
    juce::Image image (juce::Image::ARGB, hub.getWidth() - 200, hub.getHeight() - 80, true);
    int index = 0;

    for (auto _ : state)
    {
        hub.openDetail (index);
        juce::Graphics g (image);
        hub.detailPage->paintEntireComponent (g, false);
        benchmark::ClobberMemory();
        index = (index + step) % 9;
    }

    // A page without its picture would time the text alone.
    if (!hub.items[static_cast<size_t> (hub.detailIndex)].picture.isValid() ||
        hub.detailPage->content->pictureBounds.isEmpty())
        state.SkipWithError ("the page shows no picture");
}
} // namespace

BENCHMARK (BM_DetailOpen)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond);
