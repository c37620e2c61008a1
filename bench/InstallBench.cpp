#include "logic/Locations.h"
#include "support/Bundles.h"
#include "support/HubTestUtils.h"
#include "support/LoopbackServer.h"
#include "support/TempHome.h"
#include "support/TestSigner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0);
}

bool runs (const juce::String& command)
{
    return std::system (command.toRawUTF8()) == 0;
}

juce::String quoted (const juce::File& f)
{
    return "'" + f.getFullPathName().replace ("'", "'\\''") + "'";
}

// A plugin bundle, with the product's identifier and executable as the maker's carry, whose
// executable is 40 MiB that does not compress, so its archive is 40 MiB.
bool makeBundle (const juce::File& bundle, const juce::String& version)
{
    const auto contents = bundle.getChildFile ("Contents");
    const auto name = bundles::identityOf (bundle.getFileName()).executable;

    if (!contents.getChildFile ("MacOS").createDirectory() ||
        !contents.getChildFile ("Info.plist").replaceWithText (bundles::plist (version, bundle.getFileName())))
        return false;

    juce::MemoryBlock bytes (40u * 1024u * 1024u);
    juce::Random random (42);
    random.fillBitsRandomly (bytes.getData(), bytes.getSize());
    return contents.getChildFile ("MacOS").getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
}

// The archive's SHA-256 as the site gives it, which every install checks.
juce::String sha256Of (const juce::File& file)
{
    juce::ChildProcess child;

    if (!child.start (juce::StringArray{ "sha256sum", file.getFullPathName() }))
        return {};

    return child.readAllProcessOutput().substring (0, 64);
}

// The two archives published as the site publishes them (signed, then ditto -c -k --keepParent),
// served on 127.0.0.1, as fast as loopback goes or paced at bytesPerSecond like a real link; the
// scripts trust the bench's own throw-away key.
struct Site
{
    explicit Site (juce::int64 rate) : bytesPerSecond (rate) {}

    juce::int64 bytesPerSecond = 0;
    juce::File work{ juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("orvo-install-bench", {}, false) };
    juce::File au{ work.getChildFile ("site/Korvel.component.zip") };
    juce::File vst3{ work.getChildFile ("site/Korvel.vst3.zip") };
    std::unique_ptr<TestSigner> signer;
    std::unique_ptr<PathFirst> trust;
    std::unique_ptr<LoopbackServer> server;
    SiteRemote remote;

    bool make()
    {
        const auto src = work.getChildFile ("src");
        signer = std::make_unique<TestSigner> (work.getChildFile ("maker"));

        if (!signer->made || !signer->addTool (juce::File (ORVO_BENCH_TOOLS_DIR).getChildFile ("codesign")))
            return false;

        trust = std::make_unique<PathFirst> (signer->bin);
        const auto signs = [&] (const juce::File& bundle)
        { return runs ("codesign --sign " + quoted (signer->privateKey) + " " + quoted (bundle)); };

        if (!makeBundle (src.getChildFile ("Korvel.component"), "1.4.2") ||
            !makeBundle (src.getChildFile ("Korvel.vst3"), "1.4.2") || !signs (src.getChildFile ("Korvel.component")) ||
            !signs (src.getChildFile ("Korvel.vst3")) || !au.getParentDirectory().createDirectory() ||
            !runs ("ditto -c -k --keepParent " + quoted (src.getChildFile ("Korvel.component")) + " " + quoted (au)) ||
            !runs ("ditto -c -k --keepParent " + quoted (src.getChildFile ("Korvel.vst3")) + " " + quoted (vst3)))
            return false;

        const auto root = au.getParentDirectory();
        server = std::make_unique<LoopbackServer> (
            [root, rate = bytesPerSecond] (const juce::String& path)
            {
                auto reply = LoopbackServer::Reply::fromFolder (root, path);
                reply.bytesPerSecond = rate;
                return reply;
            });
        remote.version = "1.4.2";
        remote.au = server->baseUrl() + "/Korvel.component.zip";
        remote.auSize = au.getSize();
        remote.auSha256 = sha256Of (au);
        remote.vst3Sha256 = sha256Of (vst3);
        remote.vst3 = server->baseUrl() + "/Korvel.vst3.zip";
        remote.vst3Size = vst3.getSize();
        return true;
    }

    ~Site()
    {
        server.reset();
        work.deleteRecursively();
    }
};

void removeInstalled (const HubItem& item)
{
    locations::auBundle (item).deleteRecursively();
    locations::vst3Bundle (item).deleteRecursively();
}

bool installedWhole (const HubItem& item)
{
    const auto exe = [] (const juce::File& bundle)
    {
        const auto name = bundles::identityOf (bundle.getFileName()).executable;
        return bundle.getChildFile ("Contents/MacOS").getChildFile (name).getSize() == 40 * 1024 * 1024;
    };
    return exe (locations::auBundle (item)) && exe (locations::vst3Bundle (item));
}

