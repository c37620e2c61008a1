/*
 * Chooses the signing identity and runs the signing tool on a bundle as a child process, whose
 * exit code decides the result.
 */
#include "site/Signer.h"

juce::String signingIdentitySetting()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("ORVO_SIGNING_IDENTITY", {});
    return fromEnvironment.isNotEmpty() ? fromEnvironment : juce::String (ORVO_SIGNING_IDENTITY);
}

juce::Result signBundle (const Signer& signer, const juce::File& bundle)
{
    juce::ChildProcess process;
    // Each argument is an element of its own, so a path with spaces needs no quoting.
    const juce::StringArray command{
        signer.codesign.getFullPathName(), "--sign", signer.identity, "--force", bundle.getFullPathName()
    };

    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return juce::Result::fail (signer.codesign.getFullPathName() + ": could not be started");

    // Read to the end before waiting: a child blocked on a full output pipe would never exit, and
    // the wait has no time limit.
    const auto output = process.readAllProcessOutput().trim();
    process.waitForProcessToFinish (-1);

    if (process.getExitCode() != 0)
        return juce::Result::fail (bundle.getFullPathName() + ": could not be signed with " + signer.identity +
                                   (output.isNotEmpty() ? ": " + output : juce::String()));

    return juce::Result::ok();
}
