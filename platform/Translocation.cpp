#include "platform/Platform.h"

namespace platform
{
// Gatekeeper runs a quarantined app it has not seen moved from a random read-only copy:
// /private/var/folders/<two levels>/<T or X>/AppTranslocation/<id>/d/Name.app. The folder below
// /private/var/folders is the user's own temporary one, so the check asks for AppTranslocation
// anywhere under it rather than a fixed depth.
bool translocatedPath (const juce::File& bundle)
{
    const auto path = bundle.getFullPathName();

    if (!path.startsWith ("/private/var/folders/") && !path.startsWith ("/var/folders/"))
        return false;

    return juce::StringArray::fromTokens (path, "/", {}).contains ("AppTranslocation");
}
} // namespace platform
