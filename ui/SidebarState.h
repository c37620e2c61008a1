#pragma once

#include <juce_graphics/juce_graphics.h>

// What the sidebar's ORVO HUB section says about the hub's own update, as a plain value.
namespace hubui
{
struct HubUpdateState
{
    bool updating = false;
    int progress = 0;
    bool failed = false;
    bool ready = false; // the site names a newer hub
    juce::String remoteVersion;
    bool translocated = false; // the hub runs where it cannot replace itself: no update action
    bool siteKnown = false;    // a manifest has been accepted since the hub started
};

struct HubLine
{
    enum class Kind
    {
        updating, // amber, with a progress bar; not clickable while it runs
        ready,    // red, with a dot and a hover background
        failed,   // red retry
        upToDate  // grey, not clickable
    };

    Kind kind = Kind::upToDate;
    juce::String text;
    juce::Colour colour;
    bool clickable = false;
    float barWidth = 0.0f; // of the 160-pixel bar, only while updating
};

// A translocated hub offers nothing: its line is the grey version line, without "up to date"
// when the site names a newer hub.
HubLine hubLine (const HubUpdateState& state, const juce::String& runningVersion);
} // namespace hubui
