/*
 * Checks the detail page, first in isolation and then inside the hub window. The table-driven
 * tests build a page directly, or pass hand-made items to detailStateFor, and compare the results
 * with rows of expected values. The later tests drive a HubComponent over a temporary home: they
 * open a page by item index, then resize, click, search, install or report progress, and read the
 * page's content back. There hub.detailPage and hub.detailIndex change together, to null and -1 on
 * closing, and content() needs an open page.
 */
#include "ui/DetailPage.h"
#include "support/FakeOpener.h"
#include "support/HubTestUtils.h"
#include "support/MouseEvents.h"
#include "support/TempHome.h"
#include "ui/DetailState.h"
#include "ui/NotesPanel.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
// A page 1080 wide: content width W = 1070, so the picture has 1006 across.
std::unique_ptr<hubui::DetailPage> pageFor (const juce::String& key, juce::Image picture)
{
    auto page = std::make_unique<hubui::DetailPage> (
        std::make_unique<hubui::DetailContent> (key, "Title", "Subtitle", std::move (picture), juce::File()));
    // JUCE lays a component out inside setSize, so the caller can read the content's bounds as
    // soon as the page is returned, with no message loop running.
    page->setSize (1080, 800);
    return page;
}

struct PictureRow
{
    // Also becomes the last part of the test's name, where GoogleTest accepts only letters, digits
    // and underscores and needs each name to be unique.
    const char* name;
    int imageWidth; // 0: no picture
    int imageHeight;
    // In the content's own coordinates; stays an empty rectangle for the row without a picture.
    juce::Rectangle<int> expected;
    // Lies 30 below the picture's bottom edge, or at 164, where the picture would have started, if
    // there is none.
    int aboutY;
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the row's raw bytes. It has to stay in the same namespace as the row type to be found.
std::ostream& operator<< (std::ostream& os, const PictureRow& row)
{
    return os << row.name;
}

class DetailPicture : public ::testing::TestWithParam<PictureRow>
{
};

TEST_P (DetailPicture, FitsTheWidthUnlessThatMakesItTooTall)
{
    const auto& row = GetParam();
    // A width of 0 selects a null image, which is how an item without a picture reaches the page.
    const auto picture =
        row.imageWidth > 0 ? juce::Image (juce::Image::RGB, row.imageWidth, row.imageHeight, true) : juce::Image();
    const auto page = pageFor ("Korvel", picture);

    EXPECT_EQ (page->content->pictureBounds, row.expected);
    EXPECT_EQ (page->content->aboutY, row.aboutY);
}

// At full width a 200x100 picture is 1006x503, which fits, so the text below starts at 164 + 503 +
// 30 = 697. A 100x200 picture would be 2012 high, so its height is cut to 900, its width follows
// as 450, and centring gives x = (1070 - 450) / 2 = 310. The cap depends on the shape: 300x300 and
// 600x1000 stop at a height of 520, while the twice-as-high-as-wide picture may reach 900.
INSTANTIATE_TEST_SUITE_P (
    DetailPage,
    DetailPicture,
    ::testing::Values (PictureRow{ "tallCappedAt900", 100, 200, { 310, 164, 450, 900 }, 1094 },
                       PictureRow{ "wideFitsTheWidth", 200, 100, { 32, 164, 1006, 503 }, 697 },
                       PictureRow{ "squareCappedAt520", 300, 300, { 275, 164, 520, 520 }, 714 },
                       PictureRow{ "portraitAtTheLimitCappedAt520", 600, 1000, { 379, 164, 312, 520 }, 714 },
                       PictureRow{ "noPicture", 0, 0, {}, 164 }),
    [] (const auto& p) { return std::string (p.param.name); });

TEST (DetailPage, AnItemWithoutCopyStillHasEveryBlock)
{
    const auto page = pageFor ("NoSuchKey", {});
    const auto& c = *page->content;

    // The blocks stack from y 164 even when they are empty: 164 + 10 + 46 = 220 for the features,
    // 220 + 0 lines + 54 = 274 for the notes heading, 34 more for the notes view at 308, and 308 +
    // 40 + 40 = 388 for the whole content.
    EXPECT_EQ (c.aboutHeight, 10);
    EXPECT_EQ (c.featuresY, 220);
    EXPECT_EQ (c.notesY, 274);
    EXPECT_EQ (c.notesView->getBounds(), juce::Rectangle<int> (32, 308, 1006, 40));
    EXPECT_EQ (c.getWidth(), 1070);
    EXPECT_EQ (c.getHeight(), 388);
    EXPECT_EQ (c.backButton.getBounds(), juce::Rectangle<int> (16, 24, 130, 28));
    // The two spaces after the last escape also end it: a hex escape takes in all hex digits that
    // follow, and the A of "All" is one.
    EXPECT_EQ (c.backButton.getButtonText(), juce::String::fromUTF8 ("\xe2\x80\xb9  All plugins"));
}

TEST (DetailPage, FeatureLinesAndTheDescriptionPushTheNotesDown)
{
    const auto page = pageFor ("Movane", {});
    const auto& c = *page->content;

    // Stops the test here on another count, because the notes position below is worked out with
    // five lines.
    ASSERT_EQ (c.info.features.size(), 5);
    EXPECT_GE (c.aboutHeight, 32); // at least one line of text
    // The number of wrapped lines depends on the font, so only the form is fixed: 22 per line plus
    // 10, which makes 32 for one line and 54 for two.
    EXPECT_EQ ((c.aboutHeight - 10) % 22, 0);
    EXPECT_EQ (c.featuresY, 164 + c.aboutHeight + 46);
    EXPECT_EQ (c.notesY, c.featuresY + 5 * 24 + 54);
}

// The defaults describe an idle item with no failed update, so a row spells out only what differs.
// Fields not set here keep HubItem's own defaults.
HubItem item (const char* kind,
              bool installed,
              const char* installedVersion,
              bool onSite,
              const char* remoteVersion,
              bool busy = false,
              int progress = 0,
              bool failed = false)
{
    HubItem i;
    i.key = "Korvel";
    i.kind = kind;
    i.installed = installed;
    i.installedVersion = installedVersion;
    i.onSite = onSite;
    i.remoteVersion = remoteVersion;
    i.busy = busy;
    i.progress = progress;
    i.failed = failed;
    return i;
}

// A plugin with both formats, each at its own version; the notes go by the older one.
HubItem withFormats (const char* au, const char* vst3, const char* remote)
{
    // The vst3 argument doubles as installedVersion, so a row has to pass the older version there:
    // AU 1.3.0 with VST3 1.2.0 gives 1.2.0 as the version for the notes.
    auto i = item ("plugin", true, vst3, true, remote);
    i.installedFormats = PluginFormats::both();
    i.siteFormats = PluginFormats::both();
    i.auVersion = au;
    i.vst3Version = vst3;
    return i;
}

struct StateRow
{
    const char* name;
    HubItem item;
    // Matters for an item that is not on the site: true gives "Not on the website yet", false
    // gives "Can't reach the download site".
    bool manifestOk;
    // UTF-8 bytes, since the line can hold a middle dot; the test decodes them with fromUTF8. The
    // other texts are compared without decoding and so have to stay plain ASCII.
    const char* versionLine;
    const char* stateText;
    // Alpha, red, green and blue from the highest byte down, the order juce::Colour takes.
    juce::uint32 colour;
    // Empty when the state offers nothing to do, for example while an update is running or after
    // one has failed.
    const char* action;
    const char* open;
    // Empty for an item that is not installed and for a script.
    const char* notesVersion;
};

std::ostream& operator<< (std::ostream& os, const StateRow& row)
{
    return os << row.name;
}

class DetailStateBlock : public ::testing::TestWithParam<StateRow>
{
};

TEST_P (DetailStateBlock, SaysWhatTheFirstMatchingStateIs)
{
    const auto& row = GetParam();
    const auto s = hubui::detailStateFor (row.item, row.manifestOk);

    EXPECT_EQ (s.versionLine, juce::String::fromUTF8 (row.versionLine));
    EXPECT_EQ (s.stateText, row.stateText);
    EXPECT_EQ (s.stateColour, juce::Colour (row.colour));
    EXPECT_EQ (s.actionLabel, row.action);
    EXPECT_EQ (s.openLabel, row.open);
    EXPECT_EQ (s.notesVersion, row.notesVersion);
}

const char* ready = "Installed 1.2.0   \xc2\xb7   1.3.0 ready";
// Shared with the hub test at the end, which expects the same words after a failed run.
const char* failedText = "Update failed, see the log in the list's ... menu";

// The rows pin down which state wins. A script keeps its own texts even when busy, failed and
// without a manifest, and its line says 1.0 although remoteVersion is 1.1. Next comes busy, which
// beats failed; progress 0 reads "Starting..." and 1 already shows a percentage. A failed item
// gets no Update button although 1.3.0 is ready. Versions are compared by order, not just for
// being different: 1.4.0 installed against 1.3.0 on the site counts as up to date.
INSTANTIATE_TEST_SUITE_P (DetailPage,
                          DetailStateBlock,
                          ::testing::Values (StateRow{ "starting",
                                                       item ("plugin", true, "1.2.0", true, "1.3.0", true, 0),
                                                       true,
                                                       ready,
                                                       "Starting...",
                                                       0xffe8b84a,
                                                       "",
                                                       "Open",
                                                       "1.2.0" },
                                             StateRow{ "updating",
                                                       item ("plugin", true, "1.2.0", true, "1.3.0", true, 37),
                                                       true,
                                                       ready,
                                                       "Updating 37%",
                                                       0xffe8b84a,
                                                       "",
                                                       "Open",
                                                       "1.2.0" },
                                             StateRow{ "busyBeatsFailed",
                                                       item ("plugin", true, "1.2.0", true, "1.3.0", true, 1, true),
                                                       true,
                                                       ready,
                                                       "Updating 1%",
                                                       0xffe8b84a,
                                                       "",
                                                       "Open",
                                                       "1.2.0" },
                                             StateRow{ "failed",
                                                       item ("plugin", true, "1.2.0", true, "1.3.0", false, 0, true),
                                                       true,
                                                       ready,
                                                       failedText,
                                                       0xffd9452b,
                                                       "",
                                                       "Open",
                                                       "1.2.0" },
                                             StateRow{ "updateAvailable",
                                                       item ("plugin", true, "1.2.0", true, "1.3.0"),
                                                       true,
                                                       ready,
                                                       "Update available",
                                                       0xffd9452b,
                                                       "Update",
                                                       "Open",
                                                       "1.2.0" },
                                             StateRow{ "upToDate",
                                                       item ("plugin", true, "1.3.0", true, "1.3.0"),
                                                       true,
                                                       "Installed 1.3.0",
                                                       "Up to date",
                                                       0xff9a958d,
                                                       "",
                                                       "Open",
                                                       "1.3.0" },
                                             StateRow{ "newerThanTheSite",
                                                       item ("plugin", true, "1.4.0", true, "1.3.0"),
                                                       true,
                                                       "Installed 1.4.0",
                                                       "Up to date",
                                                       0xff9a958d,
                                                       "",
                                                       "Open",
                                                       "1.4.0" },
                                             StateRow{ "formatsDiffer",
                                                       withFormats ("1.3.0", "1.2.0", "1.3.0"),
                                                       true,
                                                       "Installed AU 1.3.0, VST3 1.2.0   \xc2\xb7   1.3.0 ready",
                                                       "Update available",
                                                       0xffd9452b,
                                                       "Update",
                                                       "Open",
                                                       "1.2.0" },
                                             StateRow{ "notInstalled",
                                                       item ("plugin", false, "", true, "1.3.0"),
                                                       true,
                                                       "Not installed   \xc2\xb7   1.3.0 ready",
                                                       "Not installed",
                                                       0xffd9452b,
                                                       "Install",
                                                       "Open",
                                                       "" },
                                             StateRow{ "notOnTheSiteYet",
                                                       item ("plugin", true, "1.2.0", false, ""),
                                                       true,
                                                       "Installed 1.2.0",
                                                       "Not on the website yet",
                                                       0xff6f6b65,
                                                       "",
                                                       "Open",
                                                       "1.2.0" },
                                             StateRow{ "siteUnreachable",
                                                       item ("plugin", false, "", false, ""),
                                                       false,
                                                       "Not installed",
                                                       "Can't reach the download site",
                                                       0xff6f6b65,
                                                       "",
                                                       "Open",
                                                       "" },
                                             StateRow{ "appUpdate",
                                                       item ("app", true, "2.0", true, "2.1"),
                                                       true,
                                                       "Installed 2.0   \xc2\xb7   2.1 ready",
                                                       "Update available",
                                                       0xffd9452b,
                                                       "Update",
                                                       "Open",
                                                       "2.0" },
                                             StateRow{ "script",
                                                       item ("script", false, "", true, "1.1", true, 50, true),
                                                       false,
                                                       "Version 1.0",
                                                       "Copy it into Logic's Scripter",
                                                       0xff9a958d,
                                                       "Copy script",
                                                       "",
                                                       "" }),
                          [] (const auto& p) { return std::string (p.param.name); });

// An empty label and empty bounds belong together in a row, because a button without a label is
// expected to be hidden.
struct ButtonRow
{
    const char* name;
    const char* action;
    const char* open;
    juce::Rectangle<int> actionBounds; // empty: hidden
    juce::Rectangle<int> openBounds;
};

std::ostream& operator<< (std::ostream& os, const ButtonRow& row)
{
    return os << row.name;
}

class DetailButtons : public ::testing::TestWithParam<ButtonRow>
{
};

// Both buttons end 32 pixels from the content's right edge (W = 1070).
TEST_P (DetailButtons, SitAtTheRightOfTheHeader)
{
    const auto& row = GetParam();
    const auto page = pageFor ("Korvel", {});
    auto& c = *page->content;
    // The version line and state text are fillers; the two labels alone decide what this test
    // looks at.
    c.setState ("v", "s", hubui::text2, row.action, row.open, "");

    EXPECT_EQ (c.actionButton.isVisible(), !row.actionBounds.isEmpty());
    EXPECT_EQ (c.openButton.isVisible(), !row.openBounds.isEmpty());
    EXPECT_EQ (c.actionButton.getButtonText(), row.action);
    EXPECT_EQ (c.openButton.getButtonText(), row.open);

    // A hidden button's bounds are left unchecked, as its row holds just an empty rectangle to
    // mark it hidden.
    if (c.actionButton.isVisible())
    {
        EXPECT_EQ (c.actionButton.getBounds(), row.actionBounds);
    }

    if (c.openButton.isVisible())
    {
        EXPECT_EQ (c.openButton.getBounds(), row.openBounds);
    }
}

// The right edge is 1070 - 32 = 1038, so Open, 96 wide, starts at 942, and the action button, 110
// wide, ends 10 before it and starts at 822. Without Open the action button moves to the edge
// itself: 1038 - 110 = 928.
INSTANTIATE_TEST_SUITE_P (
    DetailPage,
    DetailButtons,
    ::testing::Values (ButtonRow{ "updateAndOpen", "Update", "Open", { 822, 74, 110, 34 }, { 942, 74, 96, 34 } },
                       ButtonRow{ "openOnly", "", "Open", {}, { 942, 74, 96, 34 } },
                       ButtonRow{ "copyScriptOnly", "Copy script", "", { 928, 74, 110, 34 }, {} }),
    [] (const auto& p) { return std::string (p.param.name); });

class HubDetail : public ::testing::Test
{
protected:
    // Has to be declared before hub: members are built in this order and destroyed in reverse, so
    // the temporary home is there before the hub is constructed and outlasts it.
    TempHome home;
    HubComponent hub;

