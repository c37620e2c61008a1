/*
 * Takes a file's identity, size and times from one stat() call, so the fields come from a single
 * look at it, with each time as nanoseconds in one integer.
 */
#include "platform/FileStamp.h"

#include <sys/stat.h>

// The two systems name the same nanosecond stamps differently.
#if defined(__APPLE__)
#define ORVO_STAT_TIME(info, which) (info).st_##which##timespec
#else
// With m for which, this pastes together st_mtim.
#define ORVO_STAT_TIME(info, which) (info).st_##which##tim
#endif

namespace platform
{
std::optional<FileStamp> fileStamp (const juce::File& file)
{
    struct stat info;

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;

    // Widened before multiplying, so the product is 64-bit: 2 s and 5 ns give 2000000005.
    const auto ns = [] (const timespec& t)
    { return static_cast<std::int64_t> (t.tv_sec) * 1000000000 + static_cast<std::int64_t> (t.tv_nsec); };

    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t> (info.st_dev);
    stamp.inode = static_cast<std::uint64_t> (info.st_ino);
    stamp.size = static_cast<std::int64_t> (info.st_size);
    stamp.modifiedNs = ns (ORVO_STAT_TIME (info, m));
    stamp.changedNs = ns (ORVO_STAT_TIME (info, c));
    stamp.folder = S_ISDIR (info.st_mode);
    return stamp;
}
} // namespace platform
