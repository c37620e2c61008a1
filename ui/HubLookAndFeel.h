#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace hubui
{
// The framework's own pieces in the hub's palette: the window's menu bar and its menus, the
// item menus and the message box. The hub paints everything else itself, so every other
// widget keeps the framework's look. As the default look it also picks every font's face: the
// platform's own where it has one that draws the same and starts sooner.
class HubLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    HubLookAndFeel();

    // Fill of a menu-bar title or menu entry under the mouse, as a hovered secondary button.
    static juce::Colour hoverFill();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawMenuBarBackground (
        juce::Graphics& g, int width, int height, bool isMouseOverBar, juce::MenuBarComponent& menuBar) override;
    void drawMenuBarItem (juce::Graphics& g,
                          int width,
                          int height,
                          int itemIndex,
                          const juce::String& itemText,
                          bool isMouseOverItem,
                          bool isMenuOpen,
                          bool isMouseOverBar,
                          juce::MenuBarComponent& menuBar) override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title,
                                          const juce::String& message,
                                          const juce::String& button1,
                                          const juce::String& button2,
                                          const juce::String& button3,
                                          juce::MessageBoxIconType iconType,
                                          int numButtons,
                                          juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics& g,
                       juce::AlertWindow& alert,
                       const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;

    // Where the message box draws its icon: whole, inside the box, left of the text.
    static juce::Rectangle<float> alertIconBounds();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HubLookAndFeel)
};
} // namespace hubui
