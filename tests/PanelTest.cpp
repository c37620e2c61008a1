/*
 * Tests the notes panel inside the hub and by its pixels. The Panels fixture shows notes for an
 * item and checks layout, status line, closing and replacement; a close is only queued by a click,
 * so those tests run the message loop before they look at the result. The paint tests build panels
 * without a hub, draw them over a known opaque colour and compare single points or cropped text
 * with expected drawings. Notes files and item fields are prepared before the panel is opened.
 */
#include "support/HubTestUtils.h"
#include "support/MouseEvents.h"
#include "support/TempHome.h"
#include "ui/NotesPanel.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
class Panels : public ::testing::Test
{
protected:
    // Declared before the hub, so it is in place when the hub is constructed and is destroyed
    // after it.
    TempHome home;
    HubComponent hub;

    void SetUp() override { settle (hub); }

    // The first item of the hub. The layout test asserts that its key is "Korvel"; the other tests
    // rely on that order.
    HubItem& korvel() { return hub.items.front(); }

    // Null when no panel is open or when the open one is of another kind, so tests assert on it
    // before using it.
    hubui::NotesPanel* notesPanel() { return dynamic_cast<hubui::NotesPanel*> (hub.panel.get()); }
};

TEST_F (Panels, NotesPanelCoversTheHubAndLaysItsCardOut)
{
    ASSERT_EQ (korvel().key, "Korvel");
    hub.showNotes (korvel());

    auto* panel = notesPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->title, "Korvel patch notes");
    EXPECT_EQ (panel->getBounds(), hub.getLocalBounds());
    // The last child is the one drawn in front, so the panel covers everything else in the hub.
    EXPECT_EQ (hub.getChildComponent (hub.getNumChildComponents() - 1), panel);
    // Centred in a hub of 1280 by 900: (1280 - 600) / 2 = 340 and (900 - 560) / 2 = 170.
    EXPECT_EQ (panel->cardBounds(), juce::Rectangle<int> (340, 170, 600, 560));
    // 16 in from the card's top and right edges: 940 - 16 - 30 = 894.
    EXPECT_EQ (panel->closeButton.getBounds(), juce::Rectangle<int> (894, 186, 30, 30));
    // 28 in from the card's left, right and bottom edges, and 102 below its top to leave room for
    // the title and status line.
    EXPECT_EQ (panel->viewport.getBounds(), juce::Rectangle<int> (368, 272, 544, 430));
    EXPECT_EQ (panel->notesView.getWidth(), 532);
    EXPECT_EQ (panel->notesView.getHeight(), 40); // no notes file yet

    // The odd height leaves half a pixel, (1001 - 560) / 2 = 220.5, which is rounded down. The
    // viewport moves with the card and keeps its offset of 28 and 102.
    hub.setSize (1500, 1001);
    EXPECT_EQ (panel->getBounds(), hub.getLocalBounds());
    EXPECT_EQ (panel->cardBounds(), juce::Rectangle<int> (450, 220, 600, 560));
    EXPECT_EQ (panel->viewport.getPosition(), juce::Point<int> (478, 322));
}

TEST_F (Panels, OpeningAVersionGrowsTheNotesViewInsideThePanel)
{
    // Creating the file also creates the folders above it, which writing the text needs. Both
    // happen before the panel is shown.
    ASSERT_TRUE (HubComponent::notesFile (korvel()).create().wasOk());
    ASSERT_TRUE (HubComponent::notesFile (korvel()).replaceWithText ("1.1\n- a\n1.0\n- b\n- c"));
    hub.showNotes (korvel());
    auto* panel = notesPanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_EQ (panel->notesView.getHeight(), 116);

    // The second header covers 76 to 115, so this click opens 1.0 and adds 2 * 24 + 12 = 60. The
    // width has to stay as the panel set it.
    panel->notesView.mouseDown (mouseAt (panel->notesView, 50, 96));
    EXPECT_EQ (panel->notesView.getHeight(), 176);
    EXPECT_EQ (panel->notesView.getWidth(), 532);
}

struct StatusRow
{
    const char* name;
    bool installed;
    const char* installedVersion;
    const char* remoteVersion;
    const char* expected;
};

std::ostream& operator<< (std::ostream& os, const StatusRow& row)
{
    return os << row.name;
}

class NotesStatus : public Panels, public ::testing::WithParamInterface<StatusRow>
{
};

