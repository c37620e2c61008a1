#include "ui/VisibleRows.h"

#include <gtest/gtest.h>

namespace
{
HubItem item (const char* title, const char* subtitle, const char* kind, bool update)
{
    HubItem i;
    i.title = title;
    i.subtitle = subtitle;
    i.kind = kind;
    i.onSite = update;
    i.installed = true;
    i.installedVersion = "1.0";
    i.remoteVersion = update ? "1.1" : "1.0";
    return i;
}

// One of each kind; the second plugin and the app have updates.
std::vector<HubItem> library()
{
    return { item ("Korvel", "Bus compressor", "plugin", false),
             item ("Halvern", "Plate and hall reverb", "plugin", true),
             item ("Orvo Ledra", "Sample library browser", "app", true),
             item ("Drum Wisp", "Humanizes MIDI drums", "script", false) };
}
} // namespace

TEST (VisibleRows, TabsAndSearch)
{
    struct Row
    {
        int tab;
        const char* query;
        std::vector<int> expected;
    };

    const Row rows[] = {
        { 0, "", { 0, 1, 2, 3 } },
        { 1, "", { 0, 1 } },
        { 2, "", { 3 } },
        { 3, "", { 1, 2 } },
        { 0, "  REVERB ", { 1 } },    // trimmed, any case, in the subtitle
        { 0, "orvo", { 2 } },         // in the title
        { 0, "   ", { 0, 1, 2, 3 } }, // spaces only: the whole tab
        { 1, "ledra", {} },           // the app is not a plugin
        { 3, "drum", {} },            // the script never has an update
        { 3, "LIBRARY", { 2 } },
        { 0, "zzz", {} },
        { 0, "korvel bus", {} }, // title and subtitle are matched apart
    };

    const auto items = library();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.tab) + " '" + row.query + "'");
        EXPECT_EQ (hubui::visibleRows (items, row.tab, row.query), row.expected);
    }
}
