#include "hub/Hub.h"

#include "hub/Catalogue.h"
#include "hub/LocalScan.h"
#include "hub/Locations.h"
#include "hub/Manifest.h"
#include "hub/ManifestFetch.h"
#include "hub/NotesFiles.h"
#include "hub/SiteUrl.h"
#include "ui/Style.h"

HubComponent::HubComponent()
{
    items = makeCatalogue();
    setUpSearchBox();
    setSize (1280, 900);
    fetchManifest();
    scan();
    startTimer (tickMs);
}

HubComponent::~HubComponent() = default;

void HubComponent::setUpSearchBox()
{
    search.setTextToShowWhenEmpty ("Search", palette::text3);
    search.setFont (ui (12.5f, false));
    search.setColour (juce::TextEditor::backgroundColourId, palette::inset);
    search.setColour (juce::TextEditor::outlineColourId, palette::insetEdge);
    search.setColour (juce::TextEditor::focusedOutlineColourId, palette::thumb);
    search.setColour (juce::TextEditor::textColourId, palette::text);
    search.setColour (juce::CaretComponent::caretColourId, palette::red);
    search.setIndents (10, 7);
    search.onTextChange = [this] { repaint(); };
    search.setVisible (true);
    addChildComponent (search);
}

void HubComponent::paint (juce::Graphics& g)
{
    g.fillAll (palette::bg);
}

void HubComponent::resized()
{
    search.setBounds (getWidth() - 538, 12, 220, 28);
}

void HubComponent::scan()
{
    scanItems (items, remotes);
    repaint();
}

void HubComponent::setStatusMessage (const juce::String& message)
{
    statusMessage = message;
    repaint();
}

juce::File HubComponent::appFile (const HubItem& item)
{
    return locations::appBundle (item);
}

juce::File HubComponent::notesFile (const HubItem& item)
{
    return locations::notesFile (item.key);
}

juce::File HubComponent::logFor (const HubItem& item)
{
    return locations::logFile (item.key);
}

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

    if (manifest.ok)
    {
        remotes = std::move (manifest.remotes);

        for (auto& [key, text] : manifest.notes)
            writeNotesFile (key, text);

        hubRemoteVersion = manifest.hubVersion;
        hubRemoteUrl = manifest.hubUrl;
        hubRemoteSize = manifest.hubSize;
    }

    scan();
}

void HubComponent::timerCallback()
{
    scan();

    if (!fetching)
    {
        const auto minutes = static_cast<double> (juce::Time::currentTimeMillis() - lastFetchMs) * 0.001 / 60.0;

        if (minutes >= refetchMinutes)
            fetchManifest();
    }
}
