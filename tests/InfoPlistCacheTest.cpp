#include "logic/InfoPlistCache.h"
#include "logic/BundleVersion.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::int64_t hourNs = 3600LL * 1000000000LL;

// As though every read came an hour after the file's last change, so every stamp is trusted and
// only the stamp decides whether the file is read again.
std::int64_t anHourLater()
{
    return InfoPlistCache::wallClockNs() + hourNs;
}

juce::String plistText (const juce::String& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "  <key>CFBundleShortVersionString</key>\n  <string>" +
           version + "</string>\n</dict>\n</plist>\n";
}

// Sets a file's modification time to the nanosecond, as a copy that keeps times would.
bool setModifiedNs (const juce::File& file, std::int64_t ns)
{
    const timespec times[2] = { { 0, UTIME_OMIT },
                                { static_cast<time_t> (ns / 1000000000), static_cast<long> (ns % 1000000000) } };
    return ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0) == 0;
}

// Writes into the file itself, keeping its inode, as an editor that saves in place does.
bool rewriteInPlace (const juce::File& file, const juce::String& text)
{
    juce::FileOutputStream out (file);

    if (!out.openedOk() || !out.setPosition (0) || out.truncate().failed())
        return false;

    return out.writeText (text, false, false, nullptr);
}

// A bundle in a folder of its own. Public: the steps below change it from outside.
class PlistCache : public ::testing::Test
{
public:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory().wasOk()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File plist() const { return bundle.getChildFile ("Contents/Info.plist"); }

    bool write (const juce::File& where, const juce::String& text) const
    {
        return where.getParentDirectory().createDirectory().wasOk() && where.replaceWithText (text, false, false, "\n");
    }

    std::int64_t modifiedNs() const
    {
        const auto stamp = platform::fileStamp (plist());
        return stamp ? stamp->modifiedNs : 0;
    }

    // A new copy of the bundle built beside it and switched into its place, as an install does.
    bool replaceBundle (const juce::String& text, std::int64_t keepModifiedNs) const
    {
        const auto fresh = folder.getChildFile ("Korvel.component.new");
        const auto old = folder.getChildFile ("Korvel.component.old");
        const auto freshPlist = fresh.getChildFile ("Contents/Info.plist");
        return write (freshPlist, text) && setModifiedNs (freshPlist, keepModifiedNs) && bundle.moveFileTo (old) &&
               fresh.moveFileTo (bundle) && old.deleteRecursively();
    }

    juce::File folder{ juce::File::createTempFile ("orvo-plist-cache") };
    juce::File bundle{ folder.getChildFile ("Korvel.component") };
};

struct Step
{
    const char* name;
    std::function<bool (PlistCache&)> change; // false when the change could not be made
    bool expectRead;
};

// Every step changes the bundle the way something on a producer's Mac may, one after the other;
// after each the cached version must be the one a direct read gives, read again only when the
// file is not the one read before. (A same-size rewrite in place, which can keep the whole stamp,
// is the next test's.)
TEST_F (PlistCache, GivesWhatADirectReadGivesAcrossChanges)
{
    const Step steps[] = {
        { "firstLook", [] (PlistCache& t) { return t.write (t.plist(), plistText ("1.0.0")); }, true },
        { "unchanged", [] (PlistCache&) { return true; }, false },
        { "sameSecondRewriteOfAnotherSize",
          [] (PlistCache& t)
          {
              const auto before = t.modifiedNs();
              return t.write (t.plist(), plistText ("1.0.10")) && setModifiedNs (t.plist(), before);
          },
          true },
        { "unchangedAgain", [] (PlistCache&) { return true; }, false },
        { "touchedWithANewTime",
          [] (PlistCache& t) { return setModifiedNs (t.plist(), t.modifiedNs() + 1000000000); },
          true },
        { "replacedBySameSizeSameTime",
          [] (PlistCache& t) { return t.replaceBundle (plistText ("1.0.12"), t.modifiedNs()); },
          true },
        { "plistRemoved", [] (PlistCache& t) { return t.plist().deleteFile(); }, false },
        { "plistIsAFolder", [] (PlistCache& t) { return t.plist().createDirectory().wasOk(); }, false },
        { "plistBack",
          [] (PlistCache& t) { return t.plist().deleteRecursively() && t.write (t.plist(), plistText ("3.0")); },
          true },
        { "binaryPlist",
          [] (PlistCache& t)
          {
              const char bytes[] = "bplist00\xd1\x01\x02_\x10\x1a"
                                   "CFBundleShortVersionString"
                                   "U1.2.3";
              return t.plist().replaceWithData (bytes, sizeof (bytes));
          },
          true },
        { "linkToAnotherFile",
          [] (PlistCache& t)
          {
              const auto a = t.folder.getChildFile ("a.plist");
              return t.write (a, plistText ("4.0")) && t.plist().deleteFile() && a.createSymbolicLink (t.plist(), true);
          },
          true },
        { "linkRepointedToASameSizeSameTimeFile",
          [] (PlistCache& t)
          {
              const auto b = t.folder.getChildFile ("b.plist");
              return t.write (b, plistText ("4.1")) && setModifiedNs (b, t.modifiedNs()) && t.plist().deleteFile() &&
                     b.createSymbolicLink (t.plist(), true);
          },
          true },
        { "linkDangling", [] (PlistCache& t) { return t.folder.getChildFile ("b.plist").deleteFile(); }, false },
        { "bundleRemoved", [] (PlistCache& t) { return t.bundle.deleteRecursively(); }, false },
    };

    InfoPlistCache cache (anHourLater);

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        ASSERT_TRUE (step.change (*this));
        const auto readsBefore = cache.reads();

        EXPECT_EQ (cache.version (bundle), bundleVersion (bundle));
        EXPECT_EQ (cache.reads() - readsBefore, step.expectRead ? 1 : 0);
    }
}

