#include "BenchHome.h"
#include "logic/Catalogue.h"
#include "logic/LocalScan.h"
#include "logic/Locations.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
// Points HOME at a fresh folder for as long as it lives, then puts HOME back and removes the
// folder. The hub finds every bundle through HOME.
class ScopedHome
{
public:
    ScopedHome()
    {
        if (const char* home = std::getenv ("HOME"))
            previous = home;

        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("orvo-scan-bench", {}, false);
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        if (previous)
            ::setenv ("HOME", previous->c_str(), 1);
        else
            ::unsetenv ("HOME");

        folder.deleteRecursively();
    }

    ScopedHome (const ScopedHome&) = delete;
    ScopedHome& operator= (const ScopedHome&) = delete;

private:
    std::optional<std::string> previous;
    juce::File folder;
};

// The ten catalogue items against a home with every plugin and the app installed, as on a
// producer's Mac that has it all: eight .component bundles, one .app, the script left alone.
void BM_ScanCatalogue (benchmark::State& state)
{
    const ScopedHome home;
    auto items = makeCatalogue();
    SiteRemotes remotes;
    const int bundles = benchhome::installEverything (items, remotes);

    // A scan that found nothing would time an empty loop.
    scanItems (items, remotes);
    int found = 0;
    for (const auto& item : items)
        found += item.installed && item.installedVersion == "2.0.3" ? 1 : 0;

    if (bundles != 9 || found != 9)
    {
        state.SkipWithError ("the scan does not find the nine bundles");
        return;
    }

    for (auto _ : state)
    {
        scanItems (items, remotes);
        benchmark::DoNotOptimize (items.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * static_cast<benchmark::IterationCount> (items.size()));
}

// What any scan of the same bundles costs at the least: one stat of each bundle's Info.plist.
void BM_BaselineStatBundles (benchmark::State& state)
{
    const ScopedHome home;
    auto items = makeCatalogue();
    SiteRemotes remotes;

    if (benchhome::installEverything (items, remotes) != 9)
    {
        state.SkipWithError ("could not create the bundles");
        return;
    }

    juce::Array<juce::File> plists;

    for (const auto& item : items)
        if (item.kind != "script")
            plists.add ((item.kind == "app" ? locations::appBundle (item) : locations::auBundle (item))
                            .getChildFile ("Contents/Info.plist"));

    for (auto _ : state)
        for (const auto& plist : plists)
            benchmark::DoNotOptimize (plist.getLastModificationTime());
}
} // namespace

BENCHMARK (BM_ScanCatalogue)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BaselineStatBundles)->Unit (benchmark::kMicrosecond);
