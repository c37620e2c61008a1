#pragma once

#include "logic/Locations.h"
#include "window/Hub.h"

#include <juce_events/juce_events.h>

// Runs the message loop until the condition holds or the time is up; true when it held.
template <typename Condition>
bool runUntil (Condition condition, int timeoutMs = 15000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

// Lets the fetch that the component starts on construction come back, so a test starts from a
// settled component.
inline void settle (HubComponent& hub)
{
    runUntil ([&] { return !hub.fetching; });
}

// Paints the component into an image, as a frame on screen would, so the regions the mouse
// tests against are recorded.
inline juce::Image paintHeadless (HubComponent& hub)
{
    juce::Image image (juce::Image::ARGB, hub.getWidth(), hub.getHeight(), true);
    juce::Graphics g (image);
    hub.paint (g);
    return image;
}

inline const HubItem& itemWithKey (const HubComponent& hub, const juce::String& key)
{
    for (auto& item : hub.items)
        if (item.key == key)
            return item;

    static const HubItem none;
    return none;
}

// Runs the message loop through one whole tick of the timer. The tick rescans the disk first, so
// a bundle that appears (or goes) shows in its item only through a tick, and by the time the
// change is seen the rest of that tick has run too. Gavrel's Audio Unit is the marker.
inline bool runOneTick (HubComponent& hub)
{
    const auto bundle = locations::componentsFolder().getChildFile ("Gavrel.component");
    const bool was = itemWithKey (hub, "Gavrel").installed;

    if (was)
        bundle.deleteRecursively();
    else
        bundle.createDirectory();

    return runUntil ([&] { return itemWithKey (hub, "Gavrel").installed != was; }, 3 * HubComponent::tickMs + 2000);
}
