#include "hub/Catalogue.h"
#include "hub/LocalScan.h"
#include "hub/Locations.h"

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

bool installBundle (const juce::File& bundle, const juce::String& version)
{
    const auto plist = bundle.getChildFile ("Contents/Info.plist");
    return plist.getParentDirectory().createDirectory() &&
           plist.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<plist version=\"1.0\">\n<dict>\n"
                                  "  <key>CFBundleIdentifier</key>\n  <string>com.velquor.bench</string>\n"
                                  "  <key>CFBundleShortVersionString</key>\n  <string>" +
                                  version + "</string>\n</dict>\n</plist>\n");
}

// The ten catalogue items against a home with every plugin and the app installed, as on a
// producer's Mac that has it all: eight .component bundles, one .app, the script left alone.
void BM_ScanCatalogue (benchmark::State& state)
{
    const ScopedHome home;
    auto items = makeCatalogue();
    SiteRemotes remotes;
    int bundles = 0;

    for (const auto& item : items)
    {
        remotes[item.key].version = "2.1.0";

        if (item.kind == "script")
            continue;

        const auto bundle = item.kind == "app" ? locations::appBundle (item) : locations::auBundle (item);

        if (!installBundle (bundle, "2.0.3"))
        {
            state.SkipWithError ("could not create the bundles");
            return;
        }
        ++bundles;
    }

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
} // namespace

BENCHMARK (BM_ScanCatalogue)->Unit (benchmark::kMicrosecond);
