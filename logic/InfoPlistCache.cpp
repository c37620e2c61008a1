#include "logic/InfoPlistCache.h"

#include "logic/BundleVersion.h"
#include "logic/FileText.h"

#include <algorithm>
#include <chrono>

std::int64_t InfoPlistCache::wallClockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::system_clock::now().time_since_epoch())
        .count();
}

InfoPlistCache::InfoPlistCache (Clock clock) : now (std::move (clock)) {}

bool stampSettled (const platform::FileStamp& stamp, std::int64_t readStartNs)
{
    return std::max (stamp.modifiedNs, stamp.changedNs) < readStartNs - InfoPlistCache::settleNs;
}

juce::String InfoPlistCache::version (const juce::File& bundle)
{
    const auto plist = bundle.getChildFile ("Contents/Info.plist");
    const auto path = plist.getFullPathName();

    // Taken before the stamp: whatever changes the file after this moment stamps it later.
    const auto readStart = now();
    const auto stamp = platform::fileStamp (plist);

    if (!stamp || stamp->folder)
    {
        entries.erase (path);
        return {};
    }

    if (const auto known = entries.find (path);
        known != entries.end() && known->second.settled && known->second.stamp == *stamp)
        return known->second.version;

    ++readCount;
    // Read after the stamp was taken, so the text is never older than the stamp it is kept with.
    auto found = plistVersion (fileText (plist));
    entries[path] = { *stamp, found, stampSettled (*stamp, readStart) };
    return found;
}
