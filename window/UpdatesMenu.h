#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class HubComponent;

// The "Updates" menu of the menu bar: its items and what they do to the hub.
namespace updatesmenu
{
enum CommandIds
{
    checkForUpdates = 1,
    updateAllPlugins = 2,
    updateHub = 3,
    installAudioUnits = 4,
    installVst3 = 5
};

// Built afresh each time the menu opens, so "Update Orvo Hub" is enabled only while it can run.
// The two formats a fresh install takes are ticked when chosen; the only one left on cannot be
// turned off, so it is disabled. A null hub gives the menu with "Update Orvo Hub" disabled and
// both formats on.
juce::PopupMenu build (const HubComponent* hub);

// Runs one command, then repaints the hub; unknown ids do nothing.
void perform (HubComponent& hub, int itemId);
} // namespace updatesmenu
