#include "ui/PluginInfo.h"
#include "logic/CatalogueData.h"
#include "support/TextWidth.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Sentences end in ".", "!" or "?" followed by white space or the end of the text, so the dots of
// "0.2" and "1.5:1" do not count.
int sentencesIn (const juce::String& text)
{
    int count = 0;

    for (int i = 0; i < text.length(); ++i)
    {
        const auto c = text[i];
        const bool last = i + 1 == text.length();

        if ((c == '.' || c == '!' || c == '?') && (last || juce::CharacterFunctions::isWhitespace (text[i + 1])))
            ++count;
    }

    return count;
}

// The detail page's feature box at the smallest window: content width 1080 - 10, less 100.
constexpr float featureBoxWidth = 970.0f;

TEST (PluginInfo, EveryCatalogueItemHasItsCopy)
{
    struct Expected
    {
        const char* key;
        int features;
    };

    const Expected expected[] = {
        { "Korvel", 4 }, { "Halvern", 4 }, { "Pellin", 4 }, { "Darrow", 4 }, { "Tressel", 4 },
        { "Movane", 5 }, { "Ferrin", 5 },  { "Gavrel", 5 }, { "Ledra", 5 },  { "DrumWisp", 3 },
    };

    // The table and the catalogue name the same items in the same order.
    const auto& catalogue = catalogueEntries();
    ASSERT_EQ (catalogue.size(), std::size (expected));

    for (size_t i = 0; i < catalogue.size(); ++i)
    {
        const auto& row = expected[i];
        SCOPED_TRACE (row.key);
        ASSERT_STREQ (catalogue[i].key, row.key);

        const auto info = hubui::infoFor (row.key);
        EXPECT_EQ (info.features.size(), row.features);

        // The copy is about this item, not one of its neighbours.
        EXPECT_TRUE (info.description.contains (catalogue[i].title)) << info.description;

        const auto sentences = sentencesIn (info.description);
        EXPECT_GE (sentences, 2) << info.description;
        EXPECT_LE (sentences, 3) << info.description;
        EXPECT_TRUE (info.description.endsWithChar ('.'));

        std::set<juce::String> seen;

        for (const auto& line : info.features)
        {
            SCOPED_TRACE (line);
            EXPECT_TRUE (line.isNotEmpty());
            EXPECT_EQ (line, line.trim());
            EXPECT_FALSE (line.endsWithChar ('.'));
            EXPECT_TRUE (seen.insert (line).second) << "repeated";
            EXPECT_LE (lineWidth (hubui::ui (14.0f, false), line), featureBoxWidth);
        }
    }
}

TEST (PluginInfo, OtherKeysGetNothing)
{
    // Titles, other cases and stray white space are not keys.
    for (const auto* key : { "", "korvel", "KORVEL", "Korvel ", "Orvo Ledra", "Drum Wisp", "hub", "Unknown" })
    {
        SCOPED_TRACE (key);
        const auto info = hubui::infoFor (key);
        EXPECT_TRUE (info.description.isEmpty());
        EXPECT_TRUE (info.features.isEmpty());
    }
}
} // namespace
