#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// The Mac's designated requirement for code signed through Apple's chain by the maker's team:
// "anchor apple generic and certificate leaf[subject.OU] = " + teamId, after
// "identifier \"ID\" and " when an identifier is given, so the signature binds the bundle to one
// product. With no team, with anything but capital letters and digits in it, or with anything
// but letters, digits, dots and hyphens in the identifier, "never", which no signature meets: a
// hub built without its maker's team installs nothing.
juce::String macSignerRequirement (const juce::String& teamId, const juce::String& identifier = {});
} // namespace platform
