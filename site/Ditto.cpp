/*
 * Looks up command line tools in a colon-separated list of folders and runs ditto as a child
 * process to copy or zip a bundle. The lookups end in findToolIn, which gives an empty juce::File
 * when nothing matches, so a caller can compare with juce::File() before passing the result on.
 * zipWithParent and copyBundle block until the child ends, then turn its exit code, its output and
 * the presence of the result into a juce::Result.
 */
#include "site/Ditto.h"

#include <unistd.h>

juce::File findDittoIn (const juce::String& searchPath)
{
    return findToolIn ("ditto", searchPath);
}

juce::File findToolOnPath (const juce::String& name)
{
    return findToolIn (name, juce::SystemStats::getEnvironmentVariable ("PATH", {}));
}

juce::File findToolIn (const juce::String& name, const juce::String& searchPath)
{
    juce::StringArray folders;
    // With no quote characters given, quotes in a folder name stay as they are. "/usr/bin::/bin"
    // gives three entries, the middle one empty.
    folders.addTokens (searchPath, ":", "");

    for (auto& folder : folders)
    {
        // An empty entry would mean the current folder; nothing should be picked up from there.
        if (folder.isEmpty())
            continue;

        // An absolute entry replaces the working directory; a relative one is resolved against it.
        const auto candidate = juce::File::getCurrentWorkingDirectory().getChildFile (folder).getChildFile (name);

        // A folder can pass X_OK as well, so existsAsFile has to rule it out.
        if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }

    return {};
}

juce::File findDittoOnPath()
{
    return findDittoIn (juce::SystemStats::getEnvironmentVariable ("PATH", {}));
}

juce::Result zipWithParent (const juce::File& ditto, const juce::File& bundle, const juce::File& zipFile)
{
    // Each path is an argument of its own, so spaces in it need no quoting.
    const juce::StringArray command{ ditto.getFullPathName(),  "-c", "-k", "--keepParent", bundle.getFullPathName(),
                                     zipFile.getFullPathName() };

    juce::ChildProcess process;

    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return juce::Result::fail (ditto.getFullPathName() + ": could not be started");

    // The output is read to its end before the wait: a child facing a full pipe would block, and
    // the wait has no time limit.
    const auto output = process.readAllProcessOutput().trim();
    process.waitForProcessToFinish (-1);

    // A child killed by a signal reads as exit code 0 here; ditto renames a finished archive
    // into place, so the file's presence is what says it completed.
    if (process.getExitCode() != 0 || !zipFile.existsAsFile())
        return juce::Result::fail (bundle.getFullPathName() + ": ditto could not archive it" +
                                   (output.isNotEmpty() ? ": " + output : juce::String()));

    return juce::Result::ok();
}

juce::Result copyBundle (const juce::File& ditto, const juce::File& bundle, const juce::File& copy)
{
    juce::ChildProcess process;

    if (!process.start (juce::StringArray{ ditto.getFullPathName(), bundle.getFullPathName(), copy.getFullPathName() },
                        juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return juce::Result::fail (ditto.getFullPathName() + ": could not be started");

    const auto output = process.readAllProcessOutput().trim();
    process.waitForProcessToFinish (-1);

    if (process.getExitCode() != 0 || !copy.isDirectory())
        return juce::Result::fail (bundle.getFullPathName() + ": ditto could not copy it" +
                                   (output.isNotEmpty() ? ": " + output : juce::String()));

    return juce::Result::ok();
}
