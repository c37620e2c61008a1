#pragma once

#include <juce_core/juce_core.h>

// The hub replacing itself: a detached bash script downloads the release, checks its signature and
// its version, asks the running hub to quit, switches the bundle and opens the new one. The hub
// only watches the status file and the log the script writes.
namespace hubupdate
{
// The script; its arguments are the status file, the URL, the size, the hub's process id, the
// path of the running bundle, the version the site named, the running hub's version and the lock
// folder. It takes the lock before anything else (a live holder: it ends, touching nothing), and
// leaves nothing in /tmp however it ends. It ends the old hub only while its process id still
// has the start time it had when the script began. With a
// sha256 the download is checked against it before unpacking. The unpacked bundle must pass the
// signature check against signerRequirement (platform::signerRequirement, "" on Linux) and say the
// named version, newer than the running one (orvo-version-check), before anything is replaced.
juce::String script (const juce::String& bundleId, const juce::String& sha256, const juce::String& signerRequirement);

// The command line handed to the system shell; every word is quoted.
juce::String launchCommand (const juce::File& script,
                            const juce::File& status,
                            const juce::String& url,
                            juce::int64 size,
                            int pid,
                            const juce::File& bundle,
                            const juce::String& version,
                            const juce::String& runningVersion,
                            const juce::File& log,
                            const juce::File& lock);

// The lock folder a running script holds (made with mkdir, so only one script can): its file pid
// says the script's process id and ps's start time of it.
juce::File lockFolder();

// The lock names a process that is running and started when the lock says: a script still at
// work, not one that is gone and whose id another process may have by now.
bool heldByLiveScript (const juce::File& lock);

// Writes the script's text, says "running" in the status file and launches the command; false
// at once when the script cannot be written, or when within 3 s neither the lock is taken nor the
// status changed (the shell could not start the script).
bool start (const juce::File& script,
            const juce::String& text,
            const juce::File& status,
            const juce::String& command,
            const juce::File& lock);

// Runs the launch command through /bin/sh as the C library's system would, except that the shell,
// and so the script it leaves running, gets none of the hub's descriptors beyond the standard
// three. True when the shell exited with 0; the script goes on by itself.
bool launch (const juce::String& command);

// The highest percentage the log's text shows, never below current and never above 100.
int progressFromLog (const juce::String& logText, int current);

// The last bytes of the log (at most 4096), read as UTF-8 up to a zero byte; "" when unreadable.
juce::String logTail (const juce::File& log);

// The version of the hub that is running: the application's, or the build's outside an app.
juce::String runningVersion();

juce::String failureMessage();
juce::String startedMessage();
juce::String translocatedMessage(); // a translocated hub cannot update itself
juce::String badHashMessage();      // the site's "sha256" is no hash: nothing is started

// A "failed" in the status file that no hub has shown yet: an update that broke after the hub
// had quit for it (the script then reopens the old hub), or one that no hub was watching.
bool unshownFailure (const juce::File& logFolder);

// Remembers that the failure in the status file has been shown, so no later start repeats it;
// starting an update forgets it again.
void markFailureShown (const juce::File& logFolder);
void forgetShownFailure (const juce::File& logFolder);

// The log's only line when the hub refuses to start an update because the executable does not
// run from the hub's own bundle: the failure message sends the user to the log.
juce::String notInBundleLine (const juce::File& executable);
} // namespace hubupdate
