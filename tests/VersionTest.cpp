/*
 * Tables of version strings for three pieces of logic: parseVersion turns text into numbers,
 * HubItem::updateAvailable decides whether to offer an item, and hubui::newer compares two
 * versions. Each table feeds a parameterized test that runs once per row. The two comparisons
 * differ on purpose in the rows: updateAvailable takes a fourth number into account, while newer
 * stops after three.
 */
#include "logic/Version.h"
#include "logic/HubItem.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{
// A version text and the exact list it must give, length included: {1, 10} would not pass for {1,
// 10, 0}.
struct ParseRow
{
    const char* text;
    std::vector<int> expected;
};

// GoogleTest prints the row through this when a case fails. It is found by argument-dependent
// lookup, so it must stay in the same namespace as ParseRow. The cases of this table are only
// numbered, which leaves the quoted text to tell them apart.
std::ostream& operator<< (std::ostream& os, const ParseRow& row)
{
    return os << '"' << row.text << '"';
}

class ParseVersion : public ::testing::TestWithParam<ParseRow>
{
};

TEST_P (ParseVersion, ReadsEveryTokenAsAtoiWouldAndPadsToThree)
{
    EXPECT_EQ (parseVersion (GetParam().text), GetParam().expected);
}

// The text is cut at the dots and each piece is read up to its first character that is no digit.
// "v1.4" gives 0 and 4, as "v1" starts with a letter, and "1.2rc3.4" gives 1, 2, 4, as "2rc3"
// stops at the r. Three dots make four empty pieces, hence four zeros, while longer lists keep all
// their numbers.
INSTANTIATE_TEST_SUITE_P (Versions,
                          ParseVersion,
                          ::testing::Values (ParseRow{ "", { 0, 0, 0 } },
                                             ParseRow{ "2", { 2, 0, 0 } },
                                             ParseRow{ "1.10", { 1, 10, 0 } },
                                             ParseRow{ "1.2.3.4", { 1, 2, 3, 4 } },
                                             ParseRow{ "1.2.3.4.5", { 1, 2, 3, 4, 5 } },
                                             ParseRow{ "2.0-beta", { 2, 0, 0 } },
                                             ParseRow{ "v1.4", { 0, 4, 0 } },
                                             // Empty tokens still count as positions.
                                             ParseRow{ "1..3", { 1, 0, 3 } },
                                             ParseRow{ "...", { 0, 0, 0, 0 } },
                                             ParseRow{ "1.2.3.", { 1, 2, 3, 0 } },
                                             // atoi: leading blanks, a sign, decimal even with a leading zero.
                                             ParseRow{ " 7. +8.-1", { 7, 8, -1 } },
                                             ParseRow{ "010.09", { 10, 9, 0 } },
                                             ParseRow{ "1.2rc3.4", { 1, 2, 4 } }));

// The inputs of one decision on whether to offer an item, and the answer.
struct UpdateRow
{
    // Becomes part of the test's name, so it has to be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* kind;
    // Whether the site has the item at all; without it the answer is false, installed or not.
    bool onSite;
    bool installed;
    // May be empty, which reads as 0.0.0: a site version of 0.0.1 is then an update, 0.0.0 is not.
    const char* installedVersion;
    const char* remoteVersion;
    bool expected;
};

std::ostream& operator<< (std::ostream& os, const UpdateRow& row)
{
    return os << row.name;
}

class UpdateAvailable : public ::testing::TestWithParam<UpdateRow>
{
};

TEST_P (UpdateAvailable, ComparesEveryNumberOfInstalledAgainstSite)
{
    const auto& row = GetParam();
    // A fresh item per row, so fields that the row doesn't set keep their defaults and nothing
    // carries over between cases.
    HubItem item;
    item.key = "Korvel";
    item.kind = row.kind;
    item.onSite = row.onSite;
    item.installed = row.installed;
    item.installedVersion = row.installedVersion;
    item.remoteVersion = row.remoteVersion;

    EXPECT_EQ (item.updateAvailable(), row.expected);
}

