#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace hubui
{
// A part of the window that the hub paints itself (a row, a tab, a painted button, the status
// line), as the system's accessibility interface sees it: a role, a title, a description, a
// value and the actions its click does. It lies over the painted area, takes no mouse events,
// paints nothing and asks for no frames, so the window's pixels and its mouse stay as they are.
class AccessiblePart final : public juce::Component
{
public:
    explicit AccessiblePart (juce::AccessibilityRole role = juce::AccessibilityRole::staticText);

    // A part whose children are its own in the tree (a row and its buttons, the sidebar).
    void makeGroup();

    // Changing the role builds a new handler, so callers set it only when it differs.
    void setRole (juce::AccessibilityRole role);
    juce::AccessibilityRole getRole() const noexcept { return role; }

    // Tells the accessibility clients when what they read changes.
    void setTexts (const juce::String& title, const juce::String& description, const juce::String& value);

    // A ranged value from 0 to 100, as a progress bar has; negative for none.
    void setPercent (int percent);

    void setSelected (bool selected);
    void setChecked (bool checked);
    void setExpanded (bool expanded);

    juce::String value;
    int percent = -1;
    bool selected = false;
    bool checked = false;
    bool checkable = false;
    bool expandable = false;
    bool expanded = false;

    // What the part's click does; unset, the part offers no such action.
    std::function<void()> onPress;
    std::function<void()> onShowMenu;
    std::function<void()> onToggle;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void notify (juce::AccessibilityEvent event);

    juce::AccessibilityRole role;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccessiblePart)
};

// Makes a component, and everything in it, paint nothing and ask for no frames: a part moved or
// shown inside it repaints nothing of the window beneath.
void paintNothing (juce::Component& component);
} // namespace hubui