    void SetUp() override { settle (hub); }

    // Index into hub.items, not a key; the first hub test asserts that this slot holds the
    // expected item.
    static constexpr int korvel = 0;

    // Dereferences the page, so call it only while one is open, and don't keep the reference
    // across a close or another openDetail, which destroys the content it refers to.
    hubui::DetailContent& content() { return *hub.detailPage->content; }

    // Writes a Components bundle holding nothing but the version entry of its Info.plist, then
    // rescans. A second call overwrites the same file, which is how tests move from one version to
    // another. A failed ASSERT leaves this helper, not the calling test.
    void installKorvel (const juce::String& version)
    {
        const auto bundle = home.library().getChildFile ("Audio/Plug-Ins/Components/Korvel.component");
        ASSERT_TRUE (bundle.getChildFile ("Contents").createDirectory());
        ASSERT_TRUE (
            bundle.getChildFile ("Contents/Info.plist")
                .replaceWithText ("<plist version=\"1.0\"><dict><key>CFBundleShortVersionString</key><string>" +
                                  version + "</string></dict></plist>"));
        hub.scan();
    }
};

TEST_F (HubDetail, OpensOverTheContentAreaAndFollowsResizes)
{
    ASSERT_EQ (hub.items[korvel].key, "Korvel");
    hub.openDetail (korvel);

    ASSERT_NE (hub.detailPage, nullptr);
    EXPECT_EQ (hub.detailIndex, korvel);
    // The page starts 200 from the left and 52 from the top. After the resize below it is 1500 -
    // 200 = 1300 wide and 1000 - 52 - 28 = 920 high, which leaves a strip of 28 under it, and its
    // content is again 10 narrower than the page.
    EXPECT_EQ (hub.detailPage->getBounds(), juce::Rectangle<int> (200, 52, 1080, 820));
    EXPECT_EQ (content().title, "Korvel");
    EXPECT_EQ (content().stateText, "Can't reach the download site");

    hub.setSize (1500, 1000);
    EXPECT_EQ (hub.detailPage->getBounds(), juce::Rectangle<int> (200, 52, 1300, 920));
    EXPECT_EQ (content().getWidth(), 1290);
}

TEST_F (HubDetail, ReopeningReplacesThePageAndAnOpenPanelStaysOnTop)
{
    hub.openDetail (korvel);
    // A SafePointer turns null when its component is deleted. Comparing raw addresses would prove
    // less, since a new page may be allocated where the old one was.
    juce::Component::SafePointer<hubui::DetailPage> first (hub.detailPage.get());
    hub.showNotes (hub.items[1]);

    hub.openDetail (1);

    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (content().key, "Halvern");
    // JUCE draws the last child on top, so the notes panel has to keep the highest index although
    // the new page was added after it.
    EXPECT_EQ (hub.getIndexOfChildComponent (hub.panel.get()), hub.getNumChildComponents() - 1);
}

TEST_F (HubDetail, BackLinkClosesThePageOnTheNextTurn)
{
    hub.openDetail (korvel);
    // The button is part of the page, so deleting the page inside this callback would destroy the
    // button while its own handler runs. The page therefore has to survive the call and go once
    // messages are processed.
    content().backButton.onClick();

    EXPECT_NE (hub.detailPage, nullptr) << "closed inside its own click";
    ASSERT_TRUE (runUntil ([&] { return hub.detailPage == nullptr; }, 5000));
    EXPECT_EQ (hub.detailIndex, -1);
}

TEST_F (HubDetail, TypingASearchClosesThePage)
{
    hub.openDetail (korvel);
    // Passing true makes the editor report the change as it does for typing; the page is then
    // given time to close while messages run.
    hub.search.setText ("hal", true);

    ASSERT_TRUE (runUntil ([&] { return hub.detailPage == nullptr; }, 5000));
    EXPECT_EQ (hub.detailIndex, -1);
}

TEST_F (HubDetail, ATabClosesThePageAndTheFolderLinkLeavesItOpen)
{
    // Without a fake to catch the request, the last row would open a real Finder window.
    if (!FakeOpener::catchesOpens)
        GTEST_SKIP() << "the folder link reveals in Finder on a Mac";

    FakeOpener opener;

    struct Row
    {
        const char* name;
        // The id looked up in hub.sideHits. For the tabs it is also the value selectedTab must
        // have after the click.
        int entry;
        bool closes;
    };

    const Row rows[] = {
        { "All, the tab already shown", 0, true },
        { "Plugins", 1, true },
        { "Scripts", 2, true },
        { "Updates", 3, true },
        { "plug-in folder link", 11, false },
    };

    ASSERT_TRUE (locations::componentsFolder().createDirectory());
    // JUCE's getComponentAt returns null for a component that is not visible, which would fail the
    // hit check in the loop.
    hub.setVisible (true);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Earlier rows leave another tab selected and the page closed, so each round starts again
        // from tab 0 with a page open. The folder link row relies on this when it expects tab 0
        // afterwards.
        hub.selectedTab = 0;
        hub.openDetail (korvel);
        paintHeadless (hub);

        juce::Rectangle<int> area;
        // The areas are read after a paint and searched by id, so the test follows the sidebar's
        // layout instead of fixed coordinates.
        for (const auto& [a, id] : hub.sideHits)
            if (id == row.entry)
                area = a;
        // An entry that was not found would leave the rectangle empty, and its centre would be a
        // click at the top left corner.
        ASSERT_FALSE (area.isEmpty()) << "no sidebar entry " << row.entry;

        // The sidebar lies outside the page: the click goes to the hub itself.
        const auto p = area.getCentre();
        ASSERT_EQ (hub.getComponentAt (p), &hub);
        const juce::Component::SafePointer<hubui::DetailPage> page (hub.detailPage.get());
        hub.mouseDown (mouseAt (hub, p.x, p.y));

        if (row.closes)
        {
            // Checked straight after the click with no message loop in between: a tab closes the
            // page at once, unlike the back link.
            EXPECT_EQ (page.getComponent(), nullptr);
            EXPECT_EQ (hub.detailPage, nullptr);
            EXPECT_EQ (hub.detailIndex, -1);
            EXPECT_EQ (hub.selectedTab, row.entry);
        }
        else
        {
            // The same object has to be there still; a page closed and opened again would also be
            // non-null.
            EXPECT_EQ (hub.detailPage.get(), page.getComponent());
            EXPECT_TRUE (page->isVisible());
            EXPECT_EQ (hub.detailIndex, korvel);
            EXPECT_EQ (hub.selectedTab, 0);
            // The request to open the folder may arrive after mouseDown has returned, so it is
            // waited for.
            EXPECT_TRUE (runUntil ([&] { return !opener.opened().isEmpty(); }, 10000));
        }
    }
}

