#include "BenchHome.h"
#include "support/HubTestUtils.h"
#include "support/RepaintWatch.h"
#include "ui/RowThumbnail.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace
{
// A home with every plugin and the app installed, made once per run and old enough for the scan
// to trust its Info.plist files, as on a producer's Mac: a file changed in the last two seconds
// is read again on every tick. HOME points at it while a benchmark uses it. Made once and kept
// (main removes the folder), since every call of a benchmark would otherwise wait for it.
class SettledHome final
{
public:
    static SettledHome& make()
    {
        return *new SettledHome(); // kept to the end of the run
    }

    SettledHome (const SettledHome&) = delete;
    SettledHome& operator= (const SettledHome&) = delete;

    class Use final
    {
    public:
        explicit Use (const SettledHome& home)
        {
            if (const char* was = std::getenv ("HOME"))
                previous = was;

            ::setenv ("HOME", home.folder.getFullPathName().toRawUTF8(), 1);
            std::this_thread::sleep_until (home.ready);
        }

        ~Use()
        {
            if (previous)
                ::setenv ("HOME", previous->c_str(), 1);
            else
                ::unsetenv ("HOME");
        }

        Use (const Use&) = delete;
        Use& operator= (const Use&) = delete;

    private:
        std::optional<std::string> previous;
    };

    juce::File folder;
    SiteRemotes remotes;
    int bundles = 0;
    std::chrono::steady_clock::time_point ready;

private:
    SettledHome()
    {
        folder = benchhome::keptFolder ("orvo-tick-bench");
        const Use use (*this);
        bundles = benchhome::installEverything (makeCatalogue(), remotes);
        ready = std::chrono::steady_clock::now() + std::chrono::milliseconds (2100);
    }
};

// A settled hub at the window's size over that home, its first frame painted, its repaints
// counted.
struct TickFixture
{
    explicit TickFixture (const SettledHome& home) : use (home)
    {
        ::setenv ("ORVO_SITE_URL", "http://127.0.0.1:9", 1);
        hub = std::make_unique<HubComponent> (false, std::make_unique<ThumbnailDecodes> (hubui::rowThumbnail));
        settle (*hub);
        hub->remotes = home.remotes;
        hub->manifestOk = true;
        hub->setSize (1280, 900);
        repaints = watchRepaints (*hub);
        hub->scan();
        frame = frameOf (*hub);
    }

    SettledHome::Use use;
    std::unique_ptr<HubComponent> hub;
    std::shared_ptr<RepaintCount> repaints;
    juce::Image frame;
};

// The tick of a hub that waits: nothing on disk or on the site changed, so it rescans and asks
// for no frame.
void BM_TickNothingChanged (benchmark::State& state)
{
    static auto& home = SettledHome::make();
    TickFixture fixture (home);
    auto& hub = *fixture.hub;

    if (home.bundles != 9 || !hub.items[0].installed || !hub.items[0].updateAvailable())
    {
        state.SkipWithError ("the scan does not see the installed bundles");
        return;
    }

    *fixture.repaints = {};

    for (auto _ : state)
    {
        hub.tick();
        benchmark::ClobberMemory();
    }

    if (fixture.repaints->any() != 0)
        state.SkipWithError ("a tick with nothing changed asked for a frame");
}

// The tick after a bundle's version changed on disk: it reads that Info.plist again, asks for a
// frame and the frame is painted.
void BM_TickWithAFrame (benchmark::State& state)
{
    static auto& home = SettledHome::make();
    TickFixture fixture (home);
    auto& hub = *fixture.hub;
    auto& korvel = hub.items[0];
    // Both formats, so the version the row shows (the older's) changes too.
    const juce::File formats[] = { locations::auBundle (korvel), locations::vst3Bundle (korvel) };
    juce::Graphics g (fixture.frame);
    int frames = 0;
    int rounds = 0;
    bool changed = true;

    for (auto _ : state)
    {
        state.PauseTiming();
        const auto next = korvel.installedVersion == "2.0.3" ? "2.0.4" : "2.0.3";
        for (auto& bundle : formats)
            benchhome::installBundle (bundle, next);
        *fixture.repaints = {};
        state.ResumeTiming();

        hub.tick();

        if (fixture.repaints->whole > 0)
        {
            hub.paint (g);
            ++frames;
        }

        benchmark::ClobberMemory();
        changed = changed && korvel.installedVersion == next;
        ++rounds;
    }

    if (frames != rounds || !changed)
        state.SkipWithError ("a changed version did not bring a frame");
}
} // namespace

BENCHMARK (BM_TickNothingChanged)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_TickWithAFrame)->Unit (benchmark::kMillisecond);
