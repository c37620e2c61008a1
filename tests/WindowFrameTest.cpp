#include "support/HubTestUtils.h"
#include "support/RepaintWatch.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>

// The hub tells the framework that it paints every pixel of its bounds, so the window behind it
// is not painted first. The window's frame is then what it is with the window painted under the
// hub: in every state, at every size the window allows.
TEST (WindowFrame, TheHubCoversItsBoundsSoTheWindowBehindItNeedNotBePainted)
{
    TempHome home;

    struct Case
    {
        const char* name;
        int width, height;
        std::function<void (HubComponent&)> state;
    };

    const Case cases[] = {
        { "the list", 1280, 900, [] (HubComponent&) {} },
        { "the smallest window", 1040, 620, [] (HubComponent&) {} },
        { "the largest window", 2000, 1400, [] (HubComponent&) {} },
        { "a hovered row, a message, scrolled to the end",
          1280,
          620,
          [] (HubComponent& hub)
          {
              hub.hoverRow = 2;
              hub.setStatusMessage ("Updating 2 plugins in the background...");
              hub.scroll = 100000.0f;
          } },
        { "a search that finds nothing", 1280, 900, [] (HubComponent& hub) { hub.search.setText ("zzzz"); } },
        { "a detail page", 1280, 900, [] (HubComponent& hub) { hub.openDetail (0); } },
        { "the patch notes", 1280, 900, [] (HubComponent& hub) { hub.showNotes (hub.items.front()); } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::DocumentWindow window ("Orvo Hub", juce::Colour (0xff1c1c1e), juce::DocumentWindow::allButtons, false);
        window.setUsingNativeTitleBar (true);
        auto* hub = new HubComponent (false);
        window.setContentOwned (hub, false);
        window.setSize (c.width, c.height);
        settle (*hub);
        c.state (*hub);
        ASSERT_EQ (hub->getBounds(), window.getLocalBounds());

        auto frame = [&] (bool opaque)
        {
            hub->setOpaque (opaque);
            juce::Image image (juce::Image::ARGB, c.width, c.height, true);
            juce::Graphics g (image);
            window.paintEntireComponent (g, false);
            return image;
        };

        const auto difference = firstDifference (frame (true), frame (false));
        EXPECT_FALSE (difference.has_value()) << "they differ at " << difference->toString();
    }
}
