#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace juce
{
class DocumentWindow;
class MenuBarModel;
} // namespace juce

// What differs between macOS and the Linux development machines. Each system has one source
// file under platform/; nothing else in the tree asks which system it is on.
namespace platform
{
// The user's Library folder: ~/Library on every system, so the hub's paths and the
// $HOME/Library paths inside its scripts always agree.
juce::File libraryFolder();

// "Menlo" where the system has it, else the system's monospaced face.
juce::String monospacedTypefaceName();

// The .app bundle whose Contents/MacOS holds the running executable, or File() when the
// executable lives outside a bundle (a bare build or a test binary).
juce::File runningBundle();

// Puts the bundle's own command-line tools (Contents/Resources/bin) at the front of PATH, so the
// install scripts find them. On macOS the system's tools are used and this does nothing.
void addBundledToolsToPath();

// Shows a file or folder in the file manager: Finder's reveal on macOS, the folder that holds it
// on Linux. These three return as soon as the system has been asked, never waiting for what
// they start; false when the target is missing or nothing could be started.
bool revealFile (const juce::File& file);

// Opens a document with the system's default application for it.
bool openFile (const juce::File& file);

// Starts an application bundle as a double click in Finder would, apart from the hub: quitting
// the hub leaves it running.
bool launchBundle (const juce::File& bundle);

// Shows the menu model: the system's menu bar on macOS, the window's own menu bar on Linux.
// Gives the height the window gains, which the window adds so its content keeps its size.
int installMenuBar (juce::DocumentWindow& window, juce::MenuBarModel* model);
void removeMenuBar (juce::DocumentWindow& window);

// The style flags the main window's native window is made with, from the framework's own. A
// window manager is given the size limits only of a window whose flags say it is resizable,
// which JUCE 8 no longer says on Linux for a native title bar; macOS's flags are the framework's.
int mainWindowStyleFlags (int frameworkFlags, bool resizable);

// Lets others find this process by its bundle identifier (on Linux a pid file under
// ~/Library/Caches, read by the osascript stand-in that asks the hub to quit).
void registerRunningApp (const juce::String& bundleId);
void unregisterRunningApp (const juce::String& bundleId);

// One hub per user. macOS's framework lock lives in the user's Library, so a second launch by
// the same user ends; the framework's Linux lock is one file for the whole machine, so on Linux
// the platform keeps the same per-user lock itself (~/Library/Caches/com.juce.locks).
// claimSingleInstance is true when this process may run: it holds the lock until it ends.
bool frameworkKeepsSingleInstance();
bool claimSingleInstance (const juce::String& appName);

// Routes the system's quit requests (SIGTERM and SIGINT on Linux) to the given call on the
// message thread. The framework already does this on macOS.
void installQuitHandler (std::function<void()> onQuit);
void removeQuitHandler();
} // namespace platform
