#include "logic/InstallScript.h"

#include "logic/CatalogueData.h"
#include "logic/InstallFlow.h"
#include "logic/ShellQuote.h"
#include "logic/SignatureCheck.h"

#include <algorithm>

namespace
{
// The switch itself, in a bash of its own: a signal to the script alone leaves it to finish. A quit
// of the hub ends the script's whole process group, the switch included, so a switch can stop
// halfway; whatever it leaves (the installed bundle aside, a copy) the next run's switch line puts
// back or removes before anything else. Where the file system can, orvo-exchange swaps the
// installed bundle and the complete copy in one step, so the bundle's name is never without a
// bundle, not even at a power cut; the old one then waits under the aside name like after the
// renames. Without the tool, on a file system that has no swap, or at a first install, two renames:
// the installed bundle (if any) aside, the copy into its place, the installed one back if that
// fails. A swap refused for another reason fails the switch with nothing changed.
juce::String switchCommand (const juce::String& target, const juce::String& copy, const juce::String& aside)
{
    const juce::String program =
        "if [ -e \"$1\" ] && command -v orvo-exchange >/dev/null; then orvo-exchange \"$1\" \"$2\"; "
        "case $? in 0) mv \"$2\" \"$3\"; exit 0;; 3) ;; *) exit 1;; esac; fi; "
        "{ [ ! -e \"$1\" ] || mv \"$1\" \"$3\"; } && { mv \"$2\" \"$1\" || { mv \"$3\" \"$1\"; false; }; }";

    return "/bin/bash -c '" + program + "' switch " + target + " " + copy + " " + aside;
}

juce::String putBack (const BundleSwitch& s)
{
    return "{ [ -e " + s.target + " ] || [ ! -e " + s.aside + " ] || mv " + s.aside + " " + s.target + "; }";
}

// Removes copies and aside bundles beside a target, each made writable by its owner first: a
// bundle may hold folders without write permission, whose entries rm alone cannot remove. A link
// is removed as a link, never followed.
juce::String removal (const juce::String& paths)
{
    return "for L in " + paths + "; do [ -L \"$L\" ] || chmod -R u+w \"$L\" 2>/dev/null; rm -rf \"$L\"; done";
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

// What an unpacked bundle must be before it is copied beside the installed one, as a bash condition
// that says what is wrong when it does not hold: a folder (not a link or a file) whose Info.plist
// gives the site's version and the product's identity (bundleName's, as the catalogue names it).
// The shape comes first, so that nothing reads through a link.
juce::String unpackedChecks (const juce::String& bundle, const juce::String& bundleName, const juce::String& version)
{
    return "bundle " + bundle + " " + shellQuote (version) + " && " +
           identityCheck (bundle, bundleIdentity (bundleName));
}

// What the copy that the switch puts in place must be: writable by its owner alone (no other
// account can change the code it installs), the product's, and signed by the maker with the
// modes it now has. Checked on the copy itself, so a change made after the check is caught.
std::function<juce::String (const juce::String&)> copyChecks (const juce::String& bundleName,
                                                              const RequirementFor& requirementFor)
{
    const auto id = bundleIdentity (bundleName);
    const auto requirement = requirementFor != nullptr ? requirementFor (id.identifier) : juce::String();
    return [=] (const juce::String& copy)
    {
        return "chmod -R go-w " + copy + " && " + identityCheck (copy, id) + " && signed " + copy + " " +
               shellQuote (bundleName) + (requirement.isNotEmpty() ? " " + shellQuote (requirement) : juce::String());
    };
}

BundleSwitch pluginSwitch (const juce::String& folderVar, const juce::String& bundleName)
{
    const auto stem = "\"" + folderVar + "/." + bundleName + ".orvo-new.\"";
    return { "\"" + folderVar + "/" + bundleName + "\"",
             stem,
             stem + "$$",
             "\"" + folderVar + "/." + bundleName + ".orvo-old\"" };
}
} // namespace

juce::String identityFunctions()
{
    // Read as text, on one line, as the version is: the last such key's string.
    return "info() {  # plist key\n"
           "  LC_ALL=C tr '\\t\\r\\n' '   ' < \"$1\" | "
           "LC_ALL=C sed -n \"s/.*<key>$2<\\/key> *<string>\\([^<]*\\)<\\/string>.*/\\1/p\"\n"
           "}\n"
           "identity() {  # folder identifier executable product\n"
           "  local p=\"$1/Contents/Info.plist\" i= e=\n"
           "  [ ! -L \"$1/Contents\" ] && [ -f \"$p\" ] && [ ! -L \"$p\" ] && i=$(info \"$p\" CFBundleIdentifier) && "
           "e=$(info \"$p\" CFBundleExecutable)\n"
           "  [ -n \"$2\" ] && [ \"$i\" = \"$2\" ] || { echo \"${1##*/} in the archive is ${i:-unnamed}, not $4\"; "
           "return 1; }\n"
           "  [ -n \"$3\" ] && [ \"$e\" = \"$3\" ] || { echo \"${1##*/} in the archive runs ${e:-nothing}, not $3\"; "
           "return 1; }\n"
           "}\n";
}

juce::String identityCheck (const juce::String& bundle, const BundleIdentity& id)
{
    return "identity " + bundle + " " + shellQuote (id.identifier) + " " + shellQuote (id.executable) + " " +
           shellQuote (id.product);
}

juce::String switchLine (const BundleSwitch& s,
                         const juce::String& source,
                         const juce::String& fail,
                         const std::function<juce::String (const juce::String&)>& check)
{
    const auto checked = check != nullptr ? check (s.copy) + " && " : juce::String();
    // Once the switch has worked, the line's status is the switch's, whatever the removal of the
    // old bundle does.
    return putBack (s) + "; " + removal (s.copyStem + "* " + s.aside) + "; if ditto " + source + " " + s.copy + " && " +
           checked + switchCommand (s.target, s.copy, s.aside) + "; then " + removal (s.aside) + "; true; else " +
           removal (s.copy) + "; " + putBack (s) + "; " + fail + "; fi";
}

juce::String
downloadCommand (const juce::String& url, const juce::String& size, const juce::String& file, juce::int64 ceiling)
{
    // L: the size, never above the ceiling, and the ceiling when the site gives none. curl before
    // 8.4 keeps to --max-filesize only when the site announces the size; the file-size limit stops
    // a body that does not, its write failing (the signal ignored) rather than curl dying, so curl
    // says what happened. The whole download gets 120 s and a second per 256 KiB, so a body that
    // trickles just above the stall limit still ends.
    const auto max = juce::String (ceiling);
    const auto cap = "L=$(( " + size + " > 0 && " + size + " < " + max + " ? " + size + " : " + max +
                     " )); ulimit -f $(( L / 1024 + 1 )); trap '' XFSZ";
    const juce::String limits = "--globoff --connect-timeout 30 --speed-limit 1024 "
                                "--speed-time \"${ORVO_STALL_SECONDS:-60}\" "
                                "--max-time $(( ${ORVO_TIME_LIMIT_SECONDS:-120} + L / 262144 )) --max-filesize $L";
    return "( " + cap + "; exec curl -fsSL " + limits + " " + url + " -o " + file + " )";
}

juce::String
progressPoll (const juce::String& pid, const juce::String& percent, const juce::String& file, const juce::String& size)
{
    // In a shell of its own: bash ends when it cannot start a process (the system short of memory
    // or processes), and a poll that did so in the shell that waits for curl would end the script
    // with the download's outcome untold. The poll ends once curl has gone; the waiting shell reaps
    // it meanwhile.
    return "( while kill -0 " + pid + " 2>/dev/null; do S=$(stat -f %z " + file + " 2>/dev/null || echo 0); [ " + size +
           " -gt 0 ] && echo \"[ " + percent + "%]\"; sleep 0.4; done )";
}

std::vector<Archive> archivesOf (const HubItem& item, const SiteRelease& remote)
{
    if (item.kind == "app")
        return { { remote.app, remote.appSize, remote.appSha256 } };

    // An archive the release does not name is not fetched (an earlier release may leave one out);
    // with neither named, the Audio Unit's, which has no size.
    std::vector<Archive> archives;

    if (remote.au.isNotEmpty() || remote.vst3.isEmpty())
        archives.push_back ({ remote.au, remote.auSize, remote.auSha256 });

    if (remote.vst3.isNotEmpty())
        archives.push_back ({ remote.vst3, remote.vst3Size, remote.vst3Sha256 });

    return archives;
}

bool haveSizesAndChecksums (const std::vector<Archive>& archives)
{
    return std::all_of (
        archives.begin(), archives.end(), [] (const Archive& a) { return a.size > 0 && a.sha256.isNotEmpty(); });
}

juce::int64 archiveBytes (const std::vector<Archive>& archives)
{
    juce::int64 sum = 0;

    // Each counts at most at the ceiling, which is all its download may take.
    for (auto& a : archives)
        sum += juce::jlimit<juce::int64> (0, maxArchiveBytes(), a.size);

    return sum;
}

juce::int64 spaceNeeded (juce::int64 archiveBytes)
{
    return 2 * archiveBytes + 64 * 1024 * 1024;
}

juce::int64 maxArchiveBytes()
{
    return ORVO_MAX_ARCHIVE_BYTES;
}

juce::String roomFunction()
{
    // df's fourth column is what this account may still write, in KiB; a folder not made yet
    // counts with the nearest one that is.
    return "room() {  # bytes product folder...\n"
           "  local need=$(( $1 * 2 + 67108864 )) p=$2 d k; shift 2\n"
           "  for d in \"$@\"; do while [ ! -d \"$d\" ]; do d=$(dirname \"$d\"); done; "
           "k=$(df -Pk \"$d\" 2>/dev/null | awk 'NR == 2 { print $4 }'); "
           "[ \"$(( ${k:-0} * 1024 ))\" -ge \"$need\" ] || { echo \"Not enough free space to install $p: it needs "
           "$(( (need + 999999) / 1000000 )) MB.\"; exit 1; }; done\n"
           "}\n";
}

juce::String installScript (const HubItem& item,
                            const SiteRelease& remote,
                            const juce::File& appBundle,
                            const RequirementFor& requirementFor,
                            PluginFormats formats)
{
    juce::String s;
    auto line = [&s] (const juce::String& text) { s << text << "\n"; };

    line ("#!/bin/bash");
    // Whatever the hub's umask, folders the script makes (Components, VST3) are 0755.
    line ("umask 022");
    // The hub's runner makes the folder and removes it after the job, whatever ended it.
    line ("T=${ORVO_JOB_FOLDER:-$(mktemp -d /tmp/orvo.XXXXXX)}");
    // However the script ends, its download stops and its folder goes, made writable first as an
    // unpacked bundle may hold folders without write permission.
    const juce::String removeFolder = "chmod -R u+w \"$T\" 2>/dev/null; rm -rf \"$T\"";
    line ("trap 'kill $(jobs -p) 2>/dev/null; " + removeFolder + "' EXIT");
    line ("get() {  # url size file base span");
    line ("  " + downloadCommand ("\"$1\"", "$2", "\"$3\"") + " & CP=$!");
    line ("  " + progressPoll ("$CP", "$(( $4 + S * $5 / $2 ))", "\"$3\"", "\"$2\"") + " & PP=$!");
    line ("  wait $PP");
    line ("  wait $CP || { echo \"Download failed: $1\"; exit 1; }");
    line ("}");
    // The Info.plist is read as text, on one line, as the scan reads XML: the last version key's
    // string; a binary property list has none.
    const juce::String readVersion =
        "LC_ALL=C tr '\\t\\r\\n' '   ' < \"$p\" | "
        "LC_ALL=C sed -n 's/.*<key>CFBundleShortVersionString<\\/key> *<string>\\([^<]*\\)<\\/string>.*/\\1/p'";
    line ("bundle() {  # folder version");
    line ("  local p=\"$1/Contents/Info.plist\" v=");
    line ("  [ -d \"$1\" ] && [ ! -L \"$1\" ] || { echo \"${1##*/} in the archive is not a folder\"; return 1; }");
    line ("  [ ! -L \"$1/Contents\" ] && [ -f \"$p\" ] && [ ! -L \"$p\" ] && v=$(" + readVersion + ")");
    line ("  [ -n \"$2\" ] && [ \"$v\" = \"$2\" ] || { echo \"${1##*/} in the archive is not version $2\"; "
          "return 1; }");
    line ("}");
    s << identityFunctions();
    // The check the hub's own update makes, against the key of the running hub, or on the Mac the
    // requirement (the product's identifier, the maker's team) given as the second word.
    line ("signed() {  # folder name [requirement]");
    line ("  codesign --verify --deep --strict ${3:+-R=\"$3\"} \"$1\" || { echo \"Signature check failed: $2\"; "
          "return 1; }");
    line ("}");
    s << roomFunction();

    // The hub refuses these before it writes a script; the script keeps to the same limits.
    const auto archives = archivesOf (item, remote);

    if (!haveSizesAndChecksums (archives))
        line ("echo " + shellQuote (installflow::noSizeOrChecksum (item.title)) + "; exit 1");

    const auto appFolder = appBundle.getParentDirectory().getFullPathName();
    line ("room " + juce::String (archiveBytes (archives)) + " " + shellQuote (item.title) + " \"$T\" " +
          (item.kind != "app" ? juce::String ("\"$HOME/Library/Audio/Plug-Ins/Components\" "
                                              "\"$HOME/Library/Audio/Plug-Ins/VST3\"")
                              : shellQuote (appFolder)));

    if (item.kind != "app")
    {
        const auto component = item.key + ".component";
        const auto vst3 = item.key + ".vst3";
        // A wanted Audio Unit is asked for even from a release that names none, whose download
        // then fails; a VST3 only where the release has one.
        const bool hasAu = formats.au;
        const bool hasVst3 = formats.vst3 && remote.vst3.isNotEmpty();

        if (hasAu)
        {
            line ("get " + shellQuote (remote.au) + " " + juce::String (remote.auSize) + " \"$T/au.zip\" 0 " +
                  (hasVst3 ? "45" : "90"));
            s << checksumLine ("\"$T/au.zip\"", remote.au, remote.auSha256);
        }

        if (hasVst3)
        {
            line ("get " + shellQuote (remote.vst3) + " " + juce::String (remote.vst3Size) + " \"$T/v3.zip\" " +
                  (hasAu ? "45 45" : "0 90"));
            s << checksumLine ("\"$T/v3.zip\"", remote.vst3, remote.vst3Sha256);
        }

        line ("C=\"$HOME/Library/Audio/Plug-Ins/Components\"; V=\"$HOME/Library/Audio/Plug-Ins/VST3\"; mkdir -p \"$C\" "
              "\"$V\"");

        if (hasAu)
        {
            line ("ditto -x -k \"$T/au.zip\" \"$T/x\" || exit 1");
            line (unpackedChecks ("\"$T/x/" + component + "\"", component, remote.version) + " || exit 1");
            line (switchLine (pluginSwitch ("$C", component),
                              "\"$T/x/" + component + "\"",
                              "exit 1",
                              copyChecks (component, requirementFor)));
        }

        // The VST3 goes in after the Audio Unit, which stays in whatever becomes of the VST3; a
        // VST3 that does not go in fails the run once the Audio Units are rescanned.
        if (hasVst3)
            line ("ditto -x -k \"$T/v3.zip\" \"$T/y\" && " +
                  unpackedChecks ("\"$T/y/" + vst3 + "\"", vst3, remote.version) + " && { " +
                  switchLine (
                      pluginSwitch ("$V", vst3), "\"$T/y/" + vst3 + "\"", "false", copyChecks (vst3, requirementFor)) +
                  "; }; V3=$?");

        line ("killall -9 AudioComponentRegistrar >/dev/null 2>&1");

        if (hasVst3)
            line ("[ \"$V3\" = 0 ] || { echo \"VST3 install failed: " + vst3 + "\"; exit 1; }");
    }
    else
    {
        const auto folder = appBundle.getParentDirectory().getFullPathName();
        const auto name = appBundle.getFileName();
        const auto stem = shellQuote (folder + "/." + name + ".orvo-new.");
        const BundleSwitch app{
            shellQuote (appBundle.getFullPathName()), stem, stem + "$$", shellQuote (folder + "/." + name + ".orvo-old")
        };

        line ("get " + shellQuote (remote.app) + " " + juce::String (remote.appSize) + " \"$T/a.zip\" 0 90");
        s << checksumLine ("\"$T/a.zip\"", remote.app, remote.appSha256);
        line ("ditto -x -k \"$T/a.zip\" \"$T/x\" || exit 1");
        line (unpackedChecks ("\"$T/x/" + item.title + ".app\"", item.title + ".app", remote.version) + " || exit 1");
        line ("mkdir -p \"$HOME/Applications\"");
        line (switchLine (
            app, "\"$T/x/" + item.title + ".app\"", "exit 1", copyChecks (item.title + ".app", requirementFor)));
    }

    line (removeFolder);
    line ("echo \"[100%]\"");
    line ("echo \"Installed " + item.title + " \"" + shellQuote (remote.version));
    return s;
}
