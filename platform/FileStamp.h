#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

namespace platform
{
// What the file system keeps about a file that moves whenever its contents may have: which file
// it is (device and inode), its size, and its last modification and status change to the
// nanosecond. A file written again, touched, renamed over or replaced by a new one differs in at
// least one of them, except for a rewrite of the same size within one tick of the file system's
// clock.
struct FileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool folder = false;

    bool operator== (const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs &&
               changedNs == other.changedNs && folder == other.folder;
    }

    bool operator!= (const FileStamp& other) const { return !(*this == other); }
};

// The stamp of what the path names, following symbolic links; nothing when there is nothing to
// examine (missing, a dangling link, a folder on the way that can't be searched).
std::optional<FileStamp> fileStamp (const juce::File& file);
} // namespace platform
