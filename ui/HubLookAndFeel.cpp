#include "ui/HubLookAndFeel.h"

#include "platform/Platform.h"
#include "ui/Style.h"

namespace
{
// The message box's text starts this far in, as the framework lays it out for a box with an
// icon; the icon sits centred in that room.
constexpr int alertTextLeft = 80;
constexpr int alertTextTop = 30;
constexpr float alertIconSize = 42.0f;

juce::String iconGlyph (juce::MessageBoxIconType type)
{
    switch (type)
    {
        case juce::MessageBoxIconType::WarningIcon:
            return "!";
        case juce::MessageBoxIconType::QuestionIcon:
            return "?";
        case juce::MessageBoxIconType::InfoIcon:
        case juce::MessageBoxIconType::NoIcon:
        default:
            return "i";
    }
}
} // namespace

namespace hubui
{
HubLookAndFeel::HubLookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, palette::bar);
    setColour (juce::PopupMenu::textColourId, palette::text);
    setColour (juce::PopupMenu::headerTextColourId, palette::text2);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, hoverFill());
    setColour (juce::PopupMenu::highlightedTextColourId, palette::text);

    setColour (juce::AlertWindow::backgroundColourId, card);
    setColour (juce::AlertWindow::textColourId, palette::text);
    setColour (juce::AlertWindow::outlineColourId, edge);
}

juce::Colour HubLookAndFeel::hoverFill()
{
    return palette::btnBg.brighter (0.12f);
}

// This look sets no default sans-serif face, so the framework's pick is the one the platform
// matches.
juce::Typeface::Ptr HubLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (auto face = platform::typefaceForFont (font))
        return face;

    return LookAndFeel_V4::getTypefaceForFont (font);
}

void HubLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool, juce::MenuBarComponent&)
{
    // The bar reads as the top of the window: the header's fill, the header's rule below it.
    g.setColour (palette::bar);
    g.fillRect (0, 0, width, height);
    g.setColour (palette::line);
    g.fillRect (0, height - 1, width, 1);
}

void HubLookAndFeel::drawMenuBarItem (juce::Graphics& g,
                                      int width,
                                      int height,
                                      int itemIndex,
                                      const juce::String& itemText,
                                      bool isMouseOverItem,
                                      bool isMenuOpen,
                                      bool,
                                      juce::MenuBarComponent& menuBar)
{
    if (!menuBar.isEnabled())
    {
        g.setColour (palette::text3);
    }
    else
    {
        if (isMenuOpen || isMouseOverItem)
        {
            g.setColour (hoverFill());
            g.fillRect (0, 0, width, height - 1);
        }

        g.setColour (palette::text);
    }

    g.setFont (getMenuBarFont (menuBar, itemIndex, itemText));
    g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1);
}

void HubLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // Plain, without the framework's stripes, and outlined as the hub's cards are.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (edge);
    g.drawRect (0, 0, width, height, 1);
}

juce::AlertWindow* HubLookAndFeel::createAlertWindow (const juce::String& title,
                                                      const juce::String& message,
                                                      const juce::String& button1,
                                                      const juce::String& button2,
                                                      const juce::String& button3,
                                                      juce::MessageBoxIconType iconType,
                                                      int numButtons,
                                                      juce::Component* associatedComponent)
{
    auto* box = LookAndFeel_V4::createAlertWindow (
        title, message, button1, button2, button3, iconType, numButtons, associatedComponent);

    // The box's buttons look like the hub's secondary buttons; the framework reads a button's
    // colours from the button itself, not from the box around it.
    for (auto* child : box->getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            button->setColour (juce::TextButton::buttonColourId, palette::btnBg);
            button->setColour (juce::TextButton::buttonOnColourId, hoverFill());
            button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
            button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
            button->setColour (juce::ComboBox::outlineColourId, edge);
        }
    }

    return box;
}

juce::Rectangle<float> HubLookAndFeel::alertIconBounds()
{
    return { (static_cast<float> (alertTextLeft) - alertIconSize) / 2.0f,
             static_cast<float> (alertTextTop),
             alertIconSize,
             alertIconSize };
}

void HubLookAndFeel::drawAlertBox (juce::Graphics& g,
                                   juce::AlertWindow& alert,
                                   const juce::Rectangle<int>&,
                                   juce::TextLayout& textLayout)
{
    const auto bounds = alert.getLocalBounds();

    // The box is an opaque window: square corners, so nothing behind it is left undrawn.
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (bounds, 1);

    auto textLeft = 1;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        const auto icon = alertIconBounds();
        g.setColour (palette::text2);
        g.fillEllipse (icon);
        g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
        g.setFont (ui (icon.getHeight() * 0.7f, true));
        g.drawText (iconGlyph (alert.getAlertType()), icon, juce::Justification::centred, false);
        textLeft += alertTextLeft;
    }

    // Where the framework's own box draws its text, so the box's size still fits it.
    const juce::Rectangle<int> textBounds (
        textLeft, alertTextTop, bounds.getWidth() - 2, bounds.getHeight() - getAlertWindowButtonHeight() - 20);
    textLayout.draw (g, textBounds.toFloat());
}
} // namespace hubui
