#include "support/FakeOpener.h"
#include "support/HubTestUtils.h"
#include "support/MouseEvents.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

// The two row buttons whose answers open windows of their own, so they run under the X server:
// the "···" menu and the script copy's message box.
namespace
{
class RowButtonClick : public ::testing::Test
{
protected:
    TempHome home;
    HubComponent hub;

    void SetUp() override { settle (hub); }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        runUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 5000);
    }

    // Paints the frame, then moves to and clicks the middle of the row's button.
    void click (const juce::String& key, int action)
    {
        paintHeadless (hub);
        HubComponent::Hit found;

        for (const auto& hit : hub.hits)
            if (hub.items[static_cast<size_t> (hit.index)].key == key && hit.action == action)
                found = hit;

        ASSERT_GE (found.index, 0) << "no button " << action << " for " << key;
        area = found.area;
        const auto p = area.getCentre();

        hub.mouseMove (mouseAt (hub, p.x, p.y));
        EXPECT_EQ (hub.hoverRow, found.index);
        EXPECT_EQ (hub.hoverButton, action);
        EXPECT_TRUE (hub.getMouseCursor() == juce::MouseCursor::PointingHandCursor);

        hub.mouseDown (mouseAt (hub, p.x, p.y));
    }

    juce::Rectangle<int> area;
};

juce::AlertWindow* shownAlert()
{
    auto* modal = juce::ModalComponentManager::getInstance();
    return modal->getNumModalComponents() > 0 ? dynamic_cast<juce::AlertWindow*> (modal->getModalComponent (0))
                                              : nullptr;
}

TEST_F (RowButtonClick, ActionsButtonOpensTheMenuAtTheButton)
{
    click ("Korvel", 2);

    // The menu is the one window on the desktop: the hub itself is not on screen here.
    ASSERT_EQ (juce::Desktop::getInstance().getNumComponents(), 1);
    const auto menu = juce::Desktop::getInstance().getComponent (0)->getScreenBounds();
    EXPECT_TRUE (menu.getX() <= area.getRight() && menu.getRight() >= area.getX())
        << menu.toString() << " beside " << area.toString();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (hub.statusMessage, "Ready");
}

TEST_F (RowButtonClick, ReinstallChosenInTheMenuStartsTheItemsJob)
{
    // On the site and not installed: Reinstall is the first entry that can be chosen. Nothing
    // answers at the archive's address, so the job ends soon after it starts.
    FakeOpener opener;
    hub.mergeManifest (R"({"items": {"Korvel": {"version": "1.4.2", "au": "Korvel/au.zip", "auSize": 10,
                                   "auSha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}}})",
                       "http://127.0.0.1:9");
    auto& korvel = hub.items[0];
    ASSERT_EQ (korvel.key, "Korvel");
    click ("Korvel", 2);
    ASSERT_EQ (juce::Desktop::getInstance().getNumComponents(), 1);

    // As a user picks it from the keyboard.
    auto* menu = juce::Desktop::getInstance().getComponent (0);
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (runUntil ([&] { return korvel.busy; }, 5000));
    EXPECT_EQ (hub.statusMessage, "Updating Korvel...");
    EXPECT_TRUE (runUntil ([&] { return !korvel.busy; }));
    EXPECT_TRUE (korvel.failed);
    EXPECT_TRUE (HubComponent::logFor (korvel).existsAsFile());
    EXPECT_TRUE (opener.opened().isEmpty());
}

TEST_F (RowButtonClick, CopyScriptCopiesAndExplains)
{
    hub.selectedTab = 2;
    click ("DrumWisp", 3);

    EXPECT_EQ (hub.statusMessage, "Drum Wisp copied to the clipboard (also saved in the Drum Wisp folder).");
    ASSERT_TRUE (runUntil ([] { return shownAlert() != nullptr; }, 5000));
    EXPECT_EQ (shownAlert()->getName(), "Drum Wisp copied");
}
} // namespace
