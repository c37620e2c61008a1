#include "hub/InstallScript.h"

#include "hub/ShellQuote.h"

namespace
{
// How one bundle is put in place. The new bundle is copied next to the installed one under a
// name no plugin host scans, unique to this run so a copy left running by a killed job never
// mixes into it; only a complete copy is switched in, by two renames. A bundle that an earlier,
// interrupted switch left aside is put back first.
struct Switch
{
    juce::String target;  // bash word of the installed bundle
    juce::String newStem; // bash word of the copy's name without the run's process id
    juce::String oldCopy; // bash word of where the installed bundle waits during the switch
};

juce::String switchInto (const Switch& s, const juce::String& source, const juce::String& fail)
{
    const auto& t = s.target;
    const auto n = s.newStem + "$$";
    const auto& o = s.oldCopy;

    return "{ [ -e " + t + " ] || [ ! -e " + o + " ] || mv " + o + " " + t + "; }; rm -rf " + s.newStem + "* " + o +
           "; { ditto " + source + " " + n + " && " + switchCommand (t, n, o) + "; } || { rm -rf " + n + "; " + fail +
           "; }; rm -rf " + o;
}

// Checks a downloaded archive against the site's hash before anything unpacks it; no line when the
// site gives no hash, so older manifests get the same script as before.
juce::String checksumLine (const juce::String& file, const juce::String& url, const juce::String& sha256)
{
    if (sha256.isEmpty())
        return {};

    return "[ \"$(shasum -a 256 " + file + " | cut -d' ' -f1)\" = " + shellQuote (sha256) +
           " ] || { echo \"Checksum failed: \"" + shellQuote (url) + "; exit 1; }\n";
}

Switch pluginSwitch (const juce::String& folderVar, const juce::String& bundleName)
{
    return { "\"" + folderVar + "/" + bundleName + "\"",
             "\"" + folderVar + "/." + bundleName + ".orvo-new.\"",
             "\"" + folderVar + "/." + bundleName + ".orvo-old\"" };
}
} // namespace

juce::String switchCommand (const juce::String& target, const juce::String& copy, const juce::String& aside)
{
    return "/bin/bash -c '{ [ ! -e \"$1\" ] || mv \"$1\" \"$3\"; } && { mv \"$2\" \"$1\" || { mv \"$3\" \"$1\"; false; "
           "}; }' switch " +
           target + " " + copy + " " + aside;
}

juce::String installScript (const HubItem& item, const SiteRemote& remote, const juce::File& appBundle)
{
    juce::String s;
    auto line = [&s] (const juce::String& text) { s << text << "\n"; };

    line ("#!/bin/bash");
    line ("T=$(mktemp -d /tmp/orvo.XXXXXX)");
    line ("get() {  # url size file base span");
    line ("  curl -fsSL \"$1\" -o \"$3\" & CP=$!");
    line ("  while kill -0 $CP 2>/dev/null; do S=$(stat -f %z \"$3\" 2>/dev/null || echo 0); [ \"$2\" -gt 0 ] && "
          "echo \"[ $(( $4 + S * $5 / $2 ))%]\"; sleep 0.4; done");
    line ("  wait $CP || { echo \"Download failed: $1\"; exit 1; }");
    line ("}");

    if (item.kind != "app")
    {
        const auto component = item.key + ".component";
        const auto vst3 = item.key + ".vst3";
        const bool hasVst3 = remote.vst3.isNotEmpty();

        line ("get " + shellQuote (remote.au) + " " + juce::String (remote.auSize) + " \"$T/au.zip\" 0 " +
              (hasVst3 ? "45" : "90"));
        s << checksumLine ("\"$T/au.zip\"", remote.au, remote.auSha256);

        if (hasVst3)
        {
            line ("get " + shellQuote (remote.vst3) + " " + juce::String (remote.vst3Size) + " \"$T/v3.zip\" 45 45");
            s << checksumLine ("\"$T/v3.zip\"", remote.vst3, remote.vst3Sha256);
        }

        line ("C=\"$HOME/Library/Audio/Plug-Ins/Components\"; V=\"$HOME/Library/Audio/Plug-Ins/VST3\"; mkdir -p \"$C\" "
              "\"$V\"");
        line ("ditto -x -k \"$T/au.zip\" \"$T/x\" || exit 1");
        line (switchInto (pluginSwitch ("$C", component), "\"$T/x/" + component + "\"", "exit 1"));

        if (hasVst3)
            line ("ditto -x -k \"$T/v3.zip\" \"$T/y\" && { " +
                  switchInto (pluginSwitch ("$V", vst3), "\"$T/y/" + vst3 + "\"", "false") + "; }");

        line ("killall -9 AudioComponentRegistrar >/dev/null 2>&1");
    }
    else
    {
        const auto folder = appBundle.getParentDirectory().getFullPathName();
        const auto name = appBundle.getFileName();
        const Switch app{ shellQuote (appBundle.getFullPathName()),
                          shellQuote (folder + "/." + name + ".orvo-new."),
                          shellQuote (folder + "/." + name + ".orvo-old") };

        line ("get " + shellQuote (remote.app) + " " + juce::String (remote.appSize) + " \"$T/a.zip\" 0 90");
        s << checksumLine ("\"$T/a.zip\"", remote.app, remote.appSha256);
        line ("ditto -x -k \"$T/a.zip\" \"$T/x\" || exit 1");
        line ("mkdir -p \"$HOME/Applications\"");
        line (switchInto (app, "\"$T/x/" + item.title + ".app\"", "exit 1"));
    }

    line ("rm -rf \"$T\"");
    line ("echo \"[100%]\"");
    line ("echo \"Installed " + item.title + " \"" + shellQuote (remote.version));
    return s;
}
