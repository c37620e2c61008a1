#include "support/SelfUpdate.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The self-update script run for real against a loopback site, for what its log tells the hub.
namespace
{
// The log's download markers ("[ N%]" lines) as (line, percentage), in order.
std::vector<std::pair<int, int>> markersIn (const juce::StringArray& lines)
{
    std::vector<std::pair<int, int>> markers;

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto& line = lines[i];
        const auto number = line.fromFirstOccurrenceOf ("[ ", false, false).upToLastOccurrenceOf ("%]", false, false);

        if (line.startsWith ("[ ") && line.endsWith ("%]") && number.isNotEmpty() && number.containsOnly ("0123456789"))
            markers.emplace_back (i, number.getIntValue());
    }

    return markers;
}
} // namespace

TEST_F (SelfUpdateTest, TheLogFollowsTheDownloadWhenTheSizeIsKnown)
{
    // A slow link: the archive takes longer than a second, so the script's 0.4 s loop looks at it
    // several times.
    slowArchives (1500);

    for (const bool sizeKnown : { true, false })
    {
        SCOPED_TRACE (sizeKnown ? "size known" : "size unknown");
        run.app.deleteRecursively();
        ASSERT_EQ (bundles::copy (pristine, run.app), "");

        run.launch (manifest.hubUrl, sizeKnown ? manifest.hubSize : 0, manifest.hubVersion, "1.7.0");
        ASSERT_TRUE (run.runToEnd());
        const auto log = run.logText();

        // Without a size nothing is fetched: no limit would hold the download.
        if (!sizeKnown)
        {
            EXPECT_EQ (run.statusText(), "failed");
            EXPECT_TRUE (log.contains ("The download site gives no size or checksum for the hub update.")) << log;
            continue;
        }

        ASSERT_EQ (run.statusText(), "done") << log;

        const auto lines = juce::StringArray::fromLines (log);
        const auto markers = markersIn (lines);
        const int hundred = lines.indexOf ("[100%]");
        ASSERT_GE (hundred, 0) << log;

        // Rising, never past 95 while the size is right, and all before the checked "[100%]".
        ASSERT_GE (markers.size(), 2u) << log;
        EXPECT_GT (markers.back().second, markers.front().second) << log;

        for (size_t i = 0; i < markers.size(); ++i)
        {
            EXPECT_LE (markers[i].second, 95) << log;
            EXPECT_LT (markers[i].first, hundred) << log;

            if (i > 0)
            {
                EXPECT_GE (markers[i].second, markers[i - 1].second) << log;
            }
        }
    }
}
