#include "logic/HubUpdate.h"
#include "logic/InstallFlow.h"
#include "logic/Manifest.h"
#include "support/Processes.h"
#include "support/PublishedSite.h"
#include "support/SelfUpdate.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <thread>

// SIGKILL at seeded random moments of an install and of the hub's self-update: what is installed
// is always the whole old bundle or the whole new one, the hub's verdict matches it, and the next
// run puts the new one in place.
namespace
{
enum class Phase
{
    download,
    unpack,
    copy,
    switching
};

const char* phaseName (Phase phase)
{
    switch (phase)
    {
        case Phase::download:
            return "download";
        case Phase::unpack:
            return "unpack";
        case Phase::copy:
            return "copy";
        case Phase::switching:
            return "switch";
    }
    return "?";
}

// What one program a script runs stands for; nothing for the rest (and for a program caught
// between fork and exec, whose arguments are still the shell's or empty).
std::optional<Phase> phaseOf (int pid)
{
    const auto args = procs::arguments (pid);

    if (args.isEmpty())
        return std::nullopt;

    const auto program = args[0].fromLastOccurrenceOf ("/", false, false);

    if (program == "curl")
        return Phase::download;

    if (program == "mv" || program == "orvo-exchange" || (args[1] == "-c" && args[3] == "switch"))
        return Phase::switching;

    // The Linux tools run under their interpreter: python3 .../ditto ARGS.
    for (auto& arg : args)
    {
        if (arg.endsWith ("/ditto"))
            return args.contains ("-x") ? Phase::unpack : Phase::copy;

        if (arg.endsWith ("/codesign"))
            return Phase::unpack;
    }

    return std::nullopt;
}

// The phase of whatever the script runs right now, if anything.
std::optional<Phase> runningPhase (int scriptPid)
{
    for (auto child : procs::children (scriptPid))
        if (const auto phase = phaseOf (child))
            return phase;

    return std::nullopt;
}

// One kill: in which phase, of which archive (1: the first, 2: the VST3), how long after the phase
// begins (for the switch: after that archive's copy ends), and whether everything the script
// started dies with it, as at a power cut, or only the script.
struct Moment
{
    Phase phase = Phase::download;
    int occurrence = 1;
    int delayUs = 0;
    bool wholeTree = false;
};

Moment momentFor (Phase phase, int index, int attempt, int archives)
{
    std::mt19937 random (static_cast<unsigned> (7919 + 1000 * static_cast<int> (phase) + 10 * index + attempt));
    // Spans that stay inside each phase: a download takes at least the script's 0.4 s poll.
    const int spansUs[] = { 700000, 40000, 40000, 3000 };

    Moment m;
    m.phase = phase;
    m.occurrence = phase == Phase::download ? 1 : 1 + static_cast<int> (random() % static_cast<unsigned> (archives));
    m.delayUs = static_cast<int> (random() % static_cast<unsigned> (spansUs[static_cast<int> (phase)]));
    // Every other kill takes everything the script started with it, as a power cut would, in the
    // switch too: the swap leaves no moment without a bundle in place.
    m.wholeTree = index % 2 == 1;
    return m;
}

void killTree (int pid)
{
    // Stopped processes start nothing more; stop what they started before, down the tree.
    std::vector<int> stopped{ pid };
    ::kill (pid, SIGSTOP);

    for (bool more = true; more;)
    {
        more = false;

        for (auto d : procs::descendants (pid))
        {
            if (std::find (stopped.begin(), stopped.end(), d) == stopped.end())
            {
                ::kill (d, SIGSTOP);
                stopped.push_back (d);
                more = true;
            }
        }
    }

    for (auto p : stopped)
        ::kill (p, SIGKILL);
}

struct Kill
{
    bool done = false;
    int scriptPid = 0;
    std::vector<int> started; // what the script had running when it died
    juce::String running;
};

// Waits for the script to start and kills it at the moment; no kill when it ends first.
Kill killAt (const juce::StringArray& script, const Moment& m)
{
    Kill k;
    const auto giveUp = juce::Time::getMillisecondCounter() + 30000;

    while ((k.scriptPid = procs::find (script)) == 0 && juce::Time::getMillisecondCounter() < giveUp)
        juce::Thread::sleep (1);

    if (k.scriptPid == 0)
        return k;

    const auto pid = k.scriptPid;
    std::vector<int> counted; // the programs of the watched kind seen so far
    int copying = 0;          // for the switch: the copy under way
    bool begun = false;

    while (!begun && !procs::ended (pid))
    {
        if (m.phase == Phase::switching)
        {
            // The switch begins when the copy of the chosen archive has ended.
            if (copying != 0 && procs::ended (copying))
            {
                counted.push_back (copying);
                copying = 0;
                begun = static_cast<int> (counted.size()) == m.occurrence;
            }

            for (auto child : procs::children (pid))
                if (copying == 0 && phaseOf (child) == Phase::copy &&
                    std::find (counted.begin(), counted.end(), child) == counted.end())
                    copying = child;
        }
        else
        {
            for (auto child : procs::children (pid))
            {
                if (phaseOf (child) == m.phase && std::find (counted.begin(), counted.end(), child) == counted.end())
                {
                    counted.push_back (child);
                    begun = begun || static_cast<int> (counted.size()) == m.occurrence;
                }
            }
        }

        if (!begun)
            std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    if (!begun)
        return k;

    std::this_thread::sleep_for (std::chrono::microseconds (m.delayUs));

    if (procs::ended (pid))
        return k;

    // Stopped first: a script that still ran could start a program between the look at what it
    // runs and the kill, one nothing would wait for before the bundle is looked at.
    ::kill (pid, SIGSTOP);

    while (procs::state (pid) != 'T' && !procs::ended (pid))
        std::this_thread::sleep_for (std::chrono::microseconds (50));

    k.started = procs::descendants (pid);
    const auto now = runningPhase (pid);
    k.running = now.has_value() ? phaseName (*now) : "the shell";

    if (m.wholeTree)
        killTree (pid);
    else
        ::kill (pid, SIGKILL);

    k.done = true;
    return k;
}

struct Tally
{
    int kills = 0;
    int old = 0;
    int fresh = 0;
    int mixed = 0; // the AU new, the VST3 still old: each bundle whole, the pair not
    std::map<juce::String, int> running;

    juce::String text (const char* what, Phase phase) const
    {
        juce::String t;
        t << what << " kills in " << phaseName (phase) << ": " << kills << ", ended old " << old << ", new " << fresh;

        if (mixed > 0)
            t << " (of the old, AU new and VST3 old: " << mixed << ")";

        t << "; running at the kill:";

        for (auto& [name, count] : running)
            t << " " << name << " " << count;

        return t;
    }
};

std::string phaseTestName (const ::testing::TestParamInfo<Phase>& param)
{
    return phaseName (param.param);
}
} // namespace

// --- The install script, run by the hub ----------------------------------------------------------

class InstallKill : public PublishedSiteTest, public ::testing::WithParamInterface<Phase>
{
protected:
    procs::Subreaper subreaper;
    juce::File oldAu{ work.getChildFile ("old/Korvel.component") };
    juce::File oldVst3{ work.getChildFile ("old/Korvel.vst3") };

