/*
 * Turns the hub's update state into the one sidebar line. The tests run in a fixed order and the
 * first match wins: a running update hides the rest, and a translocated hub returns before the
 * clickable kinds.
 */
#include "ui/SidebarState.h"

#include "ui/Style.h"

#include <algorithm>

hubui::HubLine hubui::hubLine (const HubUpdateState& state, const juce::String& runningVersion)
{
    using Kind = HubLine::Kind;

    if (state.updating)
    {
        const auto label = state.progress >= 100 ? juce::String ("Installing, reopening...")
                           : state.progress < 1  ? juce::String ("Starting hub update...")
                                                 : "Updating hub " + juce::String (state.progress) + "%";
        // Never thinner than 3 pixels, so a started update shows at once.
        const auto bar = std::max (static_cast<float> (state.progress) * 160.0f / 100.0f, 3.0f);
        // At progress 50 the bar is 80 pixels wide; at 1 it would be 1.6 and is raised to 3.
        return { Kind::updating, label, palette::amber, false, bar };
    }

    const auto grey = juce::Colour (0xff7a766f);
    const auto version = "Version " + runningVersion;
    // Up to date only once the site has said so.
    const juce::String upToDate = state.siteKnown ? ", up to date" : "";

    if (state.translocated)
        return { Kind::upToDate, version + (state.ready ? juce::String() : upToDate), grey, false };

    // Tested before failed, so with both flags set the line offers the newer version.
    if (state.ready)
        return { Kind::ready, "Update hub to " + state.remoteVersion, palette::red, true };

    if (state.failed)
        return { Kind::failed, "Update failed, try again", palette::red, true };

    return { Kind::upToDate, version + upToDate, grey, false };
}
