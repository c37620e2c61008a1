/*
 * Compares the demo products file with the hub's built-in catalogue and its descriptive copy, then
 * checks the release histories that only the file holds. Both tests load the file afresh, so
 * neither depends on the other having run. The first walks file and catalogue side by side by
 * index, which makes order part of what is compared. The second goes through each product's
 * releases and hands the first note of each to a helper that checks it against the release's own
 * version and date.
 */
#include "logic/CatalogueData.h"
#include "logic/Version.h"
#include "ui/PluginInfo.h"

#include <gtest/gtest.h>

namespace
{
// The product copy and release histories kept for the download site's demo release set.
juce::var productsFile()
{
    // A missing or unreadable file loads as an empty string and parses to a void value, so callers
    // see it as "products" not being an array.
    const auto file = juce::File (ORVO_TEST_SOURCE_DIR).getSiblingFile ("site").getChildFile ("demo/products.json");
    return juce::JSON::parse (file.loadFileAsString());
}

TEST (ProductData, SaysWhatTheHubSays)
{
    const auto products = productsFile()["products"];
    ASSERT_TRUE (products.isArray());

    const auto& catalogue = catalogueEntries();
    // The count has to match before the loop, because products is indexed with catalogue
    // positions.
    ASSERT_EQ (static_cast<size_t> (products.size()), catalogue.size());

    for (size_t i = 0; i < catalogue.size(); ++i)
    {
        const auto& entry = catalogue[i];
        const auto& product = products[static_cast<int> (i)];
        SCOPED_TRACE (entry.key);

        EXPECT_EQ (product["key"].toString(), entry.key);
        EXPECT_EQ (product["title"].toString(), juce::String::fromUTF8 (entry.title));
        EXPECT_EQ (product["kind"].toString(), entry.kind);
        EXPECT_EQ (product["subtitle"].toString(), juce::String::fromUTF8 (entry.subtitle));

        const auto info = hubui::infoFor (entry.key);
        EXPECT_EQ (product["description"].toString(), info.description);

        juce::StringArray features;
        // A missing or non-array "features" leaves the list empty, which then fails against an
        // item that has features. Order counts in the comparison.
        if (const auto* list = product["features"].getArray())
            for (const auto& line : *list)
                features.add (line.toString());
        EXPECT_EQ (features, info.features);
    }
}

// "1.4.2 | November 2026 | headline": the version, the month and year of the date, a headline.
void expectHeader (const juce::String& line, const juce::String& version, const juce::String& date)
{
    static const char* months[] = { "January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December" };
    // The spaces around "|" stay in the parts, hence the trims below. A headline with a "|" of its
    // own would make four parts and fail.
    const auto parts = juce::StringArray::fromTokens (line, "|", "");
    ASSERT_EQ (parts.size(), 3) << line;
    EXPECT_EQ (parts[0].trim(), version);

    // For "2026-11-05" this takes "11", giving months[10], "November", and the year "2026". Text
    // that is no number reads as 0 and stops at the range check, before the array is indexed.
    const auto month = date.substring (5, 7).getIntValue();
    ASSERT_TRUE (month >= 1 && month <= 12) << date;
    EXPECT_EQ (parts[1].trim(), juce::String (months[month - 1]) + " " + date.substring (0, 4));
    EXPECT_TRUE (parts[2].trim().isNotEmpty()) << line;
}

TEST (ProductData, ReleaseHistoriesAreNewestFirstInTheNotesFormat)
{
    const auto products = productsFile()["products"];
    ASSERT_TRUE (products.isArray());

    for (const auto& product : *products.getArray())
    {
        SCOPED_TRACE (product["key"].toString());
        const auto* versions = product["versions"].getArray();
        ASSERT_NE (versions, nullptr);
        EXPECT_GE (versions->size(), 2);
        EXPECT_LE (versions->size(), 4);

        // Empty for the first release of each product, which has nothing newer to be compared
        // with.
        juce::String newerVersion, newerDate;

        for (const auto& release : *versions)
        {
            const auto version = release["version"].toString();
            const auto date = release["date"].toString();
            SCOPED_TRACE (version);

            ASSERT_EQ (date.length(), 10) << date;
            EXPECT_TRUE (juce::CharacterFunctions::isDigit (version[0]));

            if (newerVersion.isNotEmpty())
            {
                EXPECT_TRUE (versionLess (version, newerVersion)) << version << " listed before " << newerVersion;
                // Plain text comparison orders year-first, zero-padded dates correctly. Two
                // releases on the same date fail.
                EXPECT_LT (date, newerDate);
            }
            newerVersion = version;
            newerDate = date;

            const auto* notes = release["notes"].getArray();
            ASSERT_NE (notes, nullptr);
            ASSERT_GE (notes->size(), 2) << "a header and at least one change";
            expectHeader ((*notes)[0].toString(), version, date);

            for (int i = 1; i < notes->size(); ++i)
            {
                const auto change = (*notes)[i].toString();
                EXPECT_TRUE (change.startsWith ("- ") && change.length() > 2) << change;
            }
        }
    }

    // The script's detail page calls it "Version 1.0".
    const auto& script = products[products.size() - 1];
    // The script is found by position, as the last product in the file.
    EXPECT_EQ (script["versions"][0]["version"].toString(), "1.0");
}
} // namespace
