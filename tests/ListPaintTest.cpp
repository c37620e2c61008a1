/*
 * Paints the hub headless into an image and checks the click regions it recorded, the layout
 * fields it set and the colour of chosen pixels. A typical test puts state straight into the hub
 * or its items, calls paint, then reads hub->hits, hub->sideHits or the returned image; the
 * regions describe the latest paint, so they must be read after it. Expected positions follow one
 * geometry: rows 96 high from y = 92, a sidebar 200 wide and a footer in the bottom 28 pixels. At
 * the default 1280 x 900 that leaves 780 pixels for the list.
 */
#include "support/HubTestUtils.h"
#include "support/InkCheck.h"
#include "support/TempHome.h"
#include "ui/RowState.h"
#include "ui/Style.h"
#include "ui/TextLine.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::string hex (juce::Colour c)
{
    // true keeps the alpha in the text, so a comparison covers opacity as well as colour.
    return c.toDisplayString (true).toStdString();
}

std::string pixel (const juce::Image& image, int x, int y)
{
    return hex (image.getPixelAt (x, y));
}

// A settled hub in a home of its own, painted headless into an image. The start-up scan found
// nothing installed and the fetch found no site, so every item starts offline.
class ListPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The member home is in place by now. Settling here, before any test code, keeps start-up
        // results from overwriting the state a test puts in.
        hub = std::make_unique<HubComponent>();
        settle (*hub);
    }

    // The hub goes while its home still exists; the members are destroyed only after TearDown.
    void TearDown() override { hub = nullptr; }

    juce::Image paint (int width = 1280, int height = 900)
    {
        // Sized first so that the layout matches the image. JUCE paints child components in a
        // separate step, so the search box itself is not in these images.
        hub->setSize (width, height);
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        hub->paint (g);
        return image;
    }

    // Takes a catalogue index, not a position among the filtered rows; it must be in range.
    HubItem& item (int index) { return hub->items[static_cast<size_t> (index)]; }

    void giveUpdate (int index)
    {
        // 1.0.0 installed against 1.1.0 on the site makes an update. busy and progress stay as
        // they were, so a test that reuses an item resets them itself.
        auto& i = item (index);
        i.installed = true;
        i.installedVersion = "1.0.0";
        i.onSite = true;
        i.remoteVersion = "1.1.0";
    }

    void giveNotes (int index) { HubComponent::notesFile (item (index)).create(); }

    std::vector<HubComponent::Hit> hitsOf (int index) const
    {
        // Keeps the order in which paint recorded the regions, right to left along the row, so
        // hits[0] is the rightmost button.
        std::vector<HubComponent::Hit> found;

        for (const auto& hit : hub->hits)
            if (hit.index == index)
                found.push_back (hit);

        return found;
    }

    static std::vector<int> actions (const std::vector<HubComponent::Hit>& hits)
    {
        // The ids as the widths below tie them to labels: 0 is Open, 1 Update, 3 Copy script, 4
        // What's new; 2 is the 32 pixel button at the right end.
        std::vector<int> result;

        for (const auto& hit : hits)
            result.push_back (hit.action);

        return result;
    }

    std::vector<int> sideIds() const
    {
        std::vector<int> ids;

        for (const auto& [area, id] : hub->sideHits)
            ids.push_back (id);

        return ids;
    }

    TempHome home;
    std::unique_ptr<HubComponent> hub;
};

int labelWidth (const juce::String& label)
{
    // The cast drops the fraction. A button is this wide plus 26 pixels of padding.
    return static_cast<int> (hubui::textWidth (ui (12.5f, false), label));
}
} // namespace