TEST_P (NotesStatus, StatusLineSaysWhatIsInstalledAndWhatIsReady)
{
    const auto& row = GetParam();
    // Written straight into the item, so each combination can be tested without bundles on disk or
    // a site to ask.
    korvel().installed = row.installed;
    korvel().installedVersion = row.installedVersion;
    korvel().remoteVersion = row.remoteVersion;

    hub.showNotes (korvel());

    ASSERT_NE (notesPanel(), nullptr);
    // The expected text holds a middle dot as two UTF-8 bytes, which a plain conversion from char
    // would not read as one character.
    EXPECT_EQ (notesPanel()->statusLine, juce::String::fromUTF8 (row.expected));
    // A version left over on an item that isn't installed must not reach the view, or it would
    // mark newer versions as NEW.
    EXPECT_EQ (notesPanel()->notesView.installedVersion, row.installed ? row.installedVersion : "");
}

// "Ready" follows an installed version only when the site has a newer one: 1.3.0 against 1.2.0,
// but not against 1.3.0 or 1.4.0. With nothing known on either side the line is empty.
INSTANTIATE_TEST_SUITE_P (
    Panels,
    NotesStatus,
    ::testing::Values (StatusRow{ "updateReady", true, "1.2.0", "1.3.0", "Installed 1.2.0   \xc2\xb7   Ready 1.3.0" },
                       StatusRow{ "upToDate", true, "1.3.0", "1.3.0", "Installed 1.3.0" },
                       StatusRow{ "newerThanTheSite", true, "1.4.0", "1.3.0", "Installed 1.4.0" },
                       StatusRow{ "installedNotOnSite", true, "1.2.0", "", "Installed 1.2.0" },
                       StatusRow{ "notInstalledOnSite", false, "", "1.3.0", "Ready to install: 1.3.0" },
                       StatusRow{
                           "staleVersionIgnoredWhenNotInstalled", false, "1.0.0", "1.3.0", "Ready to install: 1.3.0" },
                       StatusRow{ "neither", false, "", "", "" }),
    [] (const auto& p) { return std::string (p.param.name); });

enum class CloseBy
{
    button,
    clickOutside,
    clickOnCard
};

struct CloseRow
{
    const char* name;
    CloseBy how;
    bool closes;
};

std::ostream& operator<< (std::ostream& os, const CloseRow& row)
{
    return os << row.name;
}

class PanelClose : public Panels, public ::testing::WithParamInterface<CloseRow>
{
};

// The close runs on a later turn of the message loop and rescans the disk, so a bundle that
// arrived while the panel was open shows at once.
TEST_P (PanelClose, ClosesOnTheNextTurnAndRescans)
{
    const auto& row = GetParam();
    hub.showNotes (korvel());
    // Turns null when the panel is deleted, so the test can ask whether it still exists without
    // touching freed memory.
    juce::Component::SafePointer<hubui::Panel> shown (hub.panel.get());
    // Made after the panel was opened, so the hub can learn of it only through a new scan.
    ASSERT_TRUE (home.library().getChildFile ("Audio/Plug-Ins/Components/Korvel.component").createDirectory());

    switch (row.how)
    {
        case CloseBy::button:
            shown->closeButton.onClick();
            break;
        case CloseBy::clickOutside:
            // Far outside the card, which starts at 340, 170.
            shown->mouseDown (mouseAt (*shown, 5, 5));
            break;
        case CloseBy::clickOnCard:
            // The middle of the hub, and so of the card.
            shown->mouseDown (mouseAt (*shown, 640, 450));
            break;
    }

    // Deleting the panel while its own click handler runs would leave that handler working in a
    // destroyed object.
    EXPECT_NE (shown.getComponent(), nullptr) << "closed inside its own click";
    EXPECT_FALSE (korvel().installed);

    // For a closing row 5000 is only an upper limit. The card row expects no close, so it waits
    // its full 200 to give a wrong one time to happen.
    runUntil ([&] { return hub.panel == nullptr; }, row.closes ? 5000 : 200);

    EXPECT_EQ (hub.panel == nullptr, row.closes);
    EXPECT_EQ (shown.getComponent() == nullptr, row.closes);
    // Without a close there is no rescan to rely on, so the new bundle is looked for only in
    // closing rows.
    if (row.closes)
    {
        EXPECT_TRUE (korvel().installed);
    }
}

