#include "site/Signer.h"

juce::Result signBundle (const Signer& signer, const juce::File& bundle)
{
    juce::ChildProcess process;
    const juce::StringArray command{
        signer.codesign.getFullPathName(), "--sign", signer.key.getFullPathName(), "--force", bundle.getFullPathName()
    };

    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return juce::Result::fail (signer.codesign.getFullPathName() + ": could not be started");

    const auto output = process.readAllProcessOutput().trim();
    process.waitForProcessToFinish (-1);

    if (process.getExitCode() != 0)
        return juce::Result::fail (bundle.getFullPathName() + ": could not be signed with " +
                                   signer.key.getFullPathName() +
                                   (output.isNotEmpty() ? ": " + output : juce::String()));

    return juce::Result::ok();
}