TEST_F (HubDetail, NotesAreRebuiltOnlyWhenTheInstalledVersionChanges)
{
    const auto notes = HubComponent::notesFile (hub.items[korvel]);
    ASSERT_TRUE (notes.getParentDirectory().createDirectory());
    // A version line followed by its dash lines, newest version first. The file has to be in place
    // before openDetail, which builds the notes view from it.
    ASSERT_TRUE (notes.replaceWithText ("1.3.0\n- Faster\n1.2.0\n- First"));
    hub.openDetail (korvel);

    juce::Component::SafePointer<hubui::NotesView> before (content().notesView.get());
    ASSERT_NE (before.getComponent(), nullptr);
    EXPECT_EQ (before->installedVersion, "");
    const auto heightBefore = content().getHeight();

    // The user opens the second version; ticks keep the view as it is.
    before->mouseDown (mouseAt (*before, 10, 80));
    // One flag per version in file order. The view starts with the newest open and the second
    // closed, so the click turns { true, false } into { true, true } and the content grows by 36.
    EXPECT_EQ (before->expanded, (std::vector<bool>{ true, true }));
    EXPECT_EQ (content().getHeight(), heightBefore + 36);
    // Plays the part of two ticks. Rebuilding the view here would fold up what the user has just
    // opened.
    hub.refreshDetail();
    hub.refreshDetail();
    EXPECT_EQ (content().notesView.get(), before.getComponent());

    installKorvel ("1.2.0");
    hub.refreshDetail();

    // The installed version went from empty to 1.2.0, so the old view is deleted and a new one
    // takes its place. It starts with the default flags again, which also brings the content back
    // to its first height.
    EXPECT_EQ (before.getComponent(), nullptr);
    ASSERT_NE (content().notesView, nullptr);
    EXPECT_EQ (content().notesView->installedVersion, "1.2.0");
    EXPECT_EQ (content().notesView->expanded, (std::vector<bool>{ true, false }));
    EXPECT_EQ (content().notesView->getParentComponent(), &content());
    EXPECT_EQ (content().getHeight(), heightBefore);
    EXPECT_EQ (content().versionLine, "Installed 1.2.0");
}