TEST_F (ListPaint, PluginWithUpdateHasItsButtonsFromTheRight)
{
    giveUpdate (0);
    giveNotes (0);

    for (const auto& [w, h] : { std::pair{ 1280, 900 }, std::pair{ 1040, 620 }, std::pair{ 2000, 1400 } })
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        paint (w, h);
        paint (w, h); // a second pass replaces the first one's regions

        const auto hits = hitsOf (0);
        ASSERT_EQ (actions (hits), (std::vector<int>{ 2, 0, 1, 4 }));
        // At w = 1280 this runs from 1228 to 1260. The next button ends at 1218 and the later ones
        // are 8 pixels apart. y = 126 is the first row's 92 plus 34.
        EXPECT_EQ (hits[0].area, juce::Rectangle<int> (w - 52, 126, 32, 28));
        EXPECT_EQ (hits[1].area,
                   juce::Rectangle<int> (w - 62 - (labelWidth ("Open") + 26), 126, labelWidth ("Open") + 26, 28));
        EXPECT_EQ (hits[2].area.getRight(), hits[1].area.getX() - 8);
        EXPECT_EQ (hits[2].area.getWidth(), labelWidth ("Update") + 26);
        EXPECT_EQ (hits[3].area.getRight(), hits[2].area.getX() - 8);
        EXPECT_EQ (hits[3].area.getWidth(), labelWidth ("What's new") + 26);

        for (const auto& hit : hits)
        {
            EXPECT_EQ (hit.area.getY(), 126);
        }
    }
}