INSTANTIATE_TEST_SUITE_P (Panels,
                          PanelClose,
                          ::testing::Values (CloseRow{ "closeButton", CloseBy::button, true },
                                             CloseRow{ "dimmedArea", CloseBy::clickOutside, true },
                                             CloseRow{ "card", CloseBy::clickOnCard, false }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST_F (Panels, ASecondPanelReplacesTheFirstAndALateCloseOfTheFirstIsIgnored)
{
    hub.showNotes (korvel());
    juce::Component::SafePointer<hubui::Panel> first (hub.panel.get());
    // Queues the close of the first panel; the message loop has not run yet, so it is still
    // waiting when the second panel opens.
    first->onClose();

    hub.showNotes (hub.items[1]);
    // The replaced panel is gone at once, before its queued close gets a turn.
    EXPECT_EQ (first.getComponent(), nullptr);
    ASSERT_NE (notesPanel(), nullptr);
    EXPECT_EQ (notesPanel()->title, "Halvern patch notes");
    EXPECT_EQ (hub.getIndexOfChildComponent (hub.panel.get()), hub.getNumChildComponents() - 1);

    // The condition never holds, so this runs the loop for the full time and lets the queued close
    // arrive. It must leave the second panel alone.
    runUntil ([] { return false; }, 100);
    EXPECT_NE (hub.panel, nullptr);
}

// Where two images of one size first differ, or empty when every pixel is the same.
std::string firstDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return "sizes differ";

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return "at " + std::to_string (x) + "," + std::to_string (y) + ": " +
                       a.getPixelAt (x, y).toDisplayString (true).toStdString() + " against " +
                       b.getPixelAt (x, y).toDisplayString (true).toStdString();

    return {};
}

juce::Image crop (const juce::Image& image, juce::Rectangle<int> area)
{
    return image.getClippedImage (area).createCopy();
}

bool near (juce::Colour a, juce::Colour b)
{
    // Blending may round a channel by one step, so a difference of 1 is accepted; the alpha has to
    // match exactly.
    return std::abs (a.getRed() - b.getRed()) <= 1 && std::abs (a.getGreen() - b.getGreen()) <= 1 &&
           std::abs (a.getBlue() - b.getBlue()) <= 1 && a.getAlpha() == b.getAlpha();
}

// The window beneath the panel: an opaque colour, so the dimming shows in the pixels.
const juce::Colour beneath{ 0xff4c6a88 };

// The panel's paint alone (no children) over the window beneath, as the hub draws it.
juce::Image paintOver (hubui::Panel& panel)
{
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (beneath);
    // Draws the panel itself but not its children, so the close button doesn't disturb the
    // compared pixels.
    panel.paint (g);
    return image;
}

// Words on the card as the panel draws them, for comparing its pixels with.
juce::Image wordsOnCard (juce::Rectangle<int> size,
                         const juce::String& words,
                         juce::Rectangle<int> box,
                         const juce::Font& font,
                         juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    juce::Graphics g (image);
    // Letter edges blend with what lies beneath, so the card colour has to be there before the
    // words for the pixels to match.
    g.fillAll (hubui::card);
    g.setColour (colour);
    g.setFont (font);
    g.drawText (words, box, juce::Justification::centredLeft, true);
    return image;
}

struct CardRow
{
    const char* name;
    int width;
    int height;
};

std::ostream& operator<< (std::ostream& os, const CardRow& row)
{
    return os << row.name;
}

class PanelPaint : public ::testing::TestWithParam<CardRow>
{
};

// The window dimmed, the card with its rounded corners and outline, the title on it.
TEST_P (PanelPaint, DimsTheWindowAndDrawsTheCardAndTitle)
{
    const auto& row = GetParam();
    hubui::Panel panel ("Korvel patch notes", 600, 560);
    panel.setSize (row.width, row.height);
    const auto c = panel.cardBounds();
    const auto x = c.getX();
    const auto y = c.getY();
    const auto image = paintOver (panel);
    // Black at an alpha of 140 of 255 leaves each channel 115/255 of its value: red falls from 76
    // to about 34.
    const auto dimmed = beneath.overlaidWith (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x8c)));

    // Offsets are from the card's top left. It is 600 by 560, so its outline lies on columns 0 and
    // 599 and rows 0 and 559. The points 1 in from two corners are still outside the rounding,
    // while 12 in is already card.
    const std::vector<std::pair<juce::Point<int>, juce::Colour>> points{
        { { 2, 2 }, dimmed },
        { { row.width - 3, row.height - 3 }, dimmed },
        { { x - 1, y + 280 }, dimmed },
        { { x + 1, y + 1 }, dimmed }, // outside the rounded corners
        { { x + 598, y + 558 }, dimmed },
        { { x + 300, y + 300 }, hubui::card },
        { { x + 12, y + 12 }, hubui::card },
        { { x + 300, y }, hubui::edge },
        { { x, y + 280 }, hubui::edge },
        { { x + 599, y + 280 }, hubui::edge },
        { { x + 300, y + 559 }, hubui::edge },
    };

    for (const auto& [at, colour] : points)
    {
        // In the 700 by 500 row the card starts at (500 - 560) / 2 = -30, so its top and bottom
        // edges fall outside the image and have no pixel to read.
        if (!image.getBounds().contains (at))
            continue;

        EXPECT_TRUE (near (image.getPixelAt (at.x, at.y), colour))
            << at.toString() << ": " << image.getPixelAt (at.x, at.y).toDisplayString (true) << " against "
            << colour.toDisplayString (true);
    }

    // Only the visible part is compared: with the card at -30 the title box starts at -8 and loses
    // 8 of its 26 rows. The words are still drawn in the full box, so they sit at the same height.
    const auto titleBox = juce::Rectangle<int> (x + 28, y + 22, 544, 26).getIntersection (image.getBounds());
    const auto title = wordsOnCard (
        image.getBounds(), "Korvel patch notes", { x + 28, y + 22, 544, 26 }, hubui::ui (18.0f, true), hubui::text);
    EXPECT_EQ (firstDifference (crop (image, titleBox), crop (title, titleBox)), "");
}

