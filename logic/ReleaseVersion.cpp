#include "logic/ReleaseVersion.h"

#include "logic/Version.h"

juce::String releaseVersionFault (const juce::String& bundleVersion,
                                  const juce::String& namedVersion,
                                  const juce::String& runningVersion)
{
    if (bundleVersion.isEmpty())
        return "the new bundle states no version";

    if (bundleVersion != namedVersion)
        return "the new bundle is version " + bundleVersion + ", not the " + namedVersion + " the site named";

    if (!hubui::newer (bundleVersion, runningVersion))
        return "version " + bundleVersion + " is not newer than the running " + runningVersion;

    return {};
}
