#pragma once

#include "platform/FileStamp.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>

// The versions of installed bundles, each Info.plist read again only when the file may have
// changed: the same path with the same stamp (device, inode, size, modification and status
// change to the nanosecond) gives what was read before. A stamp that was still recent when the
// file was read is never trusted, because a file system's clock moves in ticks (coarse on Linux,
// a second on HFS+, two on FAT): a rewrite of the same size within that tick leaves every field
// as it was.
class InfoPlistCache final
{
public:
    // Wall-clock now, in nanoseconds since 1970, as the file systems stamp files.
    using Clock = std::function<std::int64_t()>;
    static std::int64_t wallClockNs();

    explicit InfoPlistCache (Clock clock = wallClockNs);

    // What bundleVersion (bundle) gives.
    juce::String version (const juce::File& bundle);

    // How many times a file was actually read.
    int reads() const { return readCount; }

    // How long after its last change a file must have been read for its stamp to be trusted.
    static constexpr std::int64_t settleNs = 2'000'000'000;

private:
    struct Entry
    {
        platform::FileStamp stamp;
        juce::String version;
        bool settled = false;
    };

    Clock now;
    std::map<juce::String, Entry> entries;
    int readCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPlistCache)
};

// Whether a file with this stamp, read after readStartNs, can change again only into a different
// stamp: its last change lies far enough before the read that any later one falls on a later tick.
bool stampSettled (const platform::FileStamp& stamp, std::int64_t readStartNs);
