#pragma once

#include "logic/HubUpdate.h"
#include "logic/Locations.h"
#include "logic/Manifest.h"
#include "platform/Platform.h"
#include "support/Bundles.h"
#include "support/LoopbackServer.h"
#include "support/OwnTmp.h"
#include "support/Processes.h"
#include "support/PublishedSite.h"
#include "support/TempHome.h"
#include "support/TestSigner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <optional>

// The self-update script started as the hub starts it (written to the log folder, launched
// detached through /bin/sh), for an installed bundle in a test's folder and a sleeping
// process standing in for the running hub, which the script's quit request stops.
class SelfUpdateRun
{
public:
    explicit SelfUpdateRun (const juce::File& installed) : app (installed)
    {
        const auto logs = locations::logFolder();
        logs.createDirectory();
        script = logs.getChildFile ("hub-update.sh");
        status = logs.getChildFile ("hub-update.status");
        log = logs.getChildFile ("hub-update.log");
        lock = hubupdate::lockFolder();
        lock.getParentDirectory().createDirectory();
    }

    ~SelfUpdateRun() { stopStandIn(); }

    void write (const juce::String& sha256)
    {
        script.replaceWithText (
            hubupdate::script (ORVO_BUNDLE_ID, sha256, platform::signerRequirement (ORVO_BUNDLE_ID)),
            false,
            false,
            "\n");
        script.setExecutePermission (true);
    }

    // version: what the site named; running: the version of the hub the script replaces.
    void launch (const juce::String& url, juce::int64 size, const juce::String& version, const juce::String& running)
    {
        stopStandIn();
        standIn = procs::spawn ({ "sleep", "120" });
        ASSERT_GT (standIn, 0);
        const auto pidFile = locations::homeFolder()
                                 .getChildFile ("Library/Caches/orvo-running")
                                 .getChildFile (juce::String (ORVO_BUNDLE_ID) + ".pid");
        pidFile.getParentDirectory().createDirectory();
        pidFile.replaceWithText (juce::String (standIn));
        status.replaceWithText ("running", false, false, "\n");

        const auto command =
            hubupdate::launchCommand (script, status, url, size, standIn, app, version, running, log, lock);
        ASSERT_TRUE (hubupdate::launch (command));
    }

    juce::StringArray scriptArguments() const { return { "/bin/bash", script.getFullPathName() }; }

    // Waits for a launched script to end by itself, reaping the stand-in once the script stops it.
    bool runToEnd()
    {
        const auto end = juce::Time::getMillisecondCounter() + 30000;

        while (juce::Time::getMillisecondCounter() < end)
        {
            reapStandIn();

            // The status first: the script rewrites it as it starts, and a run that is not yet in
            // the process list reads as ended; empty is the script halfway through a rewrite.
            const auto now = statusText();

            if (now.isNotEmpty() && now != "running" && procs::find (scriptArguments()) == 0)
            {
                procs::reapStrays();
                return true;
            }

            juce::Thread::sleep (2);
        }

        return false;
    }

    void reapStandIn()
    {
        if (standIn > 0 && ::waitpid (standIn, nullptr, WNOHANG) == standIn)
            standIn = 0;
    }

    void stopStandIn()
    {
        if (standIn > 0)
        {
            ::kill (standIn, SIGKILL);
            ::waitpid (standIn, nullptr, 0);
            standIn = 0;
        }
    }

    bool standInRunning() const { return standIn > 0 && !procs::ended (standIn); }
    juce::String statusText() const { return status.loadFileAsString().trim(); }
    juce::String logText() const { return log.loadFileAsString(); }

    // What a switch left beside the bundle.
    int leftBeside() const
    {
        return app.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*orvo-*");
    }

    juce::File app, script, status, log, lock;

private:
    int standIn = 0;
};

// A signed 1.8.0 hub published on a loopback site and an installed 1.7.0 bundle. The tools come
// from a bundle of their own that carries the test's public key (TestSigner), as a release build
// carries the maker's. A test can answer requests itself, before the site folder does.
class SelfUpdateTest : public ::testing::Test
{
protected:
    using Reply = LoopbackServer::Reply;

    OwnTmp ownTmp;
    TempHome home;
    procs::Subreaper subreaper;
    juce::File work{ juce::File::createTempFile ("orvo-self-update") };
    std::unique_ptr<TestSigner> signer;
    juce::File tools;
    juce::File releases{ work.getChildFile ("releases") };
    juce::File site{ work.getChildFile ("site") };
    juce::File pristine{ work.getChildFile ("old/Orvo Hub.app") };
    juce::File newBundle{ releases.getChildFile ("hub/1.8.0/Orvo Hub.app") };
    SelfUpdateRun run{ work.getChildFile ("Apps/Orvo Hub.app") };
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<PathFirst> path;
    Manifest manifest; // as the hub reads the site's

    void SetUp() override
    {
        work.createDirectory();
        signer = std::make_unique<TestSigner> (work);
        ASSERT_TRUE (signer->made);
        tools = signer->bin;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File (ORVO_TEST_TOOLS_DIR), false))
            ASSERT_TRUE (signer->addTool (entry.getFile()));

        path = std::make_unique<PathFirst> (tools);
        bundles::make (newBundle, "1.8.0", 80);
        publish (releases, site);
        server = std::make_unique<LoopbackServer> (
            [this] (const juce::String& p)
            {
                std::optional<Reply> reply;
                {
                    std::lock_guard<std::mutex> lock (answerLock);
                    if (answer)
                        reply = answer (p);
                }
                return reply.has_value() ? *reply : Reply::fromFolder (site, p);
            });
        manifest = parseManifest (site.getChildFile ("manifest.json").loadFileAsString(), server->baseUrl());
        ASSERT_EQ (manifest.hubSha256.length(), 64);

        bundles::make (pristine, "1.7.0", 80);
        ASSERT_EQ (bundles::copy (pristine, run.app), "");
        run.write (manifest.hubSha256);
    }

    void TearDown() override
    {
        run.stopStandIn();
        server.reset();
        path.reset();
        work.deleteRecursively();
        procs::reapStrays();
    }

    void publish (const juce::File& from, const juce::File& to)
    {
        ASSERT_EQ (runCommand ({ ORVO_PUBLISH_TOOL,
                                 "build",
                                 from.getFullPathName(),
                                 to.getFullPathName(),
                                 "--sign-key",
                                 signer->privateKey.getFullPathName(),
                                 "--manifest-key",
                                 ORVO_TEST_MANIFEST_KEY }),
                   "");
    }

    void launch() { run.launch (manifest.hubUrl, manifest.hubSize, manifest.hubVersion, "1.7.0"); }

    void setAnswer (std::function<std::optional<Reply> (const juce::String&)> a)
    {
        std::lock_guard<std::mutex> lock (answerLock);
        answer = std::move (a);
    }

    // A slow link: each archive arrives spread over spreadMs, everything else as published.
    void slowArchives (int spreadMs)
    {
        setAnswer (
            [this, spreadMs] (const juce::String& p) -> std::optional<Reply>
            {
                if (!p.endsWith (".zip"))
                    return std::nullopt;

                auto reply = Reply::fromFolder (site, p);
                reply.spreadMs = spreadMs;
                return reply;
            });
    }

private:
    std::mutex answerLock;
    std::function<std::optional<Reply> (const juce::String&)> answer;
};
