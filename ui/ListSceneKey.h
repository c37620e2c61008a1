#pragma once

#include "ui/ListPainter.h"

#include <vector>

namespace hubui
{
// Everything of a list scene that its frame's pixels depend on, copied out as plain values: two
// scenes with equal keys paint the same frame. The notes test is answered once, here, so the
// frame painted from the key's answers is the frame the key describes.
struct ListSceneKey
{
    struct Item
    {
        juce::String key, title, subtitle, kind;
        juce::Image thumbnail; // compared by its pixel data, shared between copies
        juce::String installedVersion, remoteVersion;
        bool installed = false, onSite = false, busy = false, failed = false;
        int progress = 0;
        bool hasNotes = false; // asked only where a row offers an install
        bool trashed = false;  // left out of the counts
        juce::String heldVersion;
        PluginFormats installedFormats, siteFormats, failedFormats;
        juce::String auVersion, vst3Version;

        bool operator== (const Item& other) const;
    };

    int width = 0;
    int height = 0;
    std::vector<Item> items;
    std::vector<int> rows; // positions in items of the visible rows
    int selectedTab = 0;
    int hoverRow = -1;
    int hoverButton = -1;
    int hoverSide = -1;
    int keyRow = -1;
    int focusButton = -1;
    int focusSide = -1;
    float scroll = 0.0f;
    bool manifestOk = false;
    HubUpdateState hub;
    juce::String runningVersion;
    juce::String statusMessage;

    bool operator== (const ListSceneKey& other) const;
    bool operator!= (const ListSceneKey& other) const { return !(*this == other); }
};

ListSceneKey keyOf (const ListScene& scene);

// The key's own answers to the notes test, for painting the scene it was taken from.
std::function<bool (const HubItem&)> notesAnswers (const ListSceneKey& key, const std::vector<HubItem>& items);
} // namespace hubui
