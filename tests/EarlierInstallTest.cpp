/*
 * Checks the rules for installing an earlier release on plain values, without a hub, files or a
 * network. earlier::plan cuts a chosen release down to the formats that are on disk and words a
 * note for those it lacks; earlier::succeeded then judges the versions found afterwards against
 * such a plan. The remaining tests cover headlines from the release notes and the sentences shown
 * to the user. Most cases are table rows whose name appears in the trace when one fails.
 */
#include "logic/EarlierInstall.h"

#include <gtest/gtest.h>

namespace
{
// The kind is the part that matters to the rules: it decides whether the plugin formats or the app
// are considered, and how the closing message ends.
HubItem korvel (const char* kind = "plugin")
{
    HubItem i;
    i.key = "Korvel";
    i.title = "Korvel";
    i.kind = kind;
    return i;
}

// Fills in a format's fields only when it is asked for, so an absent one has an empty URL, size 0
// and an empty hash. The app gets no hash.
SiteRelease release (const char* version, bool au, bool vst3, bool app = false)
{
    SiteRelease r;
    r.version = version;

    if (au)
    {
        r.au = "a.zip";
        r.auSize = 10;
        r.auSha256 = "aa";
    }

    if (vst3)
    {
        r.vst3 = "v.zip";
        r.vst3Size = 20;
        r.vst3Sha256 = "bb";
    }

    if (app)
    {
        r.app = "x.zip";
        r.appSize = 30;
    }

    return r;
}

// Lists the formats that have a URL in the fixed order au, vst3, app, so a row can state its
// expected archives as one string such as "au vst3".
juce::String archives (const SiteRelease& r)
{
    juce::StringArray names;

    for (auto [name, url] : { std::pair{ "au", r.au }, std::pair{ "vst3", r.vst3 }, std::pair{ "app", r.app } })
        if (url.isNotEmpty())
            names.add (name);

    return names.joinIntoString (" ");
}
} // namespace

