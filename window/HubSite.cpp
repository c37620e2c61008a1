#include "window/Hub.h"

#include "logic/HubUpdate.h"
#include "logic/InstallFlow.h"
#include "logic/Manifest.h"
#include "logic/ManifestFetch.h"
#include "logic/NotesFiles.h"
#include "logic/SiteUrl.h"

#include <algorithm>

// Talking to the download site: one fetch at a time on a thread of its own, merged here.

void HubComponent::fetchManifest()
{
    if (fetching)
        return;

    const auto baseUrl = siteBaseUrl();

    if (baseUrl.isEmpty())
        return;

    fetching = true;
    juce::Component::SafePointer<HubComponent> self (this);

    const bool started = juce::Thread::launch (
        [self, baseUrl]
        {
            auto body = downloadManifest (baseUrl);

            juce::MessageManager::callAsync (
                [self, body = std::move (body), baseUrl]
                {
                    if (auto* hub = self.getComponent())
                        hub->mergeManifest (body, baseUrl);
                });
        });

    // No thread, no answer: let the next attempt start.
    if (!started)
        fetching = false;
}

void HubComponent::mergeManifest (const juce::String& body, const juce::String& baseUrl)
{
    fetching = false;
    lastFetchMs = juce::Time::currentTimeMillis();

    auto manifest = parseManifest (body, baseUrl);
    manifestOk = manifest.ok;
    bool newHubNamed = false;

    if (manifest.ok)
    {
        manifestAccepted = true;
        remotes = std::move (manifest.remotes);

        // Only the catalogue's notes are ever shown; a file per unknown key would let a site
        // fill the Library folder, rewritten on every fetch.
        for (auto& [key, text] : manifest.notes)
            if (std::any_of (items.begin(), items.end(), [&key = key] (const HubItem& i) { return i.key == key; }))
                writeNotesFile (key, text);

        newHubNamed = manifest.hubVersion != hubRemoteVersion;
        hubRemoteVersion = manifest.hubVersion;
        hubRemoteUrl = manifest.hubUrl;
        hubRemoteSize = manifest.hubSize;
        hubRemoteSha256 = manifest.hubSha256;
        hubRemoteBadHash = manifest.hubBadHash;
    }

    scan();

    const auto answered = checkAwaitsAnswer;

    if (checkAwaitsAnswer)
        sayCheckResult();

    // Where the sidebar would have offered the newer hub, the status line says why it doesn't.
    if (translocated && hubNewerOnSite() && (newHubNamed || answered))
        setStatusMessage (hubupdate::translocatedMessage());
}

void HubComponent::checkForUpdates()
{
    fetchManifest();

    // The answer waits for the site's, which the merge gives, unless another message comes first;
    // a fetch that could not start leaves only what the hub knows now.
    if (fetching)
    {
        setStatusMessage (installflow::checking());
        checkAwaitsAnswer = true;
        return;
    }

    scan();
    sayCheckResult();
}

void HubComponent::sayCheckResult()
{
    setStatusMessage (installflow::checkResult (offeredCount (items), manifestOk));
}
