#include "support/HubTestUtils.h"
#include "support/MouseEvents.h"
#include "support/TempHome.h"
#include "ui/NotesPanel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
class Panels : public ::testing::Test
{
protected:
    TempHome home;
    HubComponent hub;

    void SetUp() override { settle (hub); }

    HubItem& korvel() { return hub.items.front(); }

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
    EXPECT_EQ (hub.getChildComponent (hub.getNumChildComponents() - 1), panel);
    EXPECT_EQ (panel->cardBounds(), juce::Rectangle<int> (340, 170, 600, 560));
    EXPECT_EQ (panel->closeButton.getBounds(), juce::Rectangle<int> (894, 186, 30, 30));
    EXPECT_EQ (panel->viewport.getBounds(), juce::Rectangle<int> (368, 272, 544, 430));
    EXPECT_EQ (panel->notesView.getWidth(), 532);
    EXPECT_EQ (panel->notesView.getHeight(), 40); // no notes file yet

    hub.setSize (1500, 1001);
    EXPECT_EQ (panel->getBounds(), hub.getLocalBounds());
    EXPECT_EQ (panel->cardBounds(), juce::Rectangle<int> (450, 220, 600, 560));
    EXPECT_EQ (panel->viewport.getPosition(), juce::Point<int> (478, 322));
}

TEST_F (Panels, OpeningAVersionGrowsTheNotesViewInsideThePanel)
{
    ASSERT_TRUE (HubComponent::notesFile (korvel()).create().wasOk());
    ASSERT_TRUE (HubComponent::notesFile (korvel()).replaceWithText ("1.1\n- a\n1.0\n- b\n- c"));
    hub.showNotes (korvel());
    auto* panel = notesPanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_EQ (panel->notesView.getHeight(), 116);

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
    korvel().installed = row.installed;
    korvel().installedVersion = row.installedVersion;
    korvel().remoteVersion = row.remoteVersion;

    hub.showNotes (korvel());

    ASSERT_NE (notesPanel(), nullptr);
    EXPECT_EQ (notesPanel()->statusLine, juce::String::fromUTF8 (row.expected));
    EXPECT_EQ (notesPanel()->notesView.installedVersion, row.installed ? row.installedVersion : "");
}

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
    juce::Component::SafePointer<hubui::Panel> shown (hub.panel.get());
    ASSERT_TRUE (home.library().getChildFile ("Audio/Plug-Ins/Components/Korvel.component").createDirectory());

    switch (row.how)
    {
        case CloseBy::button:
            shown->closeButton.onClick();
            break;
        case CloseBy::clickOutside:
            shown->mouseDown (mouseAt (*shown, 5, 5));
            break;
        case CloseBy::clickOnCard:
            shown->mouseDown (mouseAt (*shown, 640, 450));
            break;
    }

    EXPECT_NE (shown.getComponent(), nullptr) << "closed inside its own click";
    EXPECT_FALSE (korvel().installed);

    runUntil ([&] { return hub.panel == nullptr; }, row.closes ? 5000 : 200);

    EXPECT_EQ (hub.panel == nullptr, row.closes);
    EXPECT_EQ (shown.getComponent() == nullptr, row.closes);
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
    first->onClose();

    hub.showNotes (hub.items[1]);
    EXPECT_EQ (first.getComponent(), nullptr);
    ASSERT_NE (notesPanel(), nullptr);
    EXPECT_EQ (notesPanel()->title, "Halvern patch notes");
    EXPECT_EQ (hub.getIndexOfChildComponent (hub.panel.get()), hub.getNumChildComponents() - 1);

    runUntil ([] { return false; }, 100);
    EXPECT_NE (hub.panel, nullptr);
}
} // namespace
