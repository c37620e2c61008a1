#pragma once

#include <juce_core/juce_core.h>

// Whether a downloaded hub release may replace the running hub, by its bundle's version: it must
// be exactly the version the site named, so the site cannot pass off another signed release as
// the one it announced, and newer than the running hub (compared as hubUpdateReady compares), so
// no site can roll a hub back to an older signed release. Gives "" when it may, else the reason.
juce::String releaseVersionFault (const juce::String& bundleVersion,
                                  const juce::String& namedVersion,
                                  const juce::String& runningVersion);
