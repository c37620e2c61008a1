#pragma once

#include "logic/HubItem.h"

// Where the hub looks for and keeps every file. All of it derives from the home folder and its
// Library folder; nothing here touches the disk.
namespace locations
{
juce::File homeFolder();
juce::File hubFolder();        // Library/Application Support/Velquor/Hub: scripts, notes
juce::File logFolder();        // Library/Logs/Orvo Hub
juce::File componentsFolder(); // Library/Audio/Plug-Ins/Components
juce::File vst3Folder();       // Library/Audio/Plug-Ins/VST3
juce::File applicationsFolder();

juce::File auBundle (const HubItem& item);
juce::File vst3Bundle (const HubItem& item);
juce::File appBundle (const HubItem& item);
juce::File notesFile (const juce::String& key);
juce::File logFile (const juce::String& key);
juce::File settingsFile(); // settings.json in the hub folder: the user's choices (UserSettings)

// The newest list from the site that the hub accepted: when it was published, and its hash.
juce::File listRecordFile();
} // namespace locations