// No tick runs here: the page has to follow the runner's reports by itself.
TEST_F (HubDetail, FollowsTheRunnersReportsWithoutWaitingForTheTick)
{
    struct Row
    {
        const char* name;
        const char* installedAfter;
        bool scriptOk;
        const char* versionLine;
        const char* stateText;
        const char* action;
    };

    const Row rows[] = {
        { "success", "1.4.2", true, "Installed 1.4.2", "Up to date", "" },
        { "failure", "1.4.0", false, "Installed 1.4.0   \xc2\xb7   1.4.2 ready", failedText, "" },
    };

    // Offers 1.4.2 for this item without a download, so 1.4.0 counts as outdated in both rows.
    hub.mergeManifest (R"({"items": {"Korvel": {"version": "1.4.2", "au": "Korvel/au.zip"}}})", "http://127.0.0.1:9");

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        installKorvel ("1.4.0");
        // The flag outranks "Update available", so one left over from an earlier failure would
        // break the assertion two lines down. Clearing it keeps the rows independent of their
        // order.
        hub.items[korvel].failed = false;
        hub.openDetail (korvel);
        ASSERT_EQ (content().stateText, "Update available");

        // As a queued job leaves the item.
        hub.items[korvel].busy = true;
        hub.items[korvel].progress = 0;

        // The test calls the runner's two callbacks itself and reads the page right after each, so
        // the page has to be updated within the call.
        hub.buildProgress (korvel, 45);
        EXPECT_EQ (content().stateText, "Updating 45%");
        EXPECT_EQ (content().stateColour, juce::Colour (0xffe8b84a));
        EXPECT_FALSE (content().actionButton.isVisible());

        installKorvel (row.installedAfter);
        // The new bundle is on disk before the finish is reported. Busy has to be cleared here
        // too, as it would otherwise hide both final texts behind "Updating 45%".
        hub.buildFinished (korvel, row.scriptOk);
        EXPECT_EQ (content().versionLine, juce::String::fromUTF8 (row.versionLine));
        EXPECT_EQ (content().stateText, row.stateText);
        EXPECT_EQ (content().actionButton.getButtonText(), row.action);
    }
}
} // namespace
