#include "hub/Hub.h"
#include "platform/Platform.h"

#include <juce_gui_extra/juce_gui_extra.h>

class OrvoHubApp final : public juce::JUCEApplication
{
public:
    OrvoHubApp() = default;

    ~OrvoHubApp() override { mainWindow = nullptr; }

    const juce::String getApplicationName() override { return "Orvo Hub"; }
    const juce::String getApplicationVersion() override { return ORVO_HUB_VERSION; }
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise (const juce::String&) override
    {
        platform::addBundledToolsToPath();

        // Before the window exists, so a quit request sent as soon as it shows is never lost.
        platform::installQuitHandler (
            []
            {
                if (auto* app = juce::JUCEApplication::getInstance())
                    app->systemRequestedQuit();
            });
        mainWindow = std::make_unique<MainWindow>();
    }

    void shutdown() override
    {
        platform::removeQuitHandler();
        mainWindow = nullptr;
    }

    void systemRequestedQuit() override { quit(); }

    class MainWindow final : public juce::DocumentWindow
    {
    public:
        MainWindow() : DocumentWindow ("Orvo Hub", juce::Colour (0xff1c1c1e), DocumentWindow::allButtons, true)
        {
            setUsingNativeTitleBar (true);
            setContentOwned (new HubComponent(), true);
            setResizable (true, true);
            setResizeLimits (1040, 620, 2000, 1400);
            centreWithSize (1280, 900);
            setVisible (true);
        }

        void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
    std::unique_ptr<MainWindow> mainWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvoHubApp)
};

START_JUCE_APPLICATION (OrvoHubApp)
