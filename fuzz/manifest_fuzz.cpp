/*
 * Feeds arbitrary bytes to parseManifest with a fixed local base URL and aborts when a refused
 * result carries data or an accepted one breaks the rules for URLs and notes.
 */
#include "FuzzSupport.h"
#include "logic/Manifest.h"

namespace
{
// Empty passes too, so an item may lack any of its three URLs.
bool absolute (const juce::String& url)
{
    return url.isEmpty() || url.startsWith ("http");
}
} // namespace

// A manifest.json body from the download site, or from whatever answers in its place.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto m = parseManifest (fuzzText (data, size), "http://127.0.0.1:9/site");

    if (!m.ok)
    {
        fuzzCheck (m.remotes.empty() && m.notes.empty() && m.hubVersion.isEmpty() && m.hubUrl.isEmpty() &&
                       m.hubSize == 0,
                   "a refused manifest fills in nothing");
        return 0;
    }

    for (auto& [key, remote] : m.remotes)
        fuzzCheck (absolute (remote.au) && absolute (remote.vst3) && absolute (remote.app),
                   "every item URL is resolved");

    fuzzCheck (absolute (m.hubUrl), "the hub URL is resolved");

    // Notes keyed to an item absent from remotes abort here.
    for (auto& [key, notes] : m.notes)
        fuzzCheck (notes.isNotEmpty() && m.remotes.count (key) == 1, "notes belong to a listed item");

    return 0;
}
