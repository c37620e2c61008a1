#include "platform/SignerRequirement.h"

namespace platform
{
juce::String macSignerRequirement (const juce::String& teamId)
{
    if (teamId.isEmpty() || !teamId.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        return "never";

    return "anchor apple generic and certificate leaf[subject.OU] = " + teamId;
}
} // namespace platform
