#pragma once

#include "logic/CatalogueData.h"

#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <unistd.h>

// Fixture bundles as the hub meets them: NAME.component / NAME.vst3 / NAME.app folders with an
// XML Info.plist, an executable, resources and a relative symbolic link. A bundle named as the
// hub installs one (Korvel.component, Orvo Ledra.app, Orvo Hub.app) carries that product's
// identifier and executable, as the maker's do; any other name a made-up identity of its own.
namespace bundles
{
inline BundleIdentity identityOf (const juce::String& bundleName)
{
    auto id = bundleIdentity (bundleName);
    const auto stem = bundleName.upToLastOccurrenceOf (".", false, false);
    return id.isValid() ? id : BundleIdentity{ stem, "com.velquor." + stem.removeCharacters (" ").toLowerCase(), stem };
}

inline juce::String plist (const juce::String& version, const juce::String& bundleName)
{
    const auto id = identityOf (bundleName);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "  <key>CFBundleExecutable</key>\n  <string>" +
           id.executable + "</string>\n  <key>CFBundleIdentifier</key>\n  <string>" + id.identifier +
           "</string>\n  <key>CFBundleShortVersionString</key>\n  <string>" + version +
           "</string>\n</dict>\n</plist>\n";
}

// extraFiles adds that many small resource files, for copies that take a while.
inline juce::File make (const juce::File& bundle, const juce::String& version, int extraFiles = 0)
{
    const auto name = identityOf (bundle.getFileName()).executable;
    const auto contents = bundle.getChildFile ("Contents");
    contents.getChildFile ("MacOS").createDirectory();
    contents.getChildFile ("Resources").createDirectory();
    contents.getChildFile ("Info.plist").replaceWithText (plist (version, bundle.getFileName()), false, false, "\n");

    const auto exe = contents.getChildFile ("MacOS").getChildFile (name);
    exe.replaceWithText ("#!/bin/sh\necho " + name + " " + version + "\n", false, false, "\n");
    exe.setExecutePermission (true);

    contents.getChildFile ("Resources/presets.txt").replaceWithText ("version " + version + "\n", false, false, "\n");

    for (int i = 0; i < extraFiles; ++i)
        contents.getChildFile ("Resources/wave" + juce::String (i) + ".dat")
            .replaceWithText (juce::String::repeatedString (version, 50), false, false, "\n");

    ::symlink ("presets.txt", contents.getChildFile ("Resources/default.txt").getFullPathName().toRawUTF8());
    return bundle;
}

// Copies a bundle as it is, links and modes included; "" when that worked, else what cp said.
inline juce::String copy (const juce::File& from, const juce::File& to)
{
    to.getParentDirectory().createDirectory();
    juce::ChildProcess cp;

    if (!cp.start (juce::StringArray{ "cp", "-a", from.getFullPathName(), to.getFullPathName() }))
        return "cp did not start";

    const auto out = cp.readAllProcessOutput();
    cp.waitForProcessToFinish (30000);
    return cp.getExitCode() == 0 ? juce::String() : out;
}

// One line per file, link and folder below the bundle: relative path, kind, mode and content
// hash or link target. Two bundles are the same when their digests are.
inline juce::String digest (const juce::File& bundle)
{
    if (!bundle.isDirectory())
        return "(absent)";

    juce::StringArray lines;

    for (const auto& entry : juce::RangedDirectoryIterator (
             bundle, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
    {
        const auto& f = entry.getFile();
        struct stat st
        {
        };
        ::lstat (f.getFullPathName().toRawUTF8(), &st);
        auto line =
            f.getRelativePathFrom (bundle) + " " + juce::String::formatted ("%o", static_cast<unsigned> (st.st_mode));

        if (S_ISLNK (st.st_mode))
        {
            char target[1024] = {};
            const auto n = ::readlink (f.getFullPathName().toRawUTF8(), target, sizeof (target) - 1);
            line << " -> " << juce::String (target, n > 0 ? static_cast<size_t> (n) : 0);
        }
        else if (S_ISREG (st.st_mode))
        {
            juce::MemoryBlock bytes;
            f.loadFileAsData (bytes);
            juce::uint64 h = 1469598103934665603ull;
            for (size_t i = 0; i < bytes.getSize(); ++i)
                h = (h ^ static_cast<juce::uint8> (bytes[i])) * 1099511628211ull;
            line << " " << juce::String::toHexString (static_cast<juce::int64> (h));
        }

        lines.add (line);
    }

    lines.sort (false);
    return lines.joinIntoString ("\n");
}
} // namespace bundles