// What one earlier install puts in: the installed formats the release has; never a format that is
// not installed, and a word for each installed one the release lacks.
TEST (EarlierInstall, PutsInTheInstalledFormatsTheReleaseHas)
{
    struct Row
    {
        const char* name;
        const char* kind;
        // Versions in the order Audio Unit, VST3, app; an empty one means that format is not
        // installed.
        earlier::OnDisk now;
        SiteRelease chosen;
        const char* archives;
        const char* note;
    };

    const Row rows[] = {
        { "both formats, both in the release",
          "plugin",
          { "1.4.2", "1.4.2", {} },
          release ("1.4.0", true, true),
          "au vst3",
          "" },
        { "a release without a VST3",
          "plugin",
          { "1.4.2", "1.4.2", {} },
          release ("1.3.1", true, false),
          "au",
          "Korvel 1.3.1 has no VST3; the VST3 stays at 1.4.2." },
        { "the Audio Unit alone is installed", "plugin", { "1.4.2", {}, {} }, release ("1.4.0", true, true), "au", "" },
        { "the VST3 alone, at its own version",
          "plugin",
          { {}, "1.4.1", {} },
          release ("1.4.0", true, true),
          "vst3",
          "" },
        { "nothing of what is installed",
          "plugin",
          { {}, "1.4.2", {} },
          release ("1.3.1", true, false),
          "",
          "Korvel 1.3.1 has no VST3; the VST3 stays at 1.4.2." },
        { "the app", "app", { {}, {}, "3.1.0" }, release ("3.0.0", false, false, true), "app", "" },
        { "a plugin release naming an app",
          "plugin",
          { "1.4.2", {}, {} },
          release ("1.4.0", true, false, true),
          "au",
          "" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // In the row for a release without a VST3, both formats are at 1.4.2 and 1.3.1 has only an
        // Audio Unit: the plan keeps "au", and the note says the VST3 stays at 1.4.2.
        const auto plan = earlier::plan (korvel (row.kind), row.chosen, row.now);
        EXPECT_EQ (archives (plan.release), row.archives);
        EXPECT_EQ (plan.note, row.note);
        EXPECT_EQ (plan.installsSomething(), juce::String (row.archives).isNotEmpty());
        // The version survives even when no archive is left, as in the row with nothing of what is
        // installed.
        EXPECT_EQ (plan.release.version, row.chosen.version);

        // A dropped archive takes its size and hash with it; a kept one keeps them.
        EXPECT_EQ (plan.release.vst3.isEmpty(), plan.release.vst3Size == 0 && plan.release.vst3Sha256.isEmpty());
        // Compares two truth values, so it fails both when a size or hash is left behind without
        // its URL and when a kept archive has lost both.
        EXPECT_EQ (plan.release.au.isEmpty(), plan.release.auSize == 0 && plan.release.auSha256.isEmpty());
    }
}

// Worked means: the script did, and every format it put in reads the chosen version, not the
// site's newest; a format it left alone may read anything.
TEST (EarlierInstall, WorkedWhenEveryFormatPutInReadsTheChosenVersion)
{
    struct Row
    {
        const char* name;
        SiteRelease chosen;
        bool scriptOk;
        earlier::OnDisk after;
        bool worked;
    };

    // Versions are compared as written, so 1.4 does not pass for 1.4.0. A release without any
    // archive never counts as worked, even if the script reported success.
    const Row rows[] = {
        { "both at the chosen version", release ("1.4.0", true, true), true, { "1.4.0", "1.4.0", {} }, true },
        { "the script failed", release ("1.4.0", true, true), false, { "1.4.0", "1.4.0", {} }, false },
        { "the VST3 still at the newest", release ("1.4.0", true, true), true, { "1.4.0", "1.4.2", {} }, false },
        { "the VST3 gone", release ("1.4.0", true, true), true, { "1.4.0", {}, {} }, false },
        { "a VST3 the release lacks stays newer",
          release ("1.3.1", true, false),
          true,
          { "1.3.1", "1.4.2", {} },
          true },
        { "the same number written otherwise", release ("1.4.0", true, false), true, { "1.4", {}, {} }, false },
        { "the app", release ("3.0.0", false, false, true), true, { {}, {}, "3.0.0" }, true },
        { "nothing put in", release ("1.3.1", false, false), true, { "1.4.2", "1.4.2", {} }, false },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Built by hand instead of through earlier::plan, so the row's release stands for exactly
        // what was put in, whatever was installed before.
        const earlier::Plan plan{ row.chosen, {} };
        EXPECT_EQ (earlier::succeeded (row.scriptOk, plan, row.after), row.worked);
    }
}

TEST (EarlierInstall, HeadlinesComeFromTheNotesLineOfTheVersion)
{
    // The headline is the last field after a bar. 1.4.0 has a date before it, 1.3.1 has the
    // headline alone, 1.3.0 has only blanks there and 1.4.2 has no bar; the last two, like the
    // unlisted 1.2.0, give an empty headline.
    const juce::String notes = "1.4.2\n- Fix\n\n1.4.0 | February 2026 | Sidechain filter\n- High-pass\n"
                               "1.3.1 | Steadier meters\n1.3.0 | March 2025 |  \n";

    struct Row
    {
        const char* version;
        const char* headline;
        const char* menu;
    };

    const Row rows[] = {
        { "1.4.0", "Sidechain filter", "1.4.0 \xe2\x80\x93 Sidechain filter" },
        { "1.3.1", "Steadier meters", "1.3.1 \xe2\x80\x93 Steadier meters" },
        { "1.4.2", "", "1.4.2" },
        { "1.3.0", "", "1.3.0" },
        { "1.2.0", "", "1.2.0" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.version);
        const auto headline = earlier::headline (notes, row.version);
        EXPECT_EQ (headline, juce::String::fromUTF8 (row.headline));
        // An empty headline leaves the bare version, with no dash after it.
        EXPECT_EQ (earlier::menuText (row.version, headline), juce::String::fromUTF8 (row.menu));
    }
}

TEST (EarlierInstall, TheWordsNameTheProductAndBothVersions)
{
    EXPECT_EQ (earlier::question (korvel(), "1.4.0", "1.4.2"), "Install Korvel 1.4.0 in place of 1.4.2?");
    EXPECT_EQ (earlier::installed (korvel(), "1.4.0"), "Korvel 1.4.0 installed. Restart Logic so it loads it.");

    auto ledra = korvel ("app");
    // Changes the title but not the key, which shows that the message uses the title.
    ledra.title = "Orvo Ledra";
    EXPECT_EQ (earlier::installed (ledra, "3.0.0"),
               "Orvo Ledra 3.0.0 installed. Open it from here or your Applications folder.");
    // Version parts are compared as numbers: as text, 1.4.10 would sort before 1.4.2. The empty
    // app entry is skipped rather than taken as the oldest.
    EXPECT_EQ (earlier::oldest ({ "1.4.2", "1.4.10", {} }), "1.4.2");
    EXPECT_EQ (earlier::oldest ({ {}, "1.4.1", {} }), "1.4.1");
}
