/*
 * Builds the paths of the hub's own files and of the installed bundles by joining fixed names to
 * the two base folders the platform layer gives. The item and key functions go through the folder
 * functions, so moving a folder there moves everything in it.
 */
#include "logic/Locations.h"

#include "platform/Platform.h"

namespace locations
{
juce::File homeFolder()
{
    return platform::homeFolder();
}

juce::File hubFolder()
{
    return platform::libraryFolder().getChildFile ("Application Support/Velquor/Hub");
}

juce::File logFolder()
{
    return platform::libraryFolder().getChildFile ("Logs/Orvo Hub");
}

juce::File componentsFolder()
{
    return platform::libraryFolder().getChildFile ("Audio/Plug-Ins/Components");
}

juce::File vst3Folder()
{
    return platform::libraryFolder().getChildFile ("Audio/Plug-Ins/VST3");
}

juce::File applicationsFolder()
{
    return homeFolder().getChildFile ("Applications");
}

juce::File auBundle (const HubItem& item)
{
    return componentsFolder().getChildFile (item.key + ".component");
}

juce::File vst3Bundle (const HubItem& item)
{
    return vst3Folder().getChildFile (item.key + ".vst3");
}

juce::File appBundle (const HubItem& item)
{
    // Named by title, unlike the plugin bundles, which go by key: a changed title makes the scan
    // look for another bundle.
    return applicationsFolder().getChildFile (item.title + ".app");
}

juce::File notesFile (const juce::String& key)
{
    // getChildFile follows ".." and absolute paths, so the key has to be a plain file name, as
    // isPlainFileName tests.
    return hubFolder().getChildFile ("notes").getChildFile (key + ".txt");
}

juce::File logFile (const juce::String& key)
{
    return logFolder().getChildFile (key + ".log");
}

juce::File settingsFile()
{
    return hubFolder().getChildFile ("settings.json");
}

juce::File listRecordFile()
{
    return hubFolder().getChildFile ("list-published");
}
} // namespace locations
