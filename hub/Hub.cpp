#include "hub/Hub.h"

#include "hub/Catalogue.h"
#include "hub/LocalScan.h"
#include "hub/Locations.h"
#include "ui/Style.h"

HubComponent::HubComponent()
{
    items = makeCatalogue();
    setUpSearchBox();
    setSize (1280, 900);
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

void HubComponent::timerCallback()
{
    scan();
}
