/*
 * Draws a dimmed backdrop with a centred card and routes the close button and clicks outside the
 * card to the same onClose callback. cardBounds is computed from the current size whenever it is
 * needed, so painting, hit-testing and layout agree. Derived panels add their own content through
 * paintContent and layout, which run after the shared parts.
 */
#include "ui/Panel.h"

#include "ui/Style.h"

#include <algorithm>

namespace hubui
{
Panel::Panel (juce::String titleIn, int width, int height)
    : title (std::move (titleIn)), panelWidth (width), panelHeight (height)
{
    closeButton.setButtonText (juce::String::fromUTF8 ("\xc3\x97"));
    closeButton.setTitle ("Close");
    setTitle (title);
    setFocusContainerType (FocusContainerType::focusContainer);
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    closeButton.setColour (juce::TextButton::textColourOffId, text2);
    closeButton.onClick = [this]
    {
        // Checked at the click, so the owner may set onClose after construction.
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);
}

juce::Rectangle<int> Panel::cardBounds() const
{
    // A 600 by 560 card in a 1000 by 700 panel lands at 200, 70.
    return { (getWidth() - panelWidth) / 2, (getHeight() - panelHeight) / 2, panelWidth, panelHeight };
}

void Panel::mouseDown (const juce::MouseEvent& e)
{
    if (!cardBounds().contains (e.getPosition()) && onClose)
        onClose();
}

void Panel::paint (juce::Graphics& g)
{
    const auto c = cardBounds();
    const auto x = static_cast<float> (c.getX());
    const auto y = static_cast<float> (c.getY());
    const auto w = static_cast<float> (c.getWidth());
    const auto h = static_cast<float> (c.getHeight());

    g.fillAll (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x8c)));

    g.setColour (hubui::card);
    g.fillRoundedRectangle (c.toFloat(), 12.0f);

    g.setColour (edge);
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), 12.0f, 1.0f);

    g.setColour (text);
    g.setFont (ui (18.0f, true));
    g.drawText (title,
                c.getX() + 28,
                c.getY() + 22,
                std::max (c.getWidth() - 56, 0),
                26,
                juce::Justification::centredLeft,
                true);

    paintContent (g);

    if (keyFocusButton != nullptr && keyFocusButton->isVisible())
    {
        g.setColour (focusRing);
        // Child components paint over their parent, so the outline is drawn 2 pixels outside the
        // button where it stays visible.
        g.drawRect (keyFocusButton->getBounds().expanded (2), 1);
    }
}

// Only the pointer is kept and paint dereferences it, so pass nullptr before a focused button is
// destroyed.
void Panel::showKeyFocus (const juce::Button* button)
{
    if (button == keyFocusButton)
        return;

    // One pixel wider than the painted outline, so the old ring is fully erased.
    const auto outline = [] (const juce::Button* b)
    { return b != nullptr ? b->getBounds().expanded (3) : juce::Rectangle<int>(); };
    repaint (outline (keyFocusButton));
    keyFocusButton = button;
    repaint (outline (keyFocusButton));
}

std::unique_ptr<juce::AccessibilityHandler> Panel::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::dialogWindow);
}

void Panel::resized()
{
    const auto c = cardBounds();
    closeButton.setBounds (c.getRight() - 46, c.getY() + 16, 30, 30);
    layout();
}
} // namespace hubui
