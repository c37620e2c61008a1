#pragma once

#include "logic/Catalogue.h"
#include "logic/Locations.h"
#include "logic/SiteRemote.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace benchhome
{
// Folders kept for the whole run, removed by main once every benchmark is done.
inline std::vector<juce::File>& keptFolders()
{
    static std::vector<juce::File> folders;
    return folders;
}

inline juce::File keptFolder (const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, {}, false);
    folder.createDirectory();
    keptFolders().push_back (folder);
    return folder;
}

// A bundle as the scan reads it: a folder with an XML Info.plist naming its version.
inline bool installBundle (const juce::File& bundle, const juce::String& version)
{
    const auto plist = bundle.getChildFile ("Contents/Info.plist");
    return plist.getParentDirectory().createDirectory() &&
           plist.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<plist version=\"1.0\">\n<dict>\n"
                                  "  <key>CFBundleIdentifier</key>\n  <string>com.velquor.bench</string>\n"
                                  "  <key>CFBundleShortVersionString</key>\n  <string>" +
                                  version + "</string>\n</dict>\n</plist>\n");
}

// Every plugin (its Audio Unit and its VST3) and the app installed at 2.0.3 in the current HOME,
// the site one version ahead: a producer's Mac that has it all. Gives the number of products
// installed.
inline int installEverything (const std::vector<HubItem>& items, SiteRemotes& remotes)
{
    int bundles = 0;

    for (const auto& item : items)
    {
        remotes[item.key].version = "2.1.0";

        if (item.kind == "script")
            continue;

        const auto bundle = item.kind == "app" ? locations::appBundle (item) : locations::auBundle (item);

        if (!installBundle (bundle, "2.0.3") ||
            (item.kind == "plugin" && !installBundle (locations::vst3Bundle (item), "2.0.3")))
            return -1;

        ++bundles;
    }

    return bundles;
}
} // namespace benchhome
