// Paints the hub's list headless, the way the tests do, for the home folder it is started in, and
// compares the frame with a screenshot of the real window at a handful of points.
//
//   orvohub_frame_compare SCREENSHOT.png HEADLESS_OUT.png
//
// Exits 0 when every point matches, 1 when one differs, 2 when it cannot compare at all.

#include "support/HubTestUtils.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
juce::Image paintHeadless (HubComponent& hub, int width, int height)
{
    hub.setSize (width, height);
    juce::Image frame (juce::Image::RGB, width, height, true);
    juce::Graphics g (frame);
    hub.paintEntireComponent (g, false);
    return frame;
}

bool save (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

juce::Point<int> insideButton (const HubComponent& hub, int index, int action)
{
    for (const auto& hit : hub.hits)
        if (hit.index == index && hit.action == action)
            return { hit.area.getX() + 4, hit.area.getCentreY() };

    return { -1, -1 };
}

int run (const juce::File& shotFile, const juce::File& headlessFile)
{
    const auto shot = juce::ImageFileFormat::loadFrom (shotFile);

    if (!shot.isValid())
    {
        std::cerr << "cannot read the screenshot " << shotFile.getFullPathName() << "\n";
        return 2;
    }

    HubComponent hub;
    settle (hub);
    const int w = shot.getWidth(), h = shot.getHeight();
    const auto frame = paintHeadless (hub, w, h);

    if (!save (frame, headlessFile))
        std::cerr << "note: could not save " << headlessFile.getFullPathName() << "\n";

    // Flat fills and the first row's parts, away from the search box and the glyphs.
    const std::pair<const char*, juce::Point<int>> points[] = {
        { "header bar", { 150, 30 } },
        { "header rule", { 150, 51 } },
        { "selected tab", { 15, 100 } },
        { "sidebar", { 100, h / 2 + 60 } },
        { "sidebar divider", { 199, h / 2 + 60 } },
        { "list background", { 360, 142 } },
        { "second row's rule", { 360, 188 } },
        { "placeholder bar", { 253, 152 } },
        { "Open button", insideButton (hub, 0, 0) },
        { "scroll thumb", { w - 7, 395 } },
        { "footer", { w - 5, h - 14 } },
    };

    int failures = 0;

    for (const auto& [name, p] : points)
    {
        const auto real = shot.getPixelAt (p.x, p.y).withAlpha (1.0f);
        const auto headless = frame.getPixelAt (p.x, p.y).withAlpha (1.0f);
        const bool same = real == headless && frame.getBounds().contains (p);
        failures += same ? 0 : 1;
        std::cout << (same ? "ok: " : "FAIL: ") << name << " at " << p.toString() << ": window "
                  << real.toDisplayString (false) << ", headless " << headless.toDisplayString (false) << "\n";
    }

    // How alike the two frames are as a whole, leaving out the search box, which only the
    // window draws with its caret and focus.
    const auto searchBox = hub.search.getBounds();
    int differing = 0;

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!searchBox.contains (x, y) &&
                shot.getPixelAt (x, y).withAlpha (1.0f) != frame.getPixelAt (x, y).withAlpha (1.0f))
                ++differing;

    std::cout << "note: " << differing << " of " << w * h << " pixels differ outside the search box\n";
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: " << argv[0] << " SCREENSHOT.png HEADLESS_OUT.png\n";
        return 64;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return run (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]),
                juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
}