// From queueBuild to buildFinished for one plugin with a 40 MiB AU and a 40 MiB VST3 archive,
// against a plain curl, unzip and cp -R of the same archives from the same site in the same run.
// A third run takes the hub's own script with its 0.4 s progress poll shortened, to show what
// that poll costs.
void measureInstall (benchmark::State& state, juce::int64 bytesPerSecond)
{
    TempHome home;
    ::setenv ("ORVO_SITE_URL", "http://127.0.0.1:9", 1);
    Site site (bytesPerSecond);

    if (!site.make())
    {
        state.SkipWithError ("could not publish the 40 MiB archives");
        return;
    }

    HubComponent hub;
    settle (hub);
    hub.remotes["Korvel"] = site.remote;
    hub.scan();
    auto& korvel = hub.items[0];

    if (korvel.key != "Korvel")
    {
        state.SkipWithError ("the catalogue does not start with Korvel");
        return;
    }

    Clock::time_point finishedAt;
    hub.runner.onFinished = [&] (int index, bool ok)
    {
        hub.buildFinished (index, ok);
        finishedAt = Clock::now();
    };

    auto waitForHub = [&] (Clock::time_point start) -> double
    {
        if (!runUntil ([&] { return !korvel.busy; }, 120000) || korvel.failed || !installedWhole (korvel))
            return -1.0;

        return std::chrono::duration<double> (finishedAt - start).count();
    };

    const auto components = locations::componentsFolder();
    const auto vst3Folder = locations::vst3Folder();
    const auto plain = "set -e; T=$(mktemp -d /tmp/orvo-plain.XXXXXX); curl -fsSL '" + site.remote.au +
                       "' -o \"$T/au.zip\"; curl -fsSL '" + site.remote.vst3 +
                       "' -o \"$T/v3.zip\"; unzip -q \"$T/au.zip\" -d \"$T/x\"; unzip -q \"$T/v3.zip\" -d \"$T/y\"; "
                       "mkdir -p " +
                       quoted (components) + " " + quoted (vst3Folder) + "; cp -R \"$T/x/Korvel.component\" " +
                       quoted (components) + "/; cp -R \"$T/y/Korvel.vst3\" " + quoted (vst3Folder) +
                       "/; rm -rf \"$T\"";

    const auto quickScript = locations::hubFolder().getChildFile ("install-Korvel-quickpoll.sh");
    std::vector<double> hubTimes, plainTimes, quickTimes;

    for (auto _ : state)
    {
        removeInstalled (korvel);
        auto start = Clock::now();
        hub.queueBuild (korvel);
        const auto hubSeconds = waitForHub (start);

        removeInstalled (korvel);
        start = Clock::now();
        const bool plainOk = runs (plain) && installedWhole (korvel);
        const auto plainSeconds = secondsSince (start);

        removeInstalled (korvel);
        quickScript.replaceWithText (
            hub.installScript (korvel).replace ("sleep 0.4", "sleep 0.01"), false, false, "\n");
        quickScript.setExecutePermission (true);
        start = Clock::now();
        korvel.busy = true;
        hub.runner.add (0, quickScript.getFullPathName(), HubComponent::logFor (korvel).getFullPathName());
        const auto quickSeconds = waitForHub (start);

        if (hubSeconds < 0 || quickSeconds < 0 || !plainOk)
        {
            state.SkipWithError ("an install failed");
            return;
        }

        state.SetIterationTime (hubSeconds);
        hubTimes.push_back (hubSeconds);
        plainTimes.push_back (plainSeconds);
        quickTimes.push_back (quickSeconds);
    }

    const auto hubMs = median (hubTimes) * 1000.0;
    const auto plainMs = median (plainTimes) * 1000.0;
    state.counters["hub_ms"] = hubMs;
    state.counters["plain_ms"] = plainMs;
    state.counters["quickpoll_ms"] = median (quickTimes) * 1000.0;
    state.counters["ratio"] = plainMs > 0 ? hubMs / plainMs : 0.0;
}

void BM_InstallOverhead (benchmark::State& state)
{
    measureInstall (state, 0);
}

// The same over a site that serves at 20 MiB/s, where each download takes about two seconds and
// the 0.4 s poll is a small share of it.
void BM_InstallPaced (benchmark::State& state)
{
    measureInstall (state, 20 * 1024 * 1024);
}
} // namespace

BENCHMARK (BM_InstallOverhead)->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);
// About 13 s an iteration: one repetition of three, whatever the command line asks.
BENCHMARK (BM_InstallPaced)->Iterations (3)->Repetitions (1)->UseManualTime()->Unit (benchmark::kMillisecond);
