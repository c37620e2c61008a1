#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <set>

// The user's choices and what the hub must remember about the products between runs, kept in one
// small JSON file (locations::settingsFile). A plain value: read it, change it, write it whole.
//
//   {
//     "installAudioUnits": true, "installVst3": true,
//     "trashed": [ "Korvel" ],
//     "held": { "Ledra": "1.4.0" },
//     "failedFormats": { "Halvern": [ "vst3" ] }
//   }
struct UserSettings
{
    // Products the user moved to the Trash, by key: left out of what is offered as an update until
    // one of their bundles is there again.
    std::set<juce::String> trashed;

    // Products held at a version, key -> version as the site writes it.
    std::map<juce::String, juce::String> held;

    // The formats ("au", "vst3") whose last install failed, by key; a format leaves the set once it
    // goes in, a key once its set is empty.
    std::map<juce::String, std::set<juce::String>> failedFormats;

    // The formats a fresh install takes; at least one of them is always on.
    bool installAudioUnits = true;
    bool installVst3 = true;

    bool operator== (const UserSettings& other) const;
    bool operator!= (const UserSettings& other) const { return !(*this == other); }
};

namespace usersettings
{
// The settings in the file; the defaults for a file that is missing or unreadable or holds no JSON
// object. A value of the wrong type counts as absent; both formats off reads as both on.
UserSettings read (const juce::File& file);

// Writes the whole file through a temporary file beside it and a rename, so a reader never sees
// half a file. False when the file could not be written; the old one is then left as it was.
bool write (const UserSettings& settings, const juce::File& file);

// The file's text for the settings, and the settings of a text ("" or anything but a JSON object
// gives the defaults).
juce::String toJson (const UserSettings& settings);
UserSettings fromJson (const juce::String& text);
} // namespace usersettings
