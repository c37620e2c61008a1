#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

// A /tmp of its own for the calling thread and whatever it starts from then on (the hub's runner
// thread and the scripts it runs): a small file system mounted in a private mount namespace, so
// a test can fill it and list it without meeting anyone else's files. Folders the test already
// keeps under the old /tmp are bound back in at their paths. Needs root.
class PrivateTmp final
{
public:
    PrivateTmp() = default;
    ~PrivateTmp() { release(); }

    // Unmounts, so the old /tmp shows again, and goes back to the machine's namespace if no other
    // thread shares this one's file-system state by now (else the thread stays in its copy of it,
    // which shows the same files).
    void release()
    {
        for (int i = bound.size(); --i >= 0;)
            ::umount2 (bound[i].toRawUTF8(), MNT_DETACH);

        bound.clear();

        if (mounted)
            ::umount2 ("/tmp", MNT_DETACH);

        mounted = false;

        if (ownNamespace >= 0)
        {
            ::setns (ownNamespace, CLONE_NEWNS);
            ::close (ownNamespace);
        }

        if (oldTmp >= 0)
            ::close (oldTmp);

        ownNamespace = oldTmp = -1;
    }

    // "" when /tmp is now a file system of that many bytes holding only the kept folders, else why
    // not.
    juce::String mount (juce::int64 bytes, const juce::Array<juce::File>& keep)
    {
        ownNamespace = ::open ("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);

        if (ownNamespace < 0)
            return "cannot open the mount namespace";

        if (::unshare (CLONE_NEWNS) != 0)
            return "unshare: " + juce::String (std::strerror (errno));

        if (::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return "making / private: " + juce::String (std::strerror (errno));

        // The old /tmp as this namespace has it, to bind from once the new one covers it.
        oldTmp = ::open ("/tmp", O_PATH | O_DIRECTORY | O_CLOEXEC);

        if (oldTmp < 0)
            return "cannot open /tmp";

        const auto options = "size=" + juce::String (bytes) + ",mode=1777";

        if (::mount ("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, options.toRawUTF8()) != 0)
            return "mounting /tmp: " + juce::String (std::strerror (errno));

        mounted = true;

        for (auto& folder : keep)
        {
            const auto relative = folder.getRelativePathFrom (juce::File ("/tmp"));

            if (!folder.isAChildOf (juce::File ("/tmp")))
                continue;

            const auto from = "/proc/self/fd/" + juce::String (oldTmp) + "/" + relative;
            folder.createDirectory();

            if (::mount (from.toRawUTF8(), folder.getFullPathName().toRawUTF8(), nullptr, MS_BIND, nullptr) != 0)
                return "binding " + folder.getFullPathName() + ": " + juce::String (std::strerror (errno));

            bound.add (folder.getFullPathName());
            keptNames.addIfNotAlreadyThere (relative.upToFirstOccurrenceOf ("/", false, false));
        }

        baseline = used();
        return {};
    }

    // Bytes in use on the small /tmp now.
    static juce::int64 used()
    {
        struct statvfs s
        {
        };

        if (::statvfs ("/tmp", &s) != 0)
            return -1;

        return static_cast<juce::int64> (s.f_blocks - s.f_bfree) * static_cast<juce::int64> (s.f_frsize);
    }

    juce::int64 usedAtStart() const { return baseline; }

    // What is in /tmp but the kept folders.
    juce::StringArray leftovers() const
    {
        juce::StringArray names;

        for (const auto& entry : juce::RangedDirectoryIterator (
                 juce::File ("/tmp"), false, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
            if (!keptNames.contains (entry.getFile().getFileName()))
                names.add (entry.getFile().getFileName());

        names.sort (false);
        return names;
    }

    void removeLeftovers() const
    {
        for (auto& name : leftovers())
            juce::File ("/tmp").getChildFile (name).deleteRecursively();
    }

private:
    int ownNamespace = -1;
    int oldTmp = -1;
    bool mounted = false;
    juce::StringArray bound, keptNames;
    juce::int64 baseline = 0;

    JUCE_DECLARE_NON_COPYABLE (PrivateTmp)
};

// The most of the small /tmp in use while it lives, sampled by a thread that shares its view.
class PeakUse final
{
public:
    PeakUse()
        : sampler (
              [this]
              {
                  while (!stop)
                  {
                      peak = juce::jmax (peak.load(), PrivateTmp::used());
                      std::this_thread::sleep_for (std::chrono::microseconds (500));
                  }
              })
    {
    }

    ~PeakUse() { finish(); }

    juce::int64 finish()
    {
        stop = true;

        if (sampler.joinable())
            sampler.join();

        return peak;
    }

private:
    std::atomic<bool> stop{ false };
    std::atomic<juce::int64> peak{ 0 };
    std::thread sampler;

    JUCE_DECLARE_NON_COPYABLE (PeakUse)
};