INSTANTIATE_TEST_SUITE_P (Panels,
                          PanelPaint,
                          ::testing::Values (CardRow{ "hubAtStart", 1280, 900 },
                                             CardRow{ "oddSize", 1501, 1001 },
                                             CardRow{ "lowerThanTheCard", 700, 500 }),
                          [] (const auto& p) { return std::string (p.param.name); });

// The whole panel as the window shows it: the status line under the title and the notes in
// their viewport, drawn as the notes view draws them on the card.
TEST (NotesPanelPaint, ShowsTheStatusLineAndTheNotesOnTheCard)
{
    juce::TemporaryFile notes (".txt");
    ASSERT_TRUE (notes.getFile().replaceWithText ("1.3.0 | Beta\n- Retuned the release curve\n1.2.0\n- Fixed\n"));
    const auto status = juce::String::fromUTF8 ("Installed 1.2.0   \xc2\xb7   Ready 1.3.0");
    hubui::NotesPanel panel ("Korvel patch notes", notes.getFile(), "1.2.0", status);
    panel.setSize (1280, 900);

    juce::Image image (juce::Image::ARGB, 1280, 900, true);
    {
        juce::Graphics g (image);
        g.fillAll (beneath);
        // Unlike paintOver this includes the children, which is needed here because the notes are
        // drawn by a view inside the viewport.
        panel.paintEntireComponent (g, false);
    }

    // 28 in from the card's left edge at 340 and 72 below its top at 170.
    const juce::Rectangle<int> statusBox (368, 242, 544, 18);
    const auto statusLine = wordsOnCard (image.getBounds(), status, statusBox, hubui::ui (12.5f, false), hubui::text3);
    EXPECT_EQ (firstDifference (crop (image, statusBox), crop (statusLine, statusBox)), "");

    auto& view = panel.notesView;
    // The open 1.3.0 takes its header, one change and the gap; the closed 1.2.0 adds a header, 116
    // in all. This is less than the viewport's height, so the whole view is visible.
    ASSERT_EQ (view.getHeight(), 40 + 24 + 12 + 40);
    // Drawn where the viewport puts it: edges fall on the same fractions of a pixel.
    const juce::Rectangle<int> viewBox (368, 272, view.getWidth(), view.getHeight());
    juce::Image alone (juce::Image::ARGB, 1280, 900, true);
    {
        juce::Graphics g (alone);
        // The view is compared on the card's colour, since that is what its text blends with
        // inside the panel.
        g.fillAll (hubui::card);
        g.setOrigin (viewBox.getPosition());
        view.paint (g);
    }

    const auto shown = crop (image, viewBox);
    EXPECT_EQ (firstDifference (shown, crop (alone, viewBox)), "");
    // The notes really are there: the NEW mark of 1.3.0.
    EXPECT_EQ (shown.getPixelAt (110, 20), hubui::red);
}
} // namespace
