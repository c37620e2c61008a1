#include "window/Hub.h"

#include "logic/HubUpdate.h"
#include "logic/InstallFlow.h"
#include "logic/Locations.h"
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
            auto fetched = downloadManifest (baseUrl);

            juce::MessageManager::callAsync (
                [self, fetched = std::move (fetched), baseUrl]
                {
                    if (auto* hub = self.getComponent())
                        hub->mergeFetchedList (fetched, baseUrl);
                });
        });

    // No thread, no answer: let the next attempt start.
    if (!started)
        fetching = false;
}

void HubComponent::mergeFetchedList (const FetchedList& fetched, const juce::String& baseUrl)
{
    auto kind = fetched.kind;
    auto manifest = parseManifest (kind == listtrust::Fetched::signedList ? fetched.body : juce::String(), baseUrl);

    // Signed but no list at all reads as a site that gave none, as an unsigned hub read it.
    if (kind == listtrust::Fetched::signedList && !manifest.ok)
        kind = listtrust::Fetched::unreachable;

    const auto outcome = listTrust.judge (kind,
                                          manifest.published,
                                          manifest.expires,
                                          fetched.sha256,
                                          locations::listRecordFile(),
                                          juce::Time::currentTimeMillis() / 1000);
    nextFetchMinutes = outcome.retrySoon ? retryMinutes : refetchMinutes;

    if (kind == listtrust::Fetched::unreachable)
    {
        mergeManifest ({}, baseUrl);
        return;
    }

    if (!outcome.use)
    {
        // Nothing of it is used: versions, URLs and notes stay what the last good list gave.
        fetching = false;
        lastFetchMs = juce::Time::currentTimeMillis();
        scan();

        if (checkAwaitsAnswer)
            sayCheckResult();
    }
    else
    {
        // Notes that a list nobody signed left behind go with the first one signed.
        if (outcome.firstEver)
            for (auto& item : items)
                if (std::none_of (manifest.notes.begin(),
                                  manifest.notes.end(),
                                  [&item] (const auto& note) { return note.first == item.key; }))
                    notesFile (item).deleteFile();

        mergeParsed (std::move (manifest));
    }

    if (outcome.message.isNotEmpty())
        setStatusMessage (outcome.message);
}

void HubComponent::mergeManifest (const juce::String& body, const juce::String& baseUrl)
{
    mergeParsed (parseManifest (body, baseUrl));
}

void HubComponent::mergeParsed (Manifest manifest)
{
    fetching = false;
    lastFetchMs = juce::Time::currentTimeMillis();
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
