#include "logic/HubUpdate.h"

#include "logic/CatalogueData.h"
#include "logic/InstallFlow.h"
#include "logic/InstallScript.h"
#include "logic/Locations.h"
#include "logic/OwnFolder.h"
#include "logic/ShellQuote.h"
#include "logic/SignatureCheck.h"
#include "platform/Platform.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <cstdlib>
#include <sys/wait.h>

namespace hubupdate
{
juce::String script (const juce::String& bundleId, const juce::String& sha256, const juce::String& signerRequirement)
{
    const juce::String failed = "{ echo failed > \"$STATUS\"; exit 1; }";
    juce::String s;
    auto line = [&s] (const juce::String& text) { s << text << "\n"; };

    line ("#!/bin/bash");
    line ("STATUS=\"$1\"; URL=\"$2\"; SIZE=\"$3\"; PID=\"$4\"; APP=\"$5\"; VERSION=\"$6\"; RUNNING=\"$7\"");
    line ("LOCK=\"$8\"; umask 022");
    // The hub that started the script is running now: its start time tells it from a process
    // that gets its id later. The lock holds this script's id and start time the same way.
    line ("START=$(ps -o lstart= -p \"$PID\" 2>/dev/null); ME=\"$$ $(ps -o lstart= -p $$ 2>/dev/null)\"");
    line ("same() { [ -n \"$START\" ] && [ \"$(ps -o lstart= -p \"$PID\" 2>/dev/null)\" = \"$START\" ]; }");
    line ("lock() {  # the lock folder, taken over from a script that is gone");
    line ("  local i h");
    line ("  for i in 1 2 3 4 5 6; do");
    line ("    mkdir -m 700 \"$LOCK\" 2>/dev/null && { echo \"$ME\" > \"$LOCK/pid\"; return 0; }");
    line ("    h=$(cat \"$LOCK/pid\" 2>/dev/null)");
    line ("    [ -z \"$h\" ] && [ $i -lt 4 ] && { sleep 0.2; continue; }");
    line ("    [ -n \"$h\" ] && [ \"$h\" = \"${h%% *} $(ps -o lstart= -p \"${h%% *}\" 2>/dev/null)\" ] && return 1");
    line ("    mv \"$LOCK\" \"$LOCK.stale.$$\" 2>/dev/null && rm -rf \"$LOCK.stale.$$\"");
    line ("  done; return 1");
    line ("}");
    line ("unlock() { [ \"$(cat \"$LOCK/pid\" 2>/dev/null)\" = \"$ME\" ] && rm -rf \"$LOCK\"; }");
    // A second update leaves the status and the folders to the one that runs.
    line ("lock || { echo \"Another update of the hub is running.\"; exit 1; }");
    line ("trap 'kill $(jobs -p) 2>/dev/null; [ -z \"$T\" ] || rm -rf \"$T\"; unlock' EXIT");
    line ("echo running > \"$STATUS\"");
    s << identityFunctions() << roomFunction();

    // The hub refuses these before it starts the script; the script keeps to the same limits.
    if (sha256.isEmpty())
        line ("echo " + shellQuote (installflow::noSizeOrChecksum ("the hub update")) + "; " + failed);

    line ("[ \"$SIZE\" -gt 0 ] 2>/dev/null || { echo " + shellQuote (installflow::noSizeOrChecksum ("the hub update")) +
          "; echo failed > \"$STATUS\"; exit 1; }");
    line ("T=$(mktemp -d /tmp/orvohub.XXXXXX)");
    line ("( room $(( SIZE < " + juce::String (maxArchiveBytes()) + " ? SIZE : " + juce::String (maxArchiveBytes()) +
          " )) 'Orvo Hub' \"$T\" \"${APP%/*}\" ) || " + failed);
    line (downloadCommand ("\"$URL\"", "$SIZE", "\"$T/h.zip\"") + " & CP=$!");
    line (progressPoll ("$CP", "$((S*95/SIZE))", "\"$T/h.zip\"", "\"$SIZE\"") + " & PP=$!");
    line ("wait $PP");
    line ("wait $CP || " + failed);

    if (sha256.isNotEmpty())
        line ("[ \"$(shasum -a 256 \"$T/h.zip\" | cut -d' ' -f1)\" = " + shellQuote (sha256) +
              " ] || { echo \"Checksum failed: $URL\"; echo failed > \"$STATUS\"; exit 1; }");
    line ("ditto -x -k \"$T/h.zip\" \"$T/x\" && [ -d \"$T/x/Orvo Hub.app\" ] || " + failed);
    // Writable by its owner alone before anything checks it, as the maker signed it.
    line ("chmod -R go-w \"$T/x/Orvo Hub.app\" || " + failed);
    // Only the hub: another of the maker's signed bundles would leave nothing that can update.
    line (identityCheck ("\"$T/x/Orvo Hub.app\"", { "Orvo Hub", bundleId, "Orvo Hub" }) + " || " + failed);
    line (signatureCheck ("\"$T/x/Orvo Hub.app\"", signerRequirement) + " || " + failed);
    // Only once the signature holds is the bundle's own word on its version worth reading.
    line ("orvo-version-check \"$T/x/Orvo Hub.app\" \"$VERSION\" \"$RUNNING\" || " + failed);
    line ("echo \"[100%]\"");
    line ("echo done > \"$STATUS\"");
    line ("osascript -e 'tell application id \"" + bundleId + "\" to quit' >/dev/null 2>&1");
    line ("for i in 1 2 3 4 5 6 7 8 9 10; do kill -0 \"$PID\" 2>/dev/null && same || break; sleep 0.5; done");
    line ("same && kill \"$PID\" 2>/dev/null; sleep 0.5");
    // The new bundle is copied next to the old one and switched in; when the copy or the switch
    // fails the old hub stays and is opened again.
    line ("N=\"$APP.orvo-new.$$\"; O=\"$APP.orvo-old\"; " +
          switchLine ({ "\"$APP\"", "\"$APP.orvo-new.\"", "\"$N\"", "\"$O\"" },
                      "\"$T/x/Orvo Hub.app\"",
                      "rm -rf \"$T\"; echo failed > \"$STATUS\"; unlock; open \"$APP\"; exit 1"));
    line ("xattr -dr com.apple.quarantine \"$APP\" 2>/dev/null");
    line ("rm -rf \"$T\"");
    // The new hub must not find the lock held: it would show an update that is over.
    line ("unlock");
    line ("open \"$APP\"");
    return s;
}

juce::String launchCommand (const juce::File& scriptFile,
                            const juce::File& status,
                            const juce::String& url,
                            juce::int64 size,
                            int pid,
                            const juce::File& bundle,
                            const juce::String& version,
                            const juce::String& runningVersion,
                            const juce::File& log,
                            const juce::File& lock)
{
    return "nohup /bin/bash " + shellQuote (scriptFile.getFullPathName()) + " " +
           shellQuote (status.getFullPathName()) + " " + shellQuote (url) + " " + shellQuote (juce::String (size)) +
           " " + shellQuote (juce::String (pid)) + " " + shellQuote (bundle.getFullPathName()) + " " +
           shellQuote (version) + " " + shellQuote (runningVersion) + " " + shellQuote (lock.getFullPathName()) +
           " > " + shellQuote (log.getFullPathName()) + " 2>&1 &";
}

bool launch (const juce::String& command)
{
    const auto pid = platform::startProcess ({ "/bin/sh", "-c", command });

    if (pid < 0)
        return false;

    int status = 0;

    while (::waitpid (pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

namespace
{
// ps's start time of a process, "" when there is none.
juce::String startTimeOf (int pid)
{
    if (pid <= 0)
        return {};

    juce::ChildProcess ps;

    if (!ps.start (juce::StringArray{ "ps", "-o", "lstart=", "-p", juce::String (pid) }))
        return {};

    const auto out = ps.readAllProcessOutput();
    ps.waitForProcessToFinish (5000);
    return out.trimCharactersAtEnd ("\r\n");
}
} // namespace

juce::File lockFolder()
{
    return locations::hubFolder().getChildFile ("hub-update.lock");
}

bool heldByLiveScript (const juce::File& lock)
{
    const auto held = lock.getChildFile ("pid").loadFileAsString().trimCharactersAtEnd ("\r\n");
    const auto pid = held.upToFirstOccurrenceOf (" ", false, false).getIntValue();
    return pid > 0 && held.fromFirstOccurrenceOf (" ", false, false) == startTimeOf (pid);
}

bool start (const juce::File& scriptFile,
            const juce::String& text,
            const juce::File& status,
            const juce::String& command,
            const juce::File& lock)
{
    // Only the text read back counts: a full disk or a folder in the way can leave an old script.
    if (!makeOwnFolder (scriptFile.getParentDirectory()) || !scriptFile.replaceWithText (text, false, false, "\n") ||
        scriptFile.loadFileAsString() != text)
        return false;

    scriptFile.setExecutePermission (true);

    if (!status.replaceWithText ("running", false, false, "\n") || !launch (command))
        return false;

    // The script takes the lock first of all, or ends at once saying why; a shell that could not
    // start it (a log that cannot be written, no bash) does neither.
    const auto end = juce::Time::getMillisecondCounter() + 3000;

    while (juce::Time::getMillisecondCounter() < end)
    {
        if (heldByLiveScript (lock) || status.loadFileAsString().trim() != "running")
            return true;

        juce::Thread::sleep (20);
    }

    return false;
}

int progressFromLog (const juce::String& text, int current)
{
    const auto close = text.lastIndexOf ("%]");

    if (close < 1)
        return current;

    const auto open = text.substring (0, close).lastIndexOfChar ('[');

    if (open < 0)
        return current;

    const auto value = std::atoi (text.substring (open + 1, close).trim().toRawUTF8());
    return juce::jmax (current, juce::jmin (value, 100));
}

juce::String logTail (const juce::File& log)
{
    juce::FileInputStream in (log);

    if (!in.openedOk())
        return {};

    const auto size = juce::jmax<juce::int64> (in.getTotalLength(), 0);
    in.setPosition (size > 4096 ? size - 4096 : 0);

    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes);
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto length = std::find (data, data + bytes.getSize(), '\0') - data;
    return juce::String::fromUTF8 (data, static_cast<int> (length));
}

juce::String runningVersion()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        return app->getApplicationVersion();

    return ORVO_HUB_VERSION;
}

juce::String failureMessage()
{
    return "Hub update failed. The log is in ~/Library/Logs/Orvo Hub/hub-update.log";
}

juce::String startedMessage()
{
    return "Updating Orvo Hub. It'll close and reopen by itself when it's ready.";
}

juce::String translocatedMessage()
{
    return "Move Orvo Hub to your Applications folder so it can update itself.";
}

juce::String badHashMessage()
{
    return "Orvo Hub wasn't updated: the download site's checksum for it isn't valid.";
}

namespace
{
juce::File shownMark (const juce::File& logFolder)
{
    return logFolder.getChildFile ("hub-update.shown");
}
} // namespace

bool unshownFailure (const juce::File& logFolder)
{
    return logFolder.getChildFile ("hub-update.status").loadFileAsString().trim() == "failed" &&
           !shownMark (logFolder).exists();
}

void markFailureShown (const juce::File& logFolder)
{
    shownMark (logFolder).create();
}

void forgetShownFailure (const juce::File& logFolder)
{
    shownMark (logFolder).deleteFile();
}

juce::String notInBundleLine (const juce::File& executable)
{
    return "Update not started: this Orvo Hub runs from " + executable.getFullPathName() +
           ", not from its own app bundle, so there is nothing it may replace.";
}
} // namespace hubupdate
