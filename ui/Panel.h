#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace hubui
{
// A card centred over the dimmed hub window, with a title and a "×" button. It covers the whole
// hub, so nothing beneath takes clicks while it is open; a click outside the card closes it.
// It never deletes itself: onClose tells the owner, who posts the close.
class Panel : public juce::Component
{
public:
    Panel (juce::String title, int width, int height);

    // The card, centred in the panel's own (the hub's) area.
    juce::Rectangle<int> cardBounds() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // What a kind of panel draws and places on its card.
    virtual void paintContent (juce::Graphics&) {}
    virtual void layout() {}

    // The button the keyboard's focus rests on, outlined; nullptr for none.
    void showKeyFocus (const juce::Button* button);
    const juce::Button* keyFocusButton = nullptr;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    std::function<void()> onClose;
    juce::String title;
    int panelWidth = 0;
    int panelHeight = 0;
    juce::TextButton closeButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panel)
};
} // namespace hubui
