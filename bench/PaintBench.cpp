#include "BenchHome.h"
#include "support/HubTestUtils.h"
#include "support/TempHome.h"
#include "ui/RowThumbnail.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// A settled hub in a home of its own, its ten rows in mixed states the way a producer's list
// looks mid-update: current, outdated with notes, installing, failed, missing, not yet listed.
// Every row but the script's has a picture at twice the box's size, unless asked for none, and
// the picture scaled ahead to the box as the hub's start makes it, unless asked to scale it in
// every frame.
class PaintFixture final
{
public:
    explicit PaintFixture (bool pictures = true, bool scaledAhead = true)
    {
        // No fetch may leave the machine; a refused port answers at once.
        ::setenv ("ORVO_SITE_URL", "http://127.0.0.1:9", 1);
        hub = std::make_unique<HubComponent>();
        settle (*hub);
        hub->manifestOk = true;

        juce::Image picture (juce::Image::RGB, 264, 160, true);
        {
            juce::Graphics g (picture);
            g.setGradientFill (juce::ColourGradient (
                juce::Colours::darkred, 0.0f, 0.0f, juce::Colours::orange, 264.0f, 160.0f, false));
            g.fillAll();
        }

        const auto rowPicture = hubui::rowThumbnail (picture);

        for (size_t i = 0; i < hub->items.size(); ++i)
        {
            auto& item = hub->items[i];

            item.thumbnail = pictures && item.kind != "script" ? picture : juce::Image();
            item.rowThumbnail = pictures && scaledAhead && item.kind != "script" ? rowPicture : juce::Image();

            item.onSite = i != 7;
            item.installed = i % 3 != 2;
            item.installedVersion = "1.0.0";
            item.remoteVersion = i % 2 == 0 ? "1.1.0" : "1.0.0";
            item.busy = i == 1 || i == 4;
            item.progress = i == 4 ? 37 : 0;
            item.failed = i == 5;

            if (i % 2 == 0)
                HubComponent::notesFile (item).create();
        }

        hub->hoverRow = 3;
        hub->hoverButton = 0;
        hub->hubRemoteVersion = "99.0.0";
        hub->statusMessage = "Updating 2 plugins in the background...";
    }

    TempHome home;
    std::unique_ptr<HubComponent> hub;
};

void BM_PaintListFrame (benchmark::State& state)
{
    PaintFixture fixture (state.range (2) != 0, state.range (2) != 2);
    auto& hub = *fixture.hub;
    const auto width = static_cast<int> (state.range (0));
    const auto height = static_cast<int> (state.range (1));
    hub.setSize (width, height);

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    hub.paint (g);

    // A frame that drew no rows would time the background alone.
    if (hub.hits.size() < 9 * 2)
    {
        state.SkipWithError ("the frame recorded too few row buttons");
        return;
    }

    for (auto _ : state)
    {
        hub.paint (g);
        benchmark::ClobberMemory();
    }

    state.counters["rows"] = static_cast<double> (hub.contentHeight / 96);
}

void BM_VisibleItemsWithSearch (benchmark::State& state)
{
    PaintFixture fixture;
    auto& hub = *fixture.hub;
    hub.search.setText ("  Synth ", juce::dontSendNotification);

    if (hub.visibleItems().size() != 2)
    {
        state.SkipWithError ("the search does not find the two synths");
        return;
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (hub.visibleItems());
}
// One tick of the hub's timer as the window sees it: the scan of every bundle, then the frame it
// repaints, with the catalogue's own pictures, at the window's size.
void BM_TickScanAndPaint (benchmark::State& state)
{
    TempHome home;
    ::setenv ("ORVO_SITE_URL", "http://127.0.0.1:9", 1);
    HubComponent hub (false, std::make_unique<ThumbnailDecodes> (hubui::rowThumbnail));
    settle (hub);

    if (benchhome::installEverything (hub.items, hub.remotes) != 9)
    {
        state.SkipWithError ("could not create the bundles");
        return;
    }

    hub.manifestOk = true;
    hub.setSize (1280, 900);
    juce::Image image (juce::Image::ARGB, 1280, 900, true);
    juce::Graphics g (image);
    hub.scan();
    hub.paint (g);

    if (hub.visibleItems().size() != 10 || !hub.items[0].installed || !hub.items[0].updateAvailable())
    {
        state.SkipWithError ("the scan does not see the installed bundles");
        return;
    }

    for (auto _ : state)
    {
        hub.scan();
        hub.paint (g);
        benchmark::ClobberMemory();
    }
}

// The least any frame of that size costs: one fill of the whole image.
void BM_BaselineFillFrame (benchmark::State& state)
{
    const auto width = static_cast<int> (state.range (0));
    const auto height = static_cast<int> (state.range (1));
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);

    for (auto _ : state)
    {
        g.fillAll (juce::Colour (0xff1c1c1e));
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (BM_TickScanAndPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BaselineFillFrame)->Args ({ 1280, 900 })->Args ({ 2000, 1400 })->Unit (benchmark::kMillisecond);

// Width, height, and the rows' pictures: 1 scaled ahead, 2 scaled in each frame, 0 none, which
// shows what the pictures cost.
BENCHMARK (BM_PaintListFrame)
    ->Args ({ 1280, 900, 1 })
    ->Args ({ 2000, 1400, 1 })
    ->Args ({ 1280, 900, 2 })
    ->Args ({ 1280, 900, 0 })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (BM_VisibleItemsWithSearch)->Unit (benchmark::kMicrosecond);