    void SetUp() override
    {
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.component"), "1.4.2", 120);
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3"), "1.4.2", 60);
        publish();
        serve();
        bundles::make (oldAu, "1.4.0", 100);
        bundles::make (oldVst3, "1.4.0", 50);
    }

    void TearDown() override
    {
        PublishedSiteTest::TearDown();
        procs::reapStrays();
    }

    void putOldInPlace()
    {
        for (auto folder : { locations::componentsFolder(), locations::vst3Folder() })
            folder.deleteRecursively();

        ASSERT_EQ (bundles::copy (oldAu, locations::componentsFolder().getChildFile ("Korvel.component")), "");
        ASSERT_EQ (bundles::copy (oldVst3, locations::vst3Folder().getChildFile ("Korvel.vst3")), "");
    }
};

TEST_P (InstallKill, LeavesTheOldOrTheNewBundleAndTheNextInstallWorks)
{
    constexpr int killsPerPhase[] = { 13, 12, 13, 12 }; // 50 in all
    const auto phase = GetParam();
    const auto newAu = publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.component"));
    const auto newVst3 = publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3"));
    const auto oldAuDigest = bundles::digest (oldAu);
    const auto oldVst3Digest = bundles::digest (oldVst3);
    const auto script = locations::hubFolder().getChildFile ("install-Korvel.sh").getFullPathName();

    putOldInPlace();
    startHub();
    auto& korvel = item ("Korvel");
    const auto au = locations::auBundle (korvel);
    const auto vst3 = locations::vst3Bundle (korvel);
    Tally tally;

    for (int i = 0; i < killsPerPhase[static_cast<int> (phase)]; ++i)
    {
        Kill kill;
        Moment m;

        // A moment the script outran on a slow machine is drawn again.
        for (int attempt = 0; attempt < 3 && !kill.done; ++attempt)
        {
            putOldInPlace();
            m = momentFor (phase, i, attempt, 2);
            std::optional<Kill> result;
            std::thread killer ([&] { result = killAt ({ "/bin/bash", script }, m); });
            hub->updateItem (korvel);
            waitForJobs();
            killer.join();
            kill = *result;
            ASSERT_TRUE (procs::waitForEnd (kill.started));
        }

        SCOPED_TRACE ("kill " + juce::String (i) + " after " + juce::String (m.delayUs) + " us of the " +
                      phaseName (m.phase) + " of archive " + juce::String (m.occurrence) +
                      (m.wholeTree ? ", with everything it started" : ", the script alone") + ", during " +
                      kill.running);
        ASSERT_TRUE (kill.done);
        procs::reapStrays();
        hub->scan();

        const auto auAfter = bundles::digest (au);
        const auto vst3After = bundles::digest (vst3);
        EXPECT_TRUE (auAfter == oldAuDigest || auAfter == newAu) << auAfter;
        EXPECT_TRUE (vst3After == oldVst3Digest || vst3After == newVst3) << vst3After;

        // The hub's verdict follows both bundles: one left old is still an update.
        const bool isNew = auAfter == newAu && vst3After == newVst3;
        EXPECT_EQ (korvel.failed, !isNew);
        EXPECT_EQ (korvel.updateAvailable(), !isNew);
        EXPECT_EQ (hub->statusMessage, isNew ? installflow::allDone() : installflow::finished (korvel, false));

        ++tally.kills;
        ++(isNew ? tally.fresh : tally.old);
        tally.mixed += auAfter == newAu && vst3After == oldVst3Digest ? 1 : 0;
        ++tally.running[kill.running];

        // The next install cleans up after the killed one and succeeds.
        hub->updateItem (korvel);
        waitForJobs();
        EXPECT_FALSE (korvel.failed) << logOf ("Korvel");
        EXPECT_EQ (bundles::digest (au), newAu);
        EXPECT_EQ (bundles::digest (vst3), newVst3);
        EXPECT_EQ (hiddenEntries (locations::componentsFolder()), 0);
        EXPECT_EQ (hiddenEntries (locations::vst3Folder()), 0);
    }

    RecordProperty ("kills", tally.text ("install", phase).toStdString());
    std::printf ("%s\n", tally.text ("install", phase).toRawUTF8());
}

INSTANTIATE_TEST_SUITE_P (Phases,
                          InstallKill,
                          ::testing::Values (Phase::download, Phase::unpack, Phase::copy, Phase::switching),
                          phaseTestName);

// --- The self-update script, run directly against a bundle folder -------------------------------

class SelfUpdateKill : public SelfUpdateTest, public ::testing::WithParamInterface<Phase>
{
};

TEST_P (SelfUpdateKill, LeavesTheOldOrTheNewHubAndTheNextRunWorks)
{
    constexpr int killsPerPhase = 5; // 20 in all
    const auto phase = GetParam();
    const auto oldDigest = bundles::digest (pristine);
    const auto args = run.scriptArguments();
    Tally tally;

    // On loopback the hub's archive arrives within milliseconds, sooner than a slow watcher (a
    // sanitized build) sees curl start; over a slow link the download is a phase of its own.
    if (phase == Phase::download)
        slowArchives (1000);

    // The signed archive unpacks to the release plus its signature.
    launch();
    ASSERT_TRUE (run.runToEnd());
    ASSERT_EQ (run.statusText(), "done") << run.logText();
    const auto newDigest = bundles::digest (run.app);
    ASSERT_NE (newDigest, oldDigest);
    ASSERT_TRUE (newDigest.contains ("Contents/_CodeSignature/CodeResources"));

    for (int i = 0; i < killsPerPhase; ++i)
    {
        Kill kill;
        Moment m;

        for (int attempt = 0; attempt < 3 && !kill.done; ++attempt)
        {
            run.app.deleteRecursively();
            ASSERT_EQ (bundles::copy (pristine, run.app), "");
            m = momentFor (phase, i, attempt, 1);
            std::optional<Kill> result;
            std::atomic<bool> over{ false };
            std::thread killer (
                [&]
                {
                    result = killAt (args, m);
                    over = true;
                });
            launch();

            // The script waits for the stand-in to be gone, so it is reaped as soon as it ends.
            while (!over)
            {
                run.reapStandIn();
                juce::Thread::sleep (2);
            }

            killer.join();
            kill = *result;
            auto started = kill.started;
            started.push_back (kill.scriptPid);
            ASSERT_TRUE (procs::waitForEnd (started));
            run.stopStandIn();
        }

        SCOPED_TRACE ("kill " + juce::String (i) + " after " + juce::String (m.delayUs) + " us of the " +
                      phaseName (m.phase) + (m.wholeTree ? ", with everything it started" : ", the script alone") +
                      ", during " + kill.running);
        ASSERT_TRUE (kill.done);
        procs::reapStrays();

        const auto after = bundles::digest (run.app);
        EXPECT_TRUE (after == oldDigest || after == newDigest) << after;
        ++tally.kills;
        ++(after == newDigest ? tally.fresh : tally.old);
        ++tally.running[kill.running];

        // The next run puts back what the killed one left aside and replaces the hub.
        launch();
        ASSERT_TRUE (run.runToEnd());
        EXPECT_EQ (run.statusText(), "done") << run.logText();
        EXPECT_EQ (bundles::digest (run.app), newDigest);
        EXPECT_EQ (run.leftBeside(), 0);
    }

    RecordProperty ("kills", tally.text ("self-update", phase).toStdString());
    std::printf ("%s\n", tally.text ("self-update", phase).toRawUTF8());
}

INSTANTIATE_TEST_SUITE_P (Phases,
                          SelfUpdateKill,
                          ::testing::Values (Phase::download, Phase::unpack, Phase::copy, Phase::switching),
                          phaseTestName);
