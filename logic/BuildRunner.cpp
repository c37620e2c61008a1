#include "logic/BuildRunner.h"

#include "logic/ChildPipe.h"
#include "logic/OwnFolder.h"
#include "logic/ProgressMarkers.h"
#include "logic/ShellQuote.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

bool scriptSucceeded (bool exitedNormally, int exitStatus)
{
    return !(exitedNormally && exitStatus != 0);
}

juce::String startFailure (const juce::String& why)
{
    return "Couldn't start the install script: " + why;
}

namespace
{
// Makes every folder below (not through links) writable and searchable by its owner, as an
// unpacked bundle may hold folders that are not, then removes it all. No process of its own: the
// system may be refusing them.
void removeJobFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    struct stat info
    {
    };

    if (::lstat (path.toRawUTF8(), &info) != 0 || !S_ISDIR (info.st_mode))
        return;

    ::chmod (path.toRawUTF8(), (info.st_mode & 07777) | S_IRWXU);

    if (auto* dir = ::opendir (path.toRawUTF8()))
    {
        while (auto* entry = ::readdir (dir))
            if (std::strcmp (entry->d_name, ".") != 0 && std::strcmp (entry->d_name, "..") != 0)
                removeJobFolder (folder.getChildFile (juce::String::fromUTF8 (entry->d_name)));

        ::closedir (dir);
    }

    folder.deleteRecursively (false);
}
} // namespace

BuildRunner::BuildRunner() : juce::Thread ("Orvo builds")
{
    // Made here, on the message thread, so the runner thread only ever copies it.
    masterReference.getSharedPointer (this);
}

BuildRunner::~BuildRunner()
{
    stopThread (stopTimeoutMs);
    masterReference.clear();
}

void BuildRunner::add (int index, const juce::String& script, const juce::String& log)
{
    const juce::ScopedLock lock (queueLock);
    jobs.push_back ({ index, script, log });

    if (!started)
    {
        started = true;
        startThread();
    }

    notify();
}

bool BuildRunner::isIdle() const
{
    const juce::ScopedLock lock (queueLock);
    return !running && jobs.empty();
}

void BuildRunner::run()
{
    while (!threadShouldExit())
    {
        Job job;
        bool haveJob = false;
        {
            const juce::ScopedLock lock (queueLock);

            if (!jobs.empty())
            {
                job = jobs.front();
                jobs.pop_front();
                haveJob = true;
            }

            running = haveJob;
        }

        if (!haveJob)
        {
            wait (500);
            continue;
        }

        const bool ok = runJob (job);

        {
            const juce::ScopedLock lock (queueLock);
            running = false;
        }

        postFinished (job.index, ok);
    }
}

bool BuildRunner::runJob (const Job& job)
{
    const juce::File logFile (job.log);
    makeOwnFolder (logFile.getParentDirectory());
    logFile.replaceWithText ({});

    const juce::File script (job.script);

    // The script's folder in /tmp is made here and removed here once the job is over: a script
    // ended by a signal, or refused the processes its own clean-up needs, leaves it behind. Where
    // none can be made the script makes its own.
    char pattern[] = "/tmp/orvo.XXXXXX";
    const auto jobFolder = ::mkdtemp (pattern) != nullptr ? juce::File (juce::String (pattern)) : juce::File();

    // exec: the script is the child itself, so a script ended by a signal is seen as one and not
    // as the exit status a shell in between would make of it.
    const auto command = "cd \"" + script.getParentDirectory().getFullPathName() +
                         "\" && ORVO_JOB_FOLDER=" + shellQuote (jobFolder.getFullPathName()) +
                         " TERM=dumb exec /bin/bash \"" + job.script + "\" < /dev/null 2>&1";
    bool over = false;
    const auto ok = runScript (job.index, logFile, command, over);

    // Not while anything the script started may still be using it.
    if (over)
        removeJobFolder (jobFolder);

    return ok;
}

bool BuildRunner::runScript (int index, const juce::File& logFile, const juce::String& command, bool& over)
{
    bool logEndedWithCr = false;

    auto log = [&] (const juce::String& text)
    {
        if (auto out = logFile.createOutputStream(); out != nullptr && out->openedOk())
            out->writeText (withCrLf (text, logEndedWithCr), false, false, nullptr);
    };

    ChildPipe child;

    // The system can refuse a process (too many running, too little memory): the item then fails
    // with nothing of the script in its log, so the log says why.
    if (!child.start ({ "/bin/bash", "-c", command }))
    {
        log (startFailure (child.startError()) + "\n");
        over = true;
        return false;
    }

    ProgressMarkers markers;
    char buffer[95 + 3];
    size_t carried = 0; // bytes of a character cut by the previous read

    auto handle = [&] (size_t size)
    {
        const auto keep = incompleteUtf8Tail (buffer, size);
        const auto text = outputText (buffer, size - keep);
        std::memmove (buffer, buffer + size - keep, keep);
        carried = keep;

        if (text.isEmpty())
            return;

        log (text);

        for (auto percent : markers.add (text))
            postProgress (index, percent);
    };

    while (!threadShouldExit())
    {
        const auto got = child.readAvailable (buffer + carried, 95);

        if (got > 0)
        {
            handle (carried + got);
            continue;
        }

        if (child.hasEnded())
        {
            // Output written just before the end may still be in the pipe, and what a killed
            // script started may still be running with its output, one of them perhaps the
            // switch into place: the job is over once they have all finished, or given up on.
            const auto giveUp = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (leftoverTimeoutMs);

            while (!threadShouldExit() && juce::Time::getMillisecondCounter() < giveUp)
            {
                if (const auto rest = child.readAvailable (buffer + carried, 95))
                    handle (carried + rest);
                else if (child.outputClosed())
                    break;
                else
                    child.waitForOutput (10, stopSignal.fd());
            }

            break;
        }

        // Output wakes the read at once; the time-out is for a script that ends while what it
        // started still holds the pipe.
        child.waitForOutput (50, stopSignal.fd());
    }

    // The hub is stopping: no download or copy of this job goes on after it.
    if (threadShouldExit())
        child.endGroup (stopGraceMs, stopKillWaitMs);

    if (!child.hasEnded())
        return true; // not gone even after SIGKILL; the disk decides

    over = child.outputClosed();
    return scriptSucceeded (child.exitedNormally(), child.exitStatus());
}

void BuildRunner::postProgress (int index, int percent)
{
    juce::WeakReference<BuildRunner> self (this);
    juce::MessageManager::callAsync (
        [self, index, percent]
        {
            if (auto* runner = self.get(); runner != nullptr && runner->onProgress)
                runner->onProgress (index, percent);
        });
}

void BuildRunner::postFinished (int index, bool ok)
{
    juce::WeakReference<BuildRunner> self (this);
    juce::MessageManager::callAsync (
        [self, index, ok]
        {
            if (auto* runner = self.get(); runner != nullptr && runner->onFinished)
                runner->onFinished (index, ok);
        });
}
