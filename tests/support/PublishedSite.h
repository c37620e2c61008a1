#pragma once

#include "logic/Locations.h"
#include "support/Bundles.h"
#include "support/HubTestUtils.h"
#include "support/LoopbackServer.h"
#include "support/OwnTmp.h"
#include "support/SiteSetting.h"
#include "support/TempHome.h"
#include "support/TestSigner.h"
#include "window/Hub.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <stdexcept>

// Runs a command to its end: "" when it exited 0, else its output and exit status.
inline juce::String runCommand (const juce::StringArray& args)
{
    juce::ChildProcess child;
    if (!child.start (args))
        return "(could not start " + args[0] + ")";
    auto out = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);
    return child.getExitCode() == 0 ? juce::String() : out + " (exit " + juce::String (child.getExitCode()) + ")";
}

// A temporary home, a releases folder that orvo-publish turns into a site served on 127.0.0.1,
// signed by a maker of the test's own, and a hub pointed at it: installs through the whole chain,
// with the real curl and the ditto layer. A test can answer requests itself, before the site
// folder does.
class PublishedSiteTest : public ::testing::Test
{
protected:
    using Reply = LoopbackServer::Reply;
    using Answer = std::function<std::optional<Reply> (const juce::String& path)>;

    OwnTmp ownTmp;
    TempHome home;
    juce::File work{ juce::File::createTempFile ("orvo-site") };
    juce::File releases{ work.getChildFile ("releases") };
    juce::File site{ work.getChildFile ("site") };
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<SiteSetting> setting;
    std::unique_ptr<HubComponent> hub;
    std::unique_ptr<TestSigner> signer;
    std::unique_ptr<PathFirst> trust;
    juce::StringArray messages;

    void TearDown() override
    {
        hub.reset();
        server.reset();
        trust.reset();
        work.deleteRecursively();
    }

    // Publishes the releases signed by the test's own maker, whom the scripts then trust.
    void publish (const juce::StringArray& extra = {})
    {
        ASSERT_NO_FATAL_FAILURE (trustTestSigner());
        site.deleteRecursively();
        // The list is signed with the build's development key, which the hub under test trusts.
        juce::StringArray args{ ORVO_PUBLISH_TOOL,
                                "build",
                                releases.getFullPathName(),
                                site.getFullPathName(),
                                "--sign-key",
                                signer->privateKey.getFullPathName(),
                                "--manifest-key",
                                ORVO_TEST_MANIFEST_KEY };
        args.addArray (extra);
        ASSERT_EQ (runCommand (args), "");
    }

    // The digest of a release's bundle as the site publishes it: the same files, and the
    // signature the test's maker puts on them (Ed25519 and the resource list are deterministic).
    juce::String publishedDigest (const juce::File& releaseBundle)
    {
        if (signer == nullptr)
            return "(nothing published yet)";

        const auto copy = work.getChildFile ("published-copies")
                              .getNonexistentChildFile (
                                  releaseBundle.getFileNameWithoutExtension(), releaseBundle.getFileExtension(), false);

        if (bundles::copy (releaseBundle, copy).isNotEmpty() ||
            runCommand ({ "codesign", "--sign", signer->privateKey.getFullPathName(), copy.getFullPathName() })
                .isNotEmpty())
            return "(could not sign a copy of " + releaseBundle.getFullPathName() + ")";

        return bundles::digest (copy);
    }

    // The test's throw-away maker, and a codesign first on PATH that checks against its key
    // instead of the build's.
    void trustTestSigner()
    {
        if (signer != nullptr)
            return;

        ASSERT_TRUE (work.createDirectory());
        signer = std::make_unique<TestSigner> (work.getChildFile ("maker"));
        ASSERT_TRUE (signer->made);
        const auto codesign = juce::File (ORVO_TEST_TOOLS_DIR).getChildFile ("codesign");

        if (codesign.existsAsFile())
        {
            ASSERT_TRUE (signer->addTool (codesign));
        }

        trust = std::make_unique<PathFirst> (signer->bin);
    }

    void serve()
    {
        server = std::make_unique<LoopbackServer> (
            [this] (const juce::String& path)
            {
                std::optional<Reply> reply;
                {
                    std::lock_guard<std::mutex> lock (answerLock);
                    if (answer)
                        reply = answer (path);
                }
                return reply.has_value() ? *reply : Reply::fromFolder (site, path);
            });
        setting = std::make_unique<SiteSetting> (server->baseUrl());
    }

    void setAnswer (Answer a)
    {
        std::lock_guard<std::mutex> lock (answerLock);
        answer = std::move (a);
    }

    void startHub()
    {
        hub = std::make_unique<HubComponent>();
        ASSERT_TRUE (runUntil ([&] { return !hub->fetching; }));
        ASSERT_TRUE (hub->manifestOk);
    }

    HubItem& item (const char* key)
    {
        for (auto& i : hub->items)
            if (i.key == key)
                return i;
        throw std::runtime_error ("no such item");
    }

    // Runs the message loop until no item is busy, noting every new status message.
    void waitForJobs (int timeoutMs = 60000)
    {
        auto noteMessage = [&]
        {
            if (messages.isEmpty() || messages[messages.size() - 1] != hub->statusMessage)
                messages.add (hub->statusMessage);
        };

        noteMessage();
        const bool settled = runUntil (
            [&]
            {
                noteMessage();
                return std::none_of (hub->items.begin(), hub->items.end(), [] (auto& i) { return i.busy; });
            },
            timeoutMs);
        noteMessage();
        ASSERT_TRUE (settled);
    }

    juce::String logOf (const char* key) { return HubComponent::logFor (item (key)).loadFileAsString(); }

    // Hidden entries of a folder: copies under way or left behind by a switch.
    static int hiddenEntries (const juce::File& folder)
    {
        return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*");
    }

private:
    std::mutex answerLock;
    Answer answer;
};
