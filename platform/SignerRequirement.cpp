#include "platform/SignerRequirement.h"

namespace platform
{
juce::String macSignerRequirement (const juce::String& teamId, const juce::String& identifier)
{
    if (teamId.isEmpty() || !teamId.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        return "never";

    const juce::String team = "anchor apple generic and certificate leaf[subject.OU] = " + teamId;

    if (identifier.isEmpty())
        return team;

    // Reverse-DNS characters only: the identifier is written inside the requirement's quotes.
    if (!identifier.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-"))
        return "never";

    return "identifier \"" + identifier + "\" and " + team;
}
} // namespace platform