TEST_F (ListPaint, RowButtonsFollowTheItemsState)
{
    struct Row
    {
        const char* name;
        std::function<void (HubItem&)> set;
        std::vector<int> expected;
    };

    // giveUpdate runs before set, so a row states only what differs from an item with an update.
    // Action 1 needs an item that is idle, on the site and older than the site's version; 2 and 0
    // stay in all four states.
    const Row rows[] = {
        { "update without notes", [] (HubItem&) {}, { 2, 0, 1 } },
        { "busy", [] (HubItem& i) { i.busy = true; }, { 2, 0 } },
        { "up to date", [] (HubItem& i) { i.remoteVersion = i.installedVersion; }, { 2, 0 } },
        { "offline", [] (HubItem& i) { i.onSite = false; }, { 2, 0 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        giveUpdate (1);
        // giveUpdate leaves busy alone. Without this the flag from the second row would make the
        // last two pass for the wrong reason.
        item (1).busy = false;
        row.set (item (1));
        paint();
        EXPECT_EQ (actions (hitsOf (1)), row.expected);
    }
}

TEST_F (ListPaint, ScriptRowHasOnlyItsCopyButton)
{
    // The notes file must make no difference: a script gets action 3, not 4.
    giveNotes (9);
    hub->selectedTab = 2;
    paint();

    const auto hits = hitsOf (9);
    ASSERT_EQ (actions (hits), (std::vector<int>{ 2, 3 }));
    EXPECT_EQ (hits[0].area, juce::Rectangle<int> (1228, 126, 32, 28));
    EXPECT_EQ (hits[1].area.getRight(), 1218);
    EXPECT_EQ (hits[1].area.getWidth(), labelWidth ("Copy script") + 26);
    EXPECT_EQ (hub->hits.size(), 2u);
}

TEST_F (ListPaint, OnlyDrawnRowsRecordHits)
{
    // At H = 900 rows 0 to 8 are drawn; row 9 starts below the footer's top.
    paint();
    EXPECT_TRUE (hitsOf (9).empty());
    // Row 8 starts at 860, so its top 12 pixels show above the footer at 872, and its regions are
    // recorded although its buttons would lie at 894.
    EXPECT_FALSE (hitsOf (8).empty());

    // Scrolled to the end, row 0 lies wholly above the list and row 9 is there.
    hub->scroll = 1000.0f;
    paint();
    // paint itself clamps scroll, to 960 - 780. Row 0 then spans -88 to 8, above the list's top at
    // 92.
    EXPECT_FLOAT_EQ (hub->scroll, 180.0f);
    EXPECT_TRUE (hitsOf (0).empty());
    ASSERT_FALSE (hitsOf (9).empty());
    EXPECT_EQ (hitsOf (9)[0].area.getY(), 92 - 180 + 96 * 9 + 34);
}

TEST_F (ListPaint, ContentHeightAndScrollFollowTheList)
{
    hub->scroll = 500.0f;
    paint();
    EXPECT_EQ (hub->contentHeight, 960);
    EXPECT_FLOAT_EQ (hub->scroll, 180.0f);

    hub->scroll = 150.0f;
    paint (1280, 620); // a lower window: more room to scroll
    // The list is now 620 - 28 - 92 = 500 high, so scroll may reach 460 and 150 is kept.
    EXPECT_FLOAT_EQ (hub->scroll, 150.0f);

    hub->selectedTab = 2;
    paint (1280, 620);
    EXPECT_EQ (hub->contentHeight, 96);
    // One row of 96 fits in 500, and the limit stops at 0 instead of going negative.
    EXPECT_FLOAT_EQ (hub->scroll, 0.0f);

    hub->selectedTab = 0;
    hub->search.setText ("zzz", juce::dontSendNotification);
    paint();
    EXPECT_EQ (hub->contentHeight, 0);
    EXPECT_TRUE (hub->hits.empty());
}

TEST_F (ListPaint, SearchBoxTextFiltersTheListedItems)
{
    // Case and outer spaces are ignored. No notification is sent, so the filter has to read the
    // box when the items are asked for.
    hub->search.setText ("  REVERB ", juce::dontSendNotification);
    const auto visible = hub->visibleItems();
    ASSERT_EQ (visible.size(), 1u);
    EXPECT_EQ (visible[0], &item (1));

    paint();
    EXPECT_EQ (hub->contentHeight, 96);
    EXPECT_FALSE (hitsOf (1).empty());
}

TEST_F (ListPaint, SidebarEntries)
{
    struct Row
    {
        const char* name;
        bool updating;
        bool failed;
        const char* remote;
        bool withHubLine;
    };

    // The extra line, id 30, shows for a newer version or after a failure, even with no remote
    // version. A running update hides it although 99.0.0 is newer.
    const Row rows[] = {
        { "up to date", false, false, "", false },
        { "newer hub on the site", false, false, "99.0.0", true },
        { "failed", false, true, "", true },
        { "running", true, false, "99.0.0", false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        hub->hubUpdating = row.updating;
        hub->hubUpdateFailed = row.failed;
        hub->hubRemoteVersion = row.remote;
        paint();

        std::vector<int> expected{ 0, 1, 2, 3, 11 };
        if (row.withHubLine)
            expected.push_back (30);
        // Stops here on a mismatch, because the indexes below hold only for a list of this length.
        ASSERT_EQ (sideIds(), expected);

        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ (hub->sideHits[static_cast<size_t> (k)].first, juce::Rectangle<int> (10, 90 + 30 * k, 180, 28));
        }

        EXPECT_EQ (hub->sideHits[4].first, juce::Rectangle<int> (10, 252, 180, 28));

        if (row.withHubLine)
        {
            EXPECT_EQ (hub->sideHits[5].first, juce::Rectangle<int> (10, 326, 180, 28));
        }
    }
}

TEST_F (ListPaint, HubUpdateReadyOnlyForANewerHub)
{
    // The hub's own version is the boundary: an equal, lower or empty remote version is no update.
    const std::pair<const char*, bool> rows[] = {
        { "", false }, { ORVO_HUB_VERSION, false }, { "0.0.1", false }, { "999.0.0", true }
    };

    for (const auto& [remote, ready] : rows)
    {
        hub->hubRemoteVersion = remote;
        EXPECT_EQ (hub->hubUpdateReady(), ready) << "'" << remote << "'";
    }
}

TEST_F (ListPaint, ToolbarButtonsAndTheSearchBoxBesideThem)
{
    for (const int updates : { 0, 3 })
    {
        SCOPED_TRACE (updates);

        for (int i = 0; i < updates; ++i)
            giveUpdate (i);

        paint();
        const auto update = hub->updateAllRect;
        // Only a minimum width is fixed. The right edge is pinned at 1262 and the neighbours are
        // worked out from the measured rectangle, so they must move along when it changes width.
        EXPECT_GE (update.getWidth(), 110);
        EXPECT_EQ (update.getRight(), 1262);
        EXPECT_EQ (update.getY(), 12);
        EXPECT_EQ (update.getHeight(), 28);
        EXPECT_EQ (hub->checkRect.getRight(), update.getX() - 10);
        EXPECT_EQ (hub->checkRect.getWidth(), labelWidth ("Check for updates") + 26);
        EXPECT_EQ (hub->search.getBounds(), juce::Rectangle<int> (hub->checkRect.getX() - 230, 12, 220, 28));
    }
}

TEST_F (ListPaint, FillsAtKnownPoints)
{
    hub->hoverRow = 3;
    const auto image = paint();

    // The points pair surfaces with their border lines: the toolbar's at y = 51, the sidebar's at
    // x = 199, the footer's at 900 - 28 = 872.
    EXPECT_EQ (pixel (image, 150, 30), hex (palette::bar));
    EXPECT_EQ (pixel (image, 150, 51), hex (palette::line));
    EXPECT_EQ (pixel (image, 100, 500), hex (palette::side));
    EXPECT_EQ (pixel (image, 199, 500), hex (palette::line));
    EXPECT_EQ (pixel (image, 1275, 886), hex (palette::side));
    EXPECT_EQ (pixel (image, 1275, 872), hex (palette::line));
    EXPECT_EQ (pixel (image, 1200, 70), hex (palette::bg)); // heading band

    // Between picture and title, away from any text: the hovered row alone is lit.
    const int row2 = 92 + 2 * 96, row3 = 92 + 3 * 96;
    EXPECT_EQ (pixel (image, 360, row3 + 50), hex (juce::Colour (0xff222224)));
    EXPECT_EQ (pixel (image, 360, row2 + 50), hex (palette::bg));
    EXPECT_EQ (pixel (image, 360, row3), hex (palette::line)); // its top rule
}

TEST_F (ListPaint, HoverFollowsTheItemNotTheScreenRow)
{
    hub->selectedTab = 2; // the script, item 9, is the first row on screen
    hub->hoverRow = 0;
    // The script is drawn at y = 92, but hoverRow holds a catalogue index, so 0 lights nothing
    // here and 9 lights it.
    EXPECT_EQ (pixel (paint(), 360, 92 + 50), hex (palette::bg));

    hub->hoverRow = 9;
    EXPECT_EQ (pixel (paint(), 360, 92 + 50), hex (juce::Colour (0xff222224)));
}

TEST_F (ListPaint, UpdatesCountTurnsRedWithUpdates)
{
    const auto redPixels = [] (const juce::Image& image)
    {
        int count = 0;

        // The area is the fourth sidebar entry, y 180 to 208, inset at its sides. The limits take
        // in softened edges of red text but no grey, whose channels are equal.
        for (int y = 180; y < 208; ++y)
            for (int x = 20; x < 180; ++x)
            {
                const auto c = image.getPixelAt (x, y);
                count += c.getRed() > 150 && c.getGreen() < 110 && c.getBlue() < 90 ? 1 : 0;
            }

        return count;
    };

    EXPECT_EQ (redPixels (paint()), 0);

    for (int i = 0; i < 3; ++i)
        giveUpdate (i);

    EXPECT_GT (redPixels (paint()), 10);
}

TEST_F (ListPaint, ProgressBarFillsInProportion)
{
    // The fill's coverage along the bar's middle line, from how far each pixel moved from the
    // track's colour towards amber.
    const auto filled = [this] (int progress)
    {
        item (0).onSite = true;
        item (0).busy = true;
        item (0).progress = progress;
        const auto image = paint();
        const auto track = palette::insetEdge.getGreen(), amber = palette::amber.getGreen();
        float sum = 0.0f;

        for (int x = 1280 - 458; x < 1280 - 458 + 150; ++x)
            sum += static_cast<float> (image.getPixelAt (x, 92 + 70).getGreen() - track) /
                   static_cast<float> (amber - track);

        return sum;
    };

    // 37 percent of 150 is 55.5: 55 full pixels and one half covered, which the sum can tell from
    // 55 or 56.
    EXPECT_NEAR (filled (37), 55.5f, 0.25f);
    EXPECT_NEAR (filled (100), 150.0f, 0.5f);
    EXPECT_NEAR (filled (0), 0.0f, 0.25f);

    item (0).progress = 37;
    const auto image = paint();
    EXPECT_EQ (pixel (image, 1280 - 458 + 50, 92 + 70), hex (palette::amber));
    EXPECT_EQ (pixel (image, 1280 - 458 + 60, 92 + 70), hex (palette::insetEdge));
}

TEST_F (ListPaint, PlaceholderBarsWithoutAThumbnail)
{
    hub->selectedTab = 2; // the script has no picture
    const auto image = paint();
    const int t = 92;

    // Bars stand 9 apart, so bar 4 is at 253 + 36. They grow upwards from t + 74: bar 0 covers t +
    // 34 to t + 74, bar 1 only the last 10 pixels.
    EXPECT_EQ (pixel (image, 253, t + 60), hex (palette::red));              // bar 0, 40 high
    EXPECT_EQ (pixel (image, 262, t + 70), hex (juce::Colour (0xff555555))); // bar 1, 10 high
    EXPECT_EQ (pixel (image, 262, t + 60), hex (palette::inset));            // above bar 1
    EXPECT_EQ (pixel (image, 253 + 36, t + 40), hex (palette::red));         // bar 4
    EXPECT_EQ (pixel (image, 253 + 72, t + 36), hex (palette::red));         // bar 8
    EXPECT_EQ (pixel (image, 253, t + 76), hex (palette::inset));            // bars stand on t + 74
}

TEST_F (ListPaint, ThumbnailCoversItsBoxCentredAcross)
{
    // 100 x 50, blue in its left 30 columns: scaled by 1.6 to 160 x 80 from x = 206, so the
    // colours meet at x = 254 and the box's edges crop 14 pixels each side.
    juce::Image picture (juce::Image::RGB, 100, 50, true);
    picture.clear ({ 0, 0, 30, 50 }, juce::Colours::blue);
    picture.clear ({ 30, 0, 70, 50 }, juce::Colours::green);
    item (9).thumbnail = picture;
    hub->selectedTab = 2;
    const auto image = paint();
    const int y = 92 + 48;

    // Three pixels either side of 254 keep clear of blended colours at the seam.
    EXPECT_EQ (pixel (image, 251, y), hex (juce::Colours::blue));
    EXPECT_EQ (pixel (image, 257, y), hex (juce::Colours::green));
    EXPECT_EQ (pixel (image, 222, y), hex (juce::Colours::blue));
    EXPECT_EQ (pixel (image, 349, y), hex (juce::Colours::green));
    // The scaled picture starts at 206, so without clipping 216 would be blue.
    EXPECT_EQ (pixel (image, 216, y), hex (palette::bg)); // cropped outside the box
    EXPECT_EQ (pixel (image, 300, 92 + 4), hex (palette::bg));
}

TEST_F (ListPaint, UpdateButtonIsPrimaryAndHoversAlone)
{
    giveUpdate (0);
    paint();
    const auto hits = hitsOf (0);
    ASSERT_EQ (actions (hits), (std::vector<int>{ 2, 0, 1 }));
    // Four pixels in from the left edge is still padding, so the sample meets the fill and not the
    // label.
    const auto at = [] (const juce::Rectangle<int>& r) { return juce::Point<int> (r.getX() + 4, r.getCentreY()); };

    auto image = paint();
    EXPECT_EQ (pixel (image, at (hits[2].area).x, at (hits[2].area).y), hex (palette::red));
    EXPECT_EQ (pixel (image, at (hits[1].area).x, at (hits[1].area).y), hex (palette::btnBg));

    hub->hoverRow = 0;
    // hoverButton holds an action id, not a position: 1 is the button in hits[2].
    hub->hoverButton = 1;
    image = paint();
    EXPECT_EQ (pixel (image, at (hits[2].area).x, at (hits[2].area).y), hex (juce::Colour (0xffdc553e)));
    EXPECT_EQ (pixel (image, at (hits[1].area).x, at (hits[1].area).y), hex (palette::btnBg));
}

TEST_F (ListPaint, ScrollBarOnlyWhenTheRowsOverflow)
{
    auto image = paint();
    // 780 * 780 / 960 - 6 = 627.75, so 300 lies on the thumb and 640 past it.
    EXPECT_EQ (pixel (image, 1273, 95 + 300), hex (palette::thumb));
    EXPECT_EQ (pixel (image, 1273, 95 + 640), hex (palette::bg)); // past 627.75

    // The list is 1280 high here, more than the 960 of its rows.
    image = paint (1280, 1400);
    EXPECT_EQ (pixel (image, 1273, 95 + 300), hex (palette::bg));
}

TEST_F (ListPaint, EmptyListShowsItsMessageUnderTheClosingRule)
{
    for (const int tab : { 0, 3 })
    {
        SCOPED_TRACE (tab);
        hub->selectedTab = tab;
        // Tab 0 is emptied by a search without a match. Tab 3 is empty because no item has an
        // update, so its search is cleared.
        hub->search.setText (tab == 0 ? "zzz" : "", juce::dontSendNotification);
        const auto image = paint();

        EXPECT_EQ (pixel (image, 900, 92), hex (palette::line));

        int inMessage = 0, elsewhere = 0;

        for (int y = 93; y < 300; ++y)
            for (int x = 201; x < 1270; ++x)
                if (image.getPixelAt (x, y) != palette::bg)
                    ++(y >= 122 && y < 142 ? inMessage : elsewhere);

        EXPECT_GT (inMessage, 50);
        EXPECT_EQ (elsewhere, 0);
    }
}

TEST_F (ListPaint, HubSectionProgressBar)
{
    hub->hubUpdating = true;

    // The last two numbers bracket the fill's end: at 37 amber reaches 78 and is gone by 80. At 0
    // a short piece stays amber; at 100 no track is left, so the third number is not read.
    const std::tuple<int, int, int> rows[] = { { 0, 21, 24 }, { 37, 78, 80 }, { 100, 178, 181 } };

    for (const auto& [progress, lastAmber, firstTrack] : rows)
    {
        SCOPED_TRACE (progress);
        hub->hubProgress = progress;
        const auto image = paint();
        EXPECT_EQ (pixel (image, 21, 349), hex (palette::amber));
        EXPECT_EQ (pixel (image, lastAmber, 349), hex (palette::amber));

        if (progress < 100)
        {
            EXPECT_EQ (pixel (image, firstTrack, 349), hex (palette::line));
        }
    }
}

// Formats at different versions: each on a line of its own, the ready line below both. Formats
// that agree paint the row as the one version always did.
TEST_F (ListPaint, EachFormatsVersionOnItsOwnLineOnlyWhereTheyDiffer)
{
    const auto both = [&] (const char* au, const char* vst3)
    {
        giveUpdate (0);
        auto& korvel = item (0);
        korvel.installedFormats = PluginFormats::both();
        korvel.siteFormats = PluginFormats::both();
        korvel.auVersion = au;
        korvel.vst3Version = vst3;
        // Set by hand, as no scan runs here; the caller passes the older version as vst3.
        korvel.installedVersion = vst3;
    };

    giveUpdate (0);
    const auto oneVersion = paint();
    both ("1.0.0", "1.0.0");
    const auto agreeing = paint();
    EXPECT_EQ (hubui::versionText (item (0)), "1.0.0");

    // Compares the whole first row right of the sidebar and stops at the first differing pixel.
    for (int y = 92; y < 188; ++y)
        for (int x = 200; x < 1280; ++x)
            ASSERT_EQ (agreeing.getPixelAt (x, y), oneVersion.getPixelAt (x, y)) << x << ", " << y;

    both ("1.0.10", "1.0.9");
    const auto image = paint();
    // The version lines start at y = 121 and 139, the ready line at 159.
    const juce::Rectangle<int> column (1280 - 596, 92 + 29, 120, 18);
    const auto first = inkIn (image, column, palette::bg, palette::versionText);
    const auto second = inkIn (image, column.translated (0, 18), palette::bg, palette::versionText);
    const auto ready = inkIn (image, column.translated (0, 38).withHeight (16), palette::bg, palette::red);

    EXPECT_TRUE (first.onlyThisInk && second.onlyThisInk && ready.onlyThisInk);
    EXPECT_GT (first.strongest, 0.8f);
    EXPECT_GT (second.strongest, 0.8f);
    EXPECT_GT (ready.strongest, 0.8f);
}
