#include "support/HubTestUtils.h"
#include "support/TempHome.h"
#include "ui/HubLookAndFeel.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The windows of their own that the hub opens, shown for real with the hub's look as the app
// installs it: the item "···" menu and the script copy's message box.
namespace
{
std::string hex (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

std::string pixel (const juce::Image& image, int x, int y)
{
    return hex (image.getPixelAt (x, y));
}

int channelGap (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()),
                       std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()) });
}

juce::AlertWindow* shownAlert()
{
    auto* modal = juce::ModalComponentManager::getInstance();
    return modal->getNumModalComponents() > 0 ? dynamic_cast<juce::AlertWindow*> (modal->getModalComponent (0))
                                              : nullptr;
}

juce::Component* shownMenu()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c->getName() == "menu" && c->isShowing())
            return c;

    return nullptr;
}

class PaletteWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        // The pointer stays clear of the menu, so no entry lights up.
        juce::Desktop::setMousePosition ({ 0, 0 });
        hub = std::make_unique<HubComponent>();
        settle (*hub);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        runUntil (
            [] {
                return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0 &&
                       shownMenu() == nullptr;
            },
            5000);
        hub = nullptr;
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    hubui::HubLookAndFeel lookAndFeel; // outlives every window that uses it
    TempHome home;
    std::unique_ptr<HubComponent> hub;
};

TEST_F (PaletteWindows, ScriptCopyBoxIsACardWithItsIconWhole)
{
    hub->copyDrumWisp();
    ASSERT_TRUE (runUntil ([] { return shownAlert() != nullptr; }, 5000));
    auto* box = shownAlert();
    const auto image = box->createComponentSnapshot (box->getLocalBounds());
    const auto w = image.getWidth(), h = image.getHeight();

    EXPECT_EQ (pixel (image, w / 2, 0), hex (hubui::edge));
    EXPECT_EQ (pixel (image, 0, h / 2), hex (hubui::edge));
    EXPECT_EQ (pixel (image, w - 6, 6), hex (hubui::card));
    EXPECT_EQ (pixel (image, 6, h - 6), hex (hubui::card));

    // The icon's ink: everything but the card in the room left of the text.
    juce::Rectangle<int> icon;

    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < 80; ++x)
            if (image.getPixelAt (x, y) != hubui::card)
                icon = icon.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                      : icon.getUnion (juce::Rectangle<int> (x, y, 1, 1));

    ASSERT_FALSE (icon.isEmpty());
    // Whole: a round icon as wide as it is high, with card all round it.
    EXPECT_GE (icon.getX(), 8) << icon.toString();
    EXPECT_GE (icon.getY(), 8) << icon.toString();
    EXPECT_LE (icon.getRight(), 80 - 8) << icon.toString();
    EXPECT_LE (std::abs (icon.getWidth() - icon.getHeight()), 1) << icon.toString();
    EXPECT_GE (icon.getWidth(), 32) << icon.toString();
    EXPECT_EQ (pixel (image, icon.getX() + 4, icon.getCentreY()), hex (palette::text2));

    juce::TextButton* ok = nullptr;
    for (auto* child : box->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            ok = button;

    ASSERT_NE (ok, nullptr);
    EXPECT_EQ (ok->getButtonText(), "OK");
    // The framework shades a button's fill a little for focus and hover.
    const auto fill = image.getPixelAt (ok->getX() + 6, ok->getBounds().getCentreY());
    EXPECT_LE (channelGap (fill, palette::btnBg), 4) << hex (fill);
}

TEST_F (PaletteWindows, ItemMenuIsTheBarColourInACardsOutline)
{
    hub->showMoreMenu (hub->items[0], { 1200, 130, 32, 28 });
    ASSERT_TRUE (runUntil ([] { return shownMenu() != nullptr; }, 5000));
    auto* menu = shownMenu();
    ASSERT_TRUE (runUntil ([&] { return menu->getHeight() > 20; }, 5000));
    const auto image = menu->createComponentSnapshot (menu->getLocalBounds());
    const auto w = image.getWidth(), h = image.getHeight();

    EXPECT_EQ (pixel (image, w / 2, 0), hex (hubui::edge));
    EXPECT_EQ (pixel (image, w / 2, h - 1), hex (hubui::edge));

    // Right of every entry's text and separator: plain fill, no stripes.
    for (int y = 1; y < h - 1; ++y)
    {
        ASSERT_EQ (pixel (image, w - 4, y), hex (palette::bar)) << "y " << y;
        ASSERT_EQ (pixel (image, 0, y), hex (hubui::edge)) << "y " << y;
    }
}
} // namespace
