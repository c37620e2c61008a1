/*
 * Paints a menu bar, a single bar title, a popup menu's background and a single popup entry into
 * images in memory, then compares pixels with the expected colours. Each test fills its image with
 * a known backdrop first, lets the look and feel draw over it, and samples points clear of any
 * text for the fill. Text is judged by inkIn, which gets the backdrop and the one ink colour
 * allowed on it. The states of titles and entries are table rows, so a further state needs only a
 * further row.
 */
#include "ui/HubLookAndFeel.h"
#include "logic/HubItem.h"
#include "support/InkCheck.h"
#include "ui/ItemMenu.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// The framework's menu bar and popup menus drawn in the hub's palette, headless. The message box
// needs a display and is checked under the X server (x11/PaletteWindowsTest.cpp).
namespace
{
// The true keeps alpha in the string, so a half-transparent pixel does not pass for a solid one of
// the same colour.
std::string hex (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

std::string pixel (const juce::Image& image, int x, int y)
{
    return hex (image.getPixelAt (x, y));
}

juce::Image filled (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// The Linux menu bar's one menu, as the application offers it.
struct UpdatesBar final : juce::MenuBarModel
{
    juce::StringArray getMenuBarNames() override { return { "Updates" }; }
    // An empty menu is enough, as the bar draws only the titles and no test here opens one.
    juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
    void menuItemSelected (int, int) override {}
};

TEST (HubLookAndFeel, MenuBarIsTheHeadersFillAndRule)
{
    hubui::HubLookAndFeel lookAndFeel;
    UpdatesBar model;
    juce::MenuBarComponent bar (&model);
    bar.setLookAndFeel (&lookAndFeel);
    bar.setSize (400, lookAndFeel.getDefaultMenuBarHeight());
    const auto h = bar.getHeight();

    // The bar lies over the window's own background.
    auto image = filled (400, h, palette::bg);
    {
        juce::Graphics g (image);
        bar.paintEntireComponent (g, false);
    }

    // Column 300 lies right of the title and column 1 left of it. Row h - 2 is the last above the
    // rule, which takes row h - 1 alone.
    for (const auto y : { 0, 1, h / 2, h - 2 })
    {
        EXPECT_EQ (pixel (image, 300, y), hex (palette::bar)) << "y " << y;
        EXPECT_EQ (pixel (image, 1, y), hex (palette::bar)) << "y " << y;
    }

    EXPECT_EQ (pixel (image, 300, h - 1), hex (palette::line));
    EXPECT_EQ (pixel (image, 1, h - 1), hex (palette::line));

    // "Updates" in the primary text colour, solid where a stroke covers a pixel.
    const auto ink = inkIn (image, { 0, 0, 120, h - 1 }, palette::bar, palette::text);
    EXPECT_TRUE (ink.onlyThisInk) << "stray pixel " << ink.stray.toString() << ": "
                                  << pixel (image, ink.stray.x, ink.stray.y);
    EXPECT_GT (ink.strongest, 0.9f);
    bar.setLookAndFeel (nullptr);
}

struct BarTitleRow
{
    const char* name;
    bool mouseOver;
    bool open;
    bool enabled;
    // Written out as ARGB, so a changed palette colour fails the rows until they are changed with
    // it.
    juce::uint32 fill; // what shows behind the title
    juce::uint32 text;
};

// Lets gtest show a row by its name in a failure; without an operator it would dump the struct's
// bytes.
std::ostream& operator<< (std::ostream& os, const BarTitleRow& row)
{
    return os << row.name;
}

class MenuBarTitle : public ::testing::TestWithParam<BarTitleRow>
{
};

TEST_P (MenuBarTitle, ShowsWhetherItsMenuIsOpen)
{
    const auto& row = GetParam();
    hubui::HubLookAndFeel lookAndFeel;
    UpdatesBar model;
    juce::MenuBarComponent bar (&model);
    // The drawing call below has no argument for the enabled state, so the look and feel can learn
    // it only from the bar.
    bar.setEnabled (row.enabled);
    constexpr int w = 80, h = 24;
    bar.setSize (400, h); // the title's font follows the bar's height

    auto image = filled (w, h, palette::bar);
    {
        juce::Graphics g (image);
        // The mouse state is passed twice, for the title and for the bar around it: a mouse over
        // the title is over the bar too.
        lookAndFeel.drawMenuBarItem (g, w, h, 0, "Updates", row.mouseOver, row.open, row.mouseOver, bar);
    }

    // Opposite corners, clear of the letters, show that the fill spans the title. With h = 24 the
    // second is in row 22, the last above the rule's row 23.
    EXPECT_EQ (pixel (image, 1, 1), hex (juce::Colour (row.fill)));
    EXPECT_EQ (pixel (image, w - 2, h - 2), hex (juce::Colour (row.fill)));
    // The header's rule stays under an open title.
    EXPECT_EQ (pixel (image, 1, h - 1), hex (palette::bar));

    // The height h - 1 leaves out the rule's row, which keeps the bar's colour under an open title
    // and would count as a stray pixel.
    const auto ink = inkIn (image, { 0, 0, w, h - 1 }, juce::Colour (row.fill), juce::Colour (row.text));
    EXPECT_TRUE (ink.onlyThisInk) << "stray pixel " << ink.stray.toString() << ": "
                                  << pixel (image, ink.stray.x, ink.stray.y);
    // Text in the right colour but too faint would pass the stray check; this wants at least one
    // pixel almost fully covered.
    EXPECT_GT (ink.strongest, 0.9f);
}

// The "disabled" row sets both mouseOver and open, yet expects the resting fill: being disabled
// outweighs both.
INSTANTIATE_TEST_SUITE_P (HubLookAndFeel,
                          MenuBarTitle,
                          ::testing::Values (BarTitleRow{ "resting", false, false, true, 0xff232325, 0xfff1ede6 },
                                             BarTitleRow{ "underTheMouse", true, false, true, 0xff414143, 0xfff1ede6 },
                                             BarTitleRow{ "open", false, true, true, 0xff414143, 0xfff1ede6 },
                                             BarTitleRow{ "disabled", true, true, false, 0xff232325, 0xff6f6b65 }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (HubLookAndFeel, PopupMenuIsPlainBarColourWithACardsOutline)
{
    hubui::HubLookAndFeel lookAndFeel;
    constexpr int w = 220, h = 120;
    // Magenta is no colour of the menu, so a pixel the drawing leaves untouched fails the checks
    // below.
    auto image = filled (w, h, juce::Colours::magenta);
    {
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuBackgroundWithOptions (g, w, h, juce::PopupMenu::Options());
    }

    // Every row alike: no stripes.
    for (int y = 1; y < h - 1; ++y)
    {
        // ASSERT stops at the first wrong row; a wrong fill would otherwise be reported for each
        // of the 118 rows.
        ASSERT_EQ (pixel (image, w / 2, y), hex (palette::bar)) << "y " << y;
        ASSERT_EQ (pixel (image, 0, y), hex (hubui::edge)) << "y " << y;
        ASSERT_EQ (pixel (image, w - 1, y), hex (hubui::edge)) << "y " << y;
    }

    EXPECT_EQ (pixel (image, w / 2, 0), hex (hubui::edge));
    EXPECT_EQ (pixel (image, w / 2, h - 1), hex (hubui::edge));
}

struct EntryRow
{
    const char* name;
    bool enabled;
    bool highlighted;
    juce::uint32 fill;
    // Both limits are measured against palette::text, even for greyed entries: those must be the
    // same ink thinned to between 0.3 and 0.55, not another colour.
    float strongestAtLeast; // the text's share in its most covered pixel
    float strongestAtMost;
};

std::ostream& operator<< (std::ostream& os, const EntryRow& row)
{
    return os << row.name;
}

class PopupMenuEntry : public ::testing::TestWithParam<EntryRow>
{
};

// The item menu's "Reinstall" as the menu draws it over its background.
TEST_P (PopupMenuEntry, ReadsInThePalette)
{
    const auto& row = GetParam();
    hubui::HubLookAndFeel lookAndFeel;

    HubItem plugin;
    plugin.kind = "plugin";
    // Being on the site is what makes "Reinstall" available, so this one flag yields both the live
    // and the greyed entry.
    plugin.onSite = row.enabled;
    const auto menu = hubui::ItemMenu::forItem (plugin, false, false);
    // Picked by position, so the two checks after it fail if the menu's order changes or the
    // entry's state does not follow onSite.
    const auto& entry = menu.entries[2];
    ASSERT_EQ (entry.text, "Reinstall");
    ASSERT_EQ (entry.enabled, row.enabled);

    juce::PopupMenu::Item item (entry.text);
    item.itemID = entry.id;
    item.isEnabled = entry.enabled;

    constexpr int w = 200, h = 26;
    auto image = filled (w, h, palette::bar);
    {
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, 0, w, h }, row.highlighted, item, juce::PopupMenu::Options());
    }

    // Points near both ends at mid height show that a highlight runs the width of the entry and
    // that a greyed one gets none.
    EXPECT_EQ (pixel (image, 2, h / 2), hex (juce::Colour (row.fill)));
    EXPECT_EQ (pixel (image, w - 3, h / 2), hex (juce::Colour (row.fill)));

    // Leaves out a border one pixel wide, so only the inside of the entry is searched for ink.
    const auto ink = inkIn (image, { 1, 1, w - 2, h - 2 }, juce::Colour (row.fill), palette::text);
    EXPECT_TRUE (ink.onlyThisInk) << "stray pixel " << ink.stray.toString() << ": "
                                  << pixel (image, ink.stray.x, ink.stray.y);
    EXPECT_GE (ink.strongest, row.strongestAtLeast);
    EXPECT_LE (ink.strongest, row.strongestAtMost);
}

INSTANTIATE_TEST_SUITE_P (HubLookAndFeel,
                          PopupMenuEntry,
                          ::testing::Values (EntryRow{ "live", true, false, 0xff232325, 0.9f, 1.0f },
                                             EntryRow{ "liveUnderTheMouse", true, true, 0xff414143, 0.9f, 1.0f },
                                             // Greyed out, and not lit up under the mouse: it can't be chosen.
                                             EntryRow{ "greyedOut", false, false, 0xff232325, 0.3f, 0.55f },
                                             EntryRow{
                                                 "greyedOutUnderTheMouse", false, true, 0xff232325, 0.3f, 0.55f }),
                          [] (const auto& p) { return std::string (p.param.name); });
} // namespace
