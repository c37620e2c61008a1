#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <thread>
#include <vector>

// The built-in items' thumbnails, decoded on a thread of their own from the moment this is made,
// so the caller can make the window meanwhile. The thread decodes into images of its own; only
// take() hands them on, once the thread has joined, so no image is shared between threads.
class ThumbnailDecodes final
{
public:
    // What the thread also makes of each decoded thumbnail (a copy at the size a frame shows it,
    // say), on the same thread; nothing when null.
    using Derive = std::function<juce::Image (const juce::Image&)>;

    struct Decoded
    {
        juce::Image thumbnail;
        juce::Image derived;
    };

    explicit ThumbnailDecodes (Derive derive = nullptr);
    ~ThumbnailDecodes();

    // Waits for the decodes. The thumbnails in list order, null where an item has none, as
    // makeCatalogue() decodes them; empty after the first call.
    std::vector<Decoded> take();

private:
    void decodeAll();

    const Derive derive;
    std::vector<Decoded> thumbnails;
    bool decoded = false; // set by the thread, read after joining it
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThumbnailDecodes)
};
