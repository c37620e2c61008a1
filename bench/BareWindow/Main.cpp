// The yardstick for the hub's start and memory: an empty 1280 x 900 window in an application
// built like the hub, from the same compiled modules, that paints nothing but its background.
#include "logic/StartupTrace.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class Empty final : public juce::Component
{
public:
    Empty() { setSize (1280, 900); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff1c1c1e));
        startuptrace::firstFramePainted ("bare");
    }
};

class BareWindowApp final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Orvo Bare Window"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        window = std::make_unique<juce::DocumentWindow> (
            "Orvo Bare Window", juce::Colour (0xff1c1c1e), juce::DocumentWindow::allButtons, false);
        window->setUsingNativeTitleBar (true);
        window->setContentOwned (new Empty(), true);
        window->centreWithSize (1280, 900);
        window->addToDesktop();
        window->setVisible (true);
    }

    void shutdown() override { window = nullptr; }
    void systemRequestedQuit() override { quit(); }

private:
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

START_JUCE_APPLICATION (BareWindowApp)