// A rewrite within one tick of the file system's clock can leave the whole stamp as it was, so a
// file that changed just before it was read is read again on every look until it has settled.
TEST_F (PlistCache, AFileThatChangedJustBeforeItsReadIsReadAgain)
{
    InfoPlistCache cache;
    ASSERT_TRUE (write (plist(), plistText ("1.0.0")));
    EXPECT_EQ (cache.version (bundle), "1.0.0");

    const auto before = modifiedNs();
    ASSERT_TRUE (rewriteInPlace (plist(), plistText ("1.0.1")) && setModifiedNs (plist(), before));
    EXPECT_EQ (cache.version (bundle), "1.0.1");
    EXPECT_EQ (cache.version (bundle), "1.0.1");
    EXPECT_EQ (cache.reads(), 3);
}

TEST (PlistStamp, TrustedOnlyWhenItsLastChangeLiesWellBeforeTheRead)
{
    struct Row
    {
        const char* name;
        std::int64_t modifiedBeforeRead;
        std::int64_t changedBeforeRead;
        bool settled;
    };

    const auto settle = InfoPlistCache::settleNs;
    const Row rows[] = {
        { "bothLongAgo", hourNs, hourNs, true },
        { "modifiedJustBefore", 1000, hourNs, false },
        // A copy that keeps the archive's old times is still new to the disk.
        { "oldTimeKeptByACopy", hourNs, 1000, false },
        { "exactlyTheSettlingTime", settle, settle, false },
        { "justOverTheSettlingTime", settle + 1, settle + 1, true },
    };

    const std::int64_t readStart = 1'800'000'000LL * 1'000'000'000LL;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        platform::FileStamp stamp;
        stamp.modifiedNs = readStart - row.modifiedBeforeRead;
        stamp.changedNs = readStart - row.changedBeforeRead;
        EXPECT_EQ (stampSettled (stamp, readStart), row.settled);
    }
}

TEST (PlistStamp, FollowsLinksAndTellsFoldersAndMissingFiles)
{
    const auto folder = juce::File::createTempFile ("orvo-stamp");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto file = folder.getChildFile ("file");
    const auto link = folder.getChildFile ("link");
    ASSERT_TRUE (file.replaceWithText ("twelve bytes"));
    ASSERT_TRUE (file.createSymbolicLink (link, true));

    const auto ofFile = platform::fileStamp (file);
    const auto ofLink = platform::fileStamp (link);
    const auto ofFolder = platform::fileStamp (folder);
    ASSERT_TRUE (ofFile && ofLink && ofFolder);
    EXPECT_EQ (*ofLink, *ofFile);
    EXPECT_EQ (ofFile->size, 12);
    EXPECT_FALSE (ofFile->folder);
    EXPECT_TRUE (ofFolder->folder);
    EXPECT_FALSE (platform::fileStamp (folder.getChildFile ("missing")).has_value());

    ASSERT_TRUE (file.deleteFile());
    EXPECT_FALSE (platform::fileStamp (link).has_value());
    folder.deleteRecursively();
}
} // namespace
