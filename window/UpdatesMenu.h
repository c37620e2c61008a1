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
    updateHub = 3
};

// Built afresh each time the menu opens, so "Update Orvo Hub" is enabled only while it can run.
// A null hub gives the menu with that item disabled.
juce::PopupMenu build (const HubComponent* hub);

// Runs one command, then repaints the hub; unknown ids do nothing.
void perform (HubComponent& hub, int itemId);
} // namespace updatesmenu
