#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace juce
{
class DocumentWindow;
class Font;
class MenuBarModel;
class Typeface;
} // namespace juce

// What differs between macOS and the Linux development machines. Each system has one source
// file under platform/; nothing else in the tree asks which system it is on.
namespace platform
{
// The user's home: HOME when it names a folder, else the account's home as the system knows it.
// Every folder the hub reads or writes lies below it, on macOS too, so the hub's paths and the
// $HOME paths inside its scripts always agree and a test or the demo run with a HOME of its own
// never reaches the user's Library.
juce::File homeFolder();

// The decision itself: home is the environment's HOME (nullptr when unset), systemHome the
// account's home folder.
juce::File homeFromEnvironment (const char* home, const juce::File& systemHome);

// The user's Library folder: Library in the home above, on every system.
juce::File libraryFolder();

// "Menlo" where the system has it, else the system's monospaced face.
juce::String monospacedTypefaceName();

// A face of the platform's own for the font that draws exactly what the framework's face for it
// draws, or nullptr to use the framework's. On Linux with JUCE 7 it kerns each pair of characters
// when a text first puts them side by side, where the framework's face kerns every new glyph
// against the whole font: most of the work of a first frame.
juce::ReferenceCountedObjectPtr<juce::Typeface> typefaceForFont (const juce::Font& font);

// The .app bundle whose Contents/MacOS holds the running executable, or File() when the
// executable lives outside a bundle (a bare build or a test binary).
juce::File runningBundle();

// Whether the running bundle is a translocated copy: a quarantined app opened where it was
// downloaded runs from a read-only folder of the system's, so it cannot replace itself. macOS asks
// the system (SecTranslocateIsTranslocatedURL) and falls back on the path; translocatedPath is
// that path's test alone.
bool runningTranslocated();
bool translocatedPath (const juce::File& bundle);

// Puts the bundle's own command-line tools at the front of PATH, so the install scripts find them:
// on Linux Contents/Resources/bin, the stand-ins for the Mac's tools and the hub's own; on macOS
// Contents/Helpers, the hub's own (orvo-exchange, orvo-version-check) alone.
void addBundledToolsToPath();

// What the scripts' signature check requires of a bundle's signer, as codesign's requirement
// text for a bundle that must carry this CFBundleIdentifier: on macOS the identifier and the
// maker's team built in (ORVO_SIGNING_TEAM_ID, see macSignerRequirement); "" on Linux, where the
// codesign stand-in accepts only the key the hub's own bundle carries and the scripts compare the
// identifier in the Info.plist.
juce::String signerRequirement (const juce::String& identifier);

// Shows a file or folder in the file manager: Finder's reveal on macOS, the folder that holds it
// on Linux. These three return as soon as the system has been asked, never waiting for what
// they start; false when the target is missing or nothing could be started.
bool revealFile (const juce::File& file);

// Opens a document with the system's default application for it.
bool openFile (const juce::File& file);

// Starts an application bundle as a double click in Finder would, apart from the hub: quitting
// the hub leaves it running. executableName is the bundle's CFBundleExecutable, read by the
// caller: Linux starts Contents/MacOS/<executableName>, macOS finds the executable itself.
bool launchBundle (const juce::File& bundle, const juce::String& executableName);

// Moves a file or folder to the user's Trash, from which the file manager can put it back:
// Finder's Trash on macOS; on Linux the home Trash as freedesktop file managers keep it
// (~/.local/share/Trash with files/ and info/, made when missing, and an info/NAME.trashinfo
// holding the original path and the date), under a name of its own when NAME is taken. A
// symbolic link goes as the link, never what it points at. Nothing is copied: on Linux an entry
// on another file system than the Trash stays where it is. True only when it has left its place.
bool moveToTrash (const juce::File& file);

// Starting programs. Whatever the hub starts gets standard input, output and error and no other
// descriptor of the hub's (the framework's sockets, the quit pipe, a pipe another thread is
// setting up): a child that kept the write end of someone's pipe would keep it from ever closing.

// A pipe whose ends are closed on exec, from the moment they exist where the system can make
// them so (not macOS), so nothing another thread starts meanwhile inherits them. False when no
// pipe could be made.
bool makePipe (int (&ends)[2]);

// Where a started program goes: into the hub's process group, or into a new one whose id is the
// child's process id, so that the child and everything it starts can be signalled as one.
enum class ProcessGroup
{
    hub,
    own
};

// Starts arguments[0] (looked up on PATH) with the hub's environment and default signals.
// input, output and error are the descriptors the child gets in those places; -1 passes on the
// hub's own. The child's process id, which the caller reaps, or -1 when nothing was started, errno
// then saying why.
int startProcess (const juce::StringArray& arguments,
                  int input = -1,
                  int output = -1,
                  int error = -1,
                  ProcessGroup group = ProcessGroup::hub);

// The height a window gains when installMenuBar shows its menu in it, which the window adds so
// its content keeps its size; known before the window is on the screen, and with no face made.
int menuBarHeight (juce::DocumentWindow& window);

// Shows the menu model: the system's menu bar on macOS, the window's own menu bar, menuBarHeight
// high, on Linux.
void installMenuBar (juce::DocumentWindow& window, juce::MenuBarModel* model);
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
