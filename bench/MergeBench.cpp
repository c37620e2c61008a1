#include "logic/Catalogue.h"
#include "logic/Manifest.h"
#include "logic/ManifestFetch.h"
#include "support/HubTestUtils.h"
#include "support/SignedList.h"
#include "support/TempHome.h"

#include <benchmark/benchmark.h>

namespace
{
const juce::String base{ "http://127.0.0.1:9" };

// A manifest of about 1 MiB: the ten items, each with its archives and a long patch-notes
// history, as a site grows over years of releases.
juce::String bigManifest()
{
    juce::String notes;

    for (int v = 400; notes.length() < 100 * 1024; --v)
    {
        notes << "1." << v << ".0 | March 2026 | Release " << v << "\\r\\n";

        for (int c = 0; c < 4; ++c)
            notes << "- Change " << c << " of this version, \\\"quoted\\\", at about the length the site uses\\r\\n";
    }

    juce::String body ("{\"hub\": {\"version\": \"1.7.0\", \"url\": \"hub/1.7.0/Orvo Hub.app.zip\", "
                       "\"size\": 48123456},\n\"items\": {\n");
    bool first = true;

    for (const auto& item : makeCatalogue())
    {
        const auto& k = item.key;
        body << (first ? "" : ",\n") << "\"" << k << "\": {\"version\": \"2.1.0\", \"au\": \"" << k << "/2.1.0/" << k
             << ".component.zip\", \"auSize\": 41943040, \"vst3\": \"" << k << "/2.1.0/" << k
             << ".vst3.zip\", \"vst3Size\": 41943040, \"notes\": \"" << notes << "\"}";
        first = false;
    }

    return body + "\n}}\n";
}

bool parsesFully (const Manifest& m)
{
    return m.ok && m.remotes.size() == 10 && m.notes.size() == 10 && m.hubVersion == "1.7.0";
}

void BM_ParseManifest1MiB (benchmark::State& state)
{
    const auto body = bigManifest();

    if (!parsesFully (parseManifest (body, base)))
    {
        state.SkipWithError ("the manifest does not read as ten items with notes");
        return;
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (parseManifest (body, base));

    state.SetBytesProcessed (state.iterations() * static_cast<int64_t> (body.getNumBytesAsUTF8()));
    state.counters["KiB"] = static_cast<double> (body.getNumBytesAsUTF8()) / 1024.0;
}

// The whole merge on the message thread: parse, write the ten notes files, rescan.
void BM_MergeManifest1MiB (benchmark::State& state)
{
    TempHome home;
    ::setenv ("ORVO_SITE_URL", base.toRawUTF8(), 1);
    HubComponent hub;
    settle (hub);
    const auto body = bigManifest();
    hub.mergeManifest (body, base);

    if (!hub.manifestOk || !HubComponent::notesFile (hub.items[0]).existsAsFile())
    {
        state.SkipWithError ("the merge did not take the manifest");
        return;
    }

    for (auto _ : state)
        hub.mergeManifest (body, base);
}

// The check of the signed form before any of it is read: the signature over prefix and bytes,
// the SHA-256 the rollback record keeps, and the body's text, as the fetch thread does it.
void BM_VerifySignedManifest1MiB (benchmark::State& state)
{
    const auto signedForm = signedlist::signedList (bigManifest());
    const std::vector<ManifestKey> keys{ trustedManifestKeys() };

    if (checkSignedList (signedForm, keys).kind != listtrust::Fetched::signedList)
    {
        state.SkipWithError ("the signed list does not verify against the build's key");
        return;
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (checkSignedList (signedForm, keys));

    state.SetBytesProcessed (state.iterations() * static_cast<int64_t> (signedForm.getSize()));
    state.counters["KiB"] = static_cast<double> (signedForm.getSize()) / 1024.0;
}

// The signature alone.
void BM_VerifySignatureOnly1MiB (benchmark::State& state)
{
    const auto signedForm = signedlist::signedList (bigManifest());
    const std::vector<ManifestKey> keys{ trustedManifestKeys() };

    for (auto _ : state)
        benchmark::DoNotOptimize (verifiedManifest (signedForm, keys));
}

// What reading the same body costs at the least: the framework's JSON parse alone.
void BM_BaselineJsonParse1MiB (benchmark::State& state)
{
    const auto body = bigManifest();

    for (auto _ : state)
        benchmark::DoNotOptimize (juce::JSON::parse (body));
}
} // namespace

BENCHMARK (BM_ParseManifest1MiB)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MergeManifest1MiB)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_BaselineJsonParse1MiB)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_VerifySignedManifest1MiB)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_VerifySignatureOnly1MiB)->Unit (benchmark::kMillisecond);