INSTANTIATE_TEST_SUITE_P (
    Versions,
    UpdateAvailable,
    ::testing::Values (UpdateRow{ "tenAfterNine", "plugin", true, true, "1.9", "1.10", true },
                       UpdateRow{ "installedNewer", "plugin", true, true, "1.10", "1.9", false },
                       UpdateRow{ "equal", "plugin", true, true, "1.2.0", "1.2.0", false },
                       UpdateRow{ "padsShortInstalled", "plugin", true, true, "1.2", "1.2.0", false },
                       UpdateRow{ "padsShortSite", "plugin", true, true, "1.2.0", "1.2", false },
                       UpdateRow{ "fourthNumberOnSite", "plugin", true, true, "1.2.3", "1.2.3.1", true },
                       UpdateRow{ "fourthNumberInstalled", "plugin", true, true, "1.2.3.1", "1.2.3", false },
                       // Past three numbers nothing is padded, so the shorter list is the older one.
                       UpdateRow{ "shorterIsOlder", "plugin", true, true, "1.2", "1.2.0.0", true },
                       UpdateRow{ "unreadableInstalled", "plugin", true, true, "", "0.0.1", true },
                       UpdateRow{ "unreadableInstalledSiteZero", "plugin", true, true, "", "0.0.0", false },
                       UpdateRow{ "suffixIgnored", "plugin", true, true, "2.0-beta", "2.0", false },
                       UpdateRow{ "firstNumberDecides", "plugin", true, true, "2.0.0", "1.99.99", false },
                       UpdateRow{ "app", "app", true, true, "1.0", "1.1", true },
                       UpdateRow{ "appCurrent", "app", true, true, "1.1", "1.1", false },
                       // Not installed: anything on the site is an offer, whatever the stale version says.
                       UpdateRow{ "notInstalled", "plugin", true, false, "9.9", "1.0", true },
                       UpdateRow{ "appNotInstalled", "app", true, false, "", "1.0", true },
                       UpdateRow{ "notOnSite", "plugin", false, true, "1.0", "2.0", false },
                       UpdateRow{ "notOnSiteNotInstalled", "plugin", false, false, "", "", false },
                       UpdateRow{ "scriptNotInstalled", "script", true, false, "", "1.0", false },
                       UpdateRow{ "scriptOlder", "script", true, true, "1.0", "2.0", false },
                       UpdateRow{ "kindIsCaseSensitive", "Plugin", true, false, "", "1.0", false },
                       UpdateRow{ "appKindIsCaseSensitive", "App", true, true, "1.0", "2.0", false },
                       UpdateRow{ "noKind", "", true, false, "", "1.0", false }),
    [] (const ::testing::TestParamInfo<UpdateRow>& row) { return std::string (row.param.name); });

// Asks whether a is strictly newer than b.
struct NewerRow
{
    const char* a;
    const char* b;
    bool expected;
};

// Prints the row as the call it stands for, so that a failure shows both versions and their order.
std::ostream& operator<< (std::ostream& os, const NewerRow& row)
{
    return os << "newer(\"" << row.a << "\", \"" << row.b << "\")";
}

class Newer : public ::testing::TestWithParam<NewerRow>
{
};

// Argument order matters: the first version is the candidate, the second the one it is measured
// against.
TEST_P (Newer, LooksAtTheFirstThreeNumbersOnly)
{
    EXPECT_EQ (hubui::newer (GetParam().a, GetParam().b), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Versions,
                          Newer,
                          ::testing::Values (NewerRow{ "1.10", "1.9", true },
                                             NewerRow{ "1.9", "1.10", false },
                                             NewerRow{ "1.2", "1.2.0", false },
                                             NewerRow{ "1.2.0", "1.2", false },
                                             NewerRow{ "1.2.3.1", "1.2.3", false },
                                             NewerRow{ "1.2.3", "1.2.3.1", false },
                                             NewerRow{ "1.7.1", "1.7.0", true },
                                             NewerRow{ "1.7.0", "1.7.1", false },
                                             NewerRow{ "1.7.0", "1.7.0", false },
                                             NewerRow{ "2", "1.9.9", true },
                                             NewerRow{ "", "0.0.0", false },
                                             NewerRow{ "0.0.1", "", true },
                                             NewerRow{ "a2.0", "1.0", false },
                                             NewerRow{ "1.0", "a2.0", true },
                                             NewerRow{ "1.8.0-beta", "1.7.9", true }));
} // namespace
