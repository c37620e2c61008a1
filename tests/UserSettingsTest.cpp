#include "logic/UserSettings.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <ostream>

// The settings file: what a reader makes of the files a user's disk may hold, and a writer that
// never leaves half a file.
namespace
{
struct ReadRow
{
    const char* name;
    const char* text; // nullptr: no file at all
    UserSettings expected;
};

std::ostream& operator<< (std::ostream& os, const ReadRow& row)
{
    return os << row.name;
}

UserSettings withAudioUnitsOff()
{
    UserSettings s;
    s.installAudioUnits = false;
    return s;
}

UserSettings everything()
{
    UserSettings s;
    s.trashed = { "Korvel", "Ledra" };
    s.held = { { "Halvern", "2.0.0" } };
    s.failedFormats = { { "Ferrin", { "au", "vst3" } } };
    s.installVst3 = false;
    return s;
}

UserSettings trashedKorvel()
{
    UserSettings s;
    s.trashed = { "Korvel" };
    return s;
}

class SettingsRead : public ::testing::TestWithParam<ReadRow>
{
protected:
    TempHome home;
};

TEST_P (SettingsRead, GivesTheDefaultsForWhatItCannotUse)
{
    const auto file = home.path().getChildFile ("settings.json");

    if (GetParam().text != nullptr)
    {
        ASSERT_TRUE (file.replaceWithText (GetParam().text));
    }

    EXPECT_EQ (usersettings::read (file), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (
    UserSettings,
    SettingsRead,
    ::testing::Values (ReadRow{ "missing", nullptr, {} },
                       ReadRow{ "empty", "", {} },
                       ReadRow{ "cutOffHalfWay", "{ \"installAudioUnits\": false, \"trashed\": [\"Kor", {} },
                       ReadRow{ "anArray", "[ \"Korvel\" ]", {} },
                       ReadRow{ "bothFormatsOff", "{ \"installAudioUnits\": false, \"installVst3\": false }", {} },
                       ReadRow{ "oneFormatOff", "{ \"installAudioUnits\": false }", withAudioUnitsOff() },
                       // A number is not a flag: 0 does not switch a format off.
                       ReadRow{ "wrongTypes",
                                "{ \"installVst3\": 0, \"trashed\": \"Korvel\", \"held\": [ \"Halvern\" ], "
                                "\"failedFormats\": { \"Ferrin\": \"au\" } }",
                                {} },
                       ReadRow{ "unknownFormatsAndEmptyValuesLeftOut",
                                "{ \"trashed\": [ \"Korvel\", \"\", 3 ], \"held\": { \"Halvern\": \"\" }, "
                                "\"failedFormats\": { \"Ferrin\": [ \"aax\" ] } }",
                                trashedKorvel() },
                       ReadRow{
                           "everything",
                           "{ \"installVst3\": false, \"trashed\": [ \"Korvel\", \"Ledra\" ], \"held\": { \"Halvern\": "
                           "\"2.0.0\" }, \"failedFormats\": { \"Ferrin\": [ \"vst3\", \"au\" ] }, \"later\": 1 }",
                           everything() }),
    [] (const auto& p) { return std::string (p.param.name); });

TEST (UserSettings, WhatIsWrittenReadsBackTheSame)
{
    TempHome home;
    const auto file = home.path().getChildFile ("Library/Application Support/Velquor/Hub/settings.json");

    ASSERT_TRUE (usersettings::write (everything(), file));
    EXPECT_EQ (usersettings::read (file), everything());

    ASSERT_TRUE (usersettings::write (UserSettings{}, file));
    EXPECT_EQ (usersettings::read (file), UserSettings{});

    // Nothing but the file itself is left in its folder.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

// The rename cannot replace a folder in the file's place: the write says so, and what it wrote on
// the way is gone.
TEST (UserSettings, AWriteThatCannotBeFinishedSaysSoAndLeavesNothing)
{
    TempHome home;
    const auto folder = home.path().getChildFile ("Hub");
    const auto file = folder.getChildFile ("settings.json");
    ASSERT_TRUE (file.getChildFile ("kept").create());

    EXPECT_FALSE (usersettings::write (everything(), file));

    EXPECT_TRUE (file.getChildFile ("kept").existsAsFile());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    EXPECT_EQ (usersettings::read (file), UserSettings{});
}
} // namespace
