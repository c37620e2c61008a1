#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace platform
{
// Makes the faces of the fonts given, on a thread of its own, where the platform makes faces
// itself (Linux with JUCE 7: its first face scans the system's fonts twice over and opens a file
// per face), so the framework's own start-up, the display and the desktop, runs meanwhile. The
// fonts are made on that thread too. Until ready() has returned nothing else may look up a face;
// from then on typefaceForFont gives each face made here once, for a font of its name and style,
// the face it would have made itself. Elsewhere this does nothing. One at a time.
class FaceWarmUp final
{
public:
    using Fonts = std::function<std::vector<juce::Font>()>;

    explicit FaceWarmUp (Fonts fonts);
    ~FaceWarmUp();

    // Waits for the faces and hands them on; how many it handed on, none after the first call.
    int ready();

private:
    std::vector<std::pair<juce::Font, juce::ReferenceCountedObjectPtr<juce::Typeface>>> faces;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaceWarmUp)
};
} // namespace platform
