#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class HubComponent;

// The menu bar's "Window" menu: the search box and the two ways out, each with its shortcut.
namespace windowmenu
{
enum CommandIds
{
    findItem = 101,
    closeWindow = 102,
    quit = 103
};

bool owns (int itemId);

juce::PopupMenu build();

// Runs one command: the search box takes the focus (when there is a hub), the other two quit.
void perform (HubComponent* hub, int itemId, const std::function<void()>& quitApp);
} // namespace windowmenu
