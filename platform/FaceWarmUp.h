#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace platform
{
// Makes the faces of the fonts given, on a thread of their own, where the platform makes faces
// itself (Linux with JUCE 7: its first face scans the system's fonts twice over and opens a file
// per face), so the window is made meanwhile. The fonts are made on that thread too. From ready()
// on, typefaceForFont gives each face made here once, for a font of its name and style, the face
// it would have made itself; a face it is asked for sooner waits for ready(). Nothing else may
// make a face meanwhile (the framework's own look-ups reach typefaceForFont through the hub's
// look). Elsewhere this does nothing. One at a time, made and used on the message thread.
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
