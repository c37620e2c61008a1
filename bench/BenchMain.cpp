#include "BenchHome.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // The hub's scripts call the bundle's stand-ins for the Mac's tools, as the app's do.
    const auto* path = std::getenv ("PATH");
    ::setenv ("PATH", (juce::String (ORVO_BENCH_TOOLS_DIR) + ":" + (path != nullptr ? path : "")).toRawUTF8(), 1);
    // Painted into images only: never into a display server that happens to run.
    if (std::getenv ("DISPLAY") == nullptr)
        ::setenv ("DISPLAY", ":65000", 1);

    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const auto& folder : benchhome::keptFolders())
        folder.deleteRecursively();

    return 0;
}
