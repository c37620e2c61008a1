#include "logic/AppIcon.h"
#include "platform/FaceWarmUp.h"
#include "platform/Platform.h"
#include "ui/HubLookAndFeel.h"
#include "ui/RowThumbnail.h"
#include "ui/Style.h"
#include "window/Hub.h"
#include "window/UpdatesMenu.h"
#include "window/WindowMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OrvoHubApp final : public juce::JUCEApplication
{
public:
    OrvoHubApp() = default;

    ~OrvoHubApp() override
    {
        mainWindow = nullptr;
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // The menu bar's "Updates" and "Window" menus, acting on the hub in the main window.
    class Menu final : public juce::MenuBarModel
    {
    public:
        explicit Menu (OrvoHubApp& owner) : app (owner) {}

        juce::StringArray getMenuBarNames() override { return { "Updates", "Window" }; }

        juce::PopupMenu getMenuForIndex (int index, const juce::String&) override
        {
            return index == 1 ? windowmenu::build() : updatesmenu::build (hub());
        }

        void menuItemSelected (int itemId, int) override
        {
            if (windowmenu::owns (itemId))
                windowmenu::perform (
                    hub(), itemId, [] { juce::JUCEApplication::getInstance()->systemRequestedQuit(); });
            else if (auto* h = hub())
                updatesmenu::perform (*h, itemId);
        }

    private:
        HubComponent* hub() const
        {
            return app.mainWindow != nullptr ? dynamic_cast<HubComponent*> (app.mainWindow->getContentComponent())
                                             : nullptr;
        }

        OrvoHubApp& app;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Menu)
    };

    const juce::String getApplicationName() override { return "Orvo Hub"; }
    const juce::String getApplicationVersion() override { return ORVO_APP_VERSION; }
    // Where the framework keeps one hub per user, it is asked to; elsewhere the platform does.
    bool moreThanOneInstanceAllowed() override { return !platform::frameworkKeepsSingleInstance(); }

    void initialise (const juce::String&) override
    {
        if (!platform::claimSingleInstance (getApplicationName()))
        {
            // A second launch ends without a window, as the framework's own check would.
            quit();
            return;
        }

        platform::addBundledToolsToPath();

        // The menu bar, the menus and the message box are the framework's; they take the hub's
        // colours from the default look, which every window made from here on uses. The
        // framework starts the display here.
        lookAndFeel = std::make_unique<hubui::HubLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());

        // While the window is made, the thumbnails decode and are scaled to the rows' picture
        // boxes on a thread of their own, and the faces the menu bar and the first frame draw
        // with are made on another; the first frame waits for both. Started before the display,
        // they slowed the framework's start more than they saved: it maps the system's window
        // libraries and waits on a program it asks for the desktop's theme.
        auto thumbnails = std::make_unique<ThumbnailDecodes> (hubui::rowThumbnail);
        platform::FaceWarmUp faces (hubui::facesDrawn);

        // Before the window exists, so a quit request sent as soon as it shows is never lost.
        platform::installQuitHandler (
            []
            {
                if (auto* app = juce::JUCEApplication::getInstance())
                    app->systemRequestedQuit();
            });
        mainWindow = std::make_unique<MainWindow> (menu, faces, std::move (thumbnails));
        platform::registerRunningApp (ORVO_BUNDLE_ID);
    }

    void shutdown() override
    {
        platform::unregisterRunningApp (ORVO_BUNDLE_ID);
        platform::removeQuitHandler();

        if (mainWindow != nullptr)
            platform::removeMenuBar (*mainWindow);

        mainWindow = nullptr;

        // A menu still open keeps the look it was shown with; it goes before the look does.
        juce::PopupMenu::dismissAllActiveMenus();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel = nullptr;
    }

    void systemRequestedQuit() override { quit(); }

    class MainWindow final : public juce::DocumentWindow
    {
    public:
        MainWindow (juce::MenuBarModel& menu, platform::FaceWarmUp& faces, std::unique_ptr<ThumbnailDecodes> thumbnails)
            : DocumentWindow ("Orvo Hub", juce::Colour (0xff1c1c1e), DocumentWindow::allButtons, false)
        {
            setUsingNativeTitleBar (true);
            // Where the menu bar lives inside the window, the window grows by its height so the
            // hub keeps its own sizes.
            const auto menuHeight = platform::menuBarHeight (*this);
            setResizable (true, true);
            setResizeLimits (1040, 620 + menuHeight, 2000, 1400 + menuHeight);
            centreWithSize (1280, 900 + menuHeight);

            // The native window first, hidden until everything is in it, so no half-made window
            // shows. The hub, which draws no text until its first frame, is made before the menu
            // bar, which measures its names at once: the faces have that long to be made.
            addToDesktop();
            setContentOwned (new HubComponent (platform::runningTranslocated(), std::move (thumbnails)), false);

            // Linux takes a window's icon from the program; macOS takes it from the bundle and
            // ignores this.
            if (auto* peer = getPeer())
                peer->setIcon (appicon::windowIcon());

            faces.ready();
            platform::installMenuBar (*this, &menu);
            setVisible (true);
        }

        void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }

        // So the window manager keeps the window within its resize limits.
        int getDesktopWindowStyleFlags() const override
        {
            return platform::mainWindowStyleFlags (DocumentWindow::getDesktopWindowStyleFlags(), isResizable());
        }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
    std::unique_ptr<hubui::HubLookAndFeel> lookAndFeel; // gone last: every window uses it
    Menu menu{ *this };
    std::unique_ptr<MainWindow> mainWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvoHubApp)
};

START_JUCE_APPLICATION (OrvoHubApp)
