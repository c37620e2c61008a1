#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A plain left click or move at a point of the component, for calling its mouse handlers
// directly without a window.
inline juce::MouseEvent mouseAt (juce::Component& component, int x, int y)
{
    const juce::Point<float> position (static_cast<float> (x), static_cast<float> (y));
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             position,
             now,
             1,
             false };
}
