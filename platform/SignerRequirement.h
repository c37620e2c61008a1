#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// The Mac's designated requirement for code signed through Apple's chain by the maker's team:
// "anchor apple generic and certificate leaf[subject.OU] = " + teamId. With no team, or with
// anything but capital letters and digits, "never", which no signature meets: a hub built
// without its maker's team installs nothing.
juce::String macSignerRequirement (const juce::String& teamId);
} // namespace platform
