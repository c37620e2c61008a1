/*
 * Lets assistive software read areas that the window paints itself, through components that draw
 * nothing. An AccessiblePart keeps its data in plain fields; its setters change them and send an
 * event. The PartHandler and PartValue made for a part hold a reference to it and read the fields
 * on each query, so a handler has no copy to refresh. The role and the list of actions are
 * different: they are fixed when the handler is built.
 */
#include "ui/AccessiblePart.h"

namespace
{
// JUCE asks a component's cached image before it passes a repaint on to the parent. Returning
// false from both invalidate calls ends the request there, and the empty paint means that nothing
// inside the component is drawn either.
struct NoFrames final : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return false; }
    bool invalidate (const juce::Rectangle<int>&) override { return false; }
    void releaseResources() override {}
};

class PartValue final : public juce::AccessibilityValueInterface
{
public:
    explicit PartValue (const hubui::AccessiblePart& p) : part (p) {}

    bool isReadOnly() const override { return true; }
    // A part with no percentage (negative) must still return a number, so it gives 0; getRange is
    // what says that there is no range.
    double getCurrentValue() const override { return part.percent >= 0 ? static_cast<double> (part.percent) : 0.0; }
    juce::String getCurrentValueAsString() const override
    {
        // The condition groups as (has text or no percent), so a set text wins over the number.
        // With an empty value, percent 40 reads "40%" and percent -1 reads as nothing.
        return part.value.isNotEmpty() || part.percent < 0 ? part.value : juce::String (part.percent) + "%";
    }
    void setValue (double) override {}
    void setValueAsString (const juce::String&) override {}

    AccessibleValueRange getRange() const override
    {
        // A default-made range counts as invalid in JUCE, which marks the value as text rather
        // than a position between 0 and 100.
        return part.percent >= 0 ? AccessibleValueRange ({ 0.0, 100.0 }, 1.0) : AccessibleValueRange();
    }

private:
    const hubui::AccessiblePart& part;
};

class PartHandler final : public juce::AccessibilityHandler
{
public:
    PartHandler (hubui::AccessiblePart& p, juce::AccessibilityRole partRole, juce::AccessibilityActions partActions)
        : juce::AccessibilityHandler (p, partRole, std::move (partActions), { std::make_unique<PartValue> (p) }),
          part (p)
    {
    }

    juce::AccessibleState getCurrentState() const override
    {
        // Read where it lies, in sight or scrolled out of it, as long as it is shown at all.
        auto state = juce::AccessibilityHandler::getCurrentState().withAccessibleOffscreen();

        // Set by the first setChecked call, so a part that never had a check state isn't announced
        // as unchecked.
        if (part.checkable)
            state = part.checked ? state.withCheckable().withChecked() : state.withCheckable();

        if (part.expandable)
            state = part.expanded ? state.withExpandable().withExpanded() : state.withExpandable().withCollapsed();

        // Selection is reported for list items alone; on other roles the selected field changes
        // nothing here.
        if (getRole() == juce::AccessibilityRole::listItem)
            state = part.selected ? state.withSelectable().withSelected() : state.withSelectable();

        return state;
    }

private:
    const hubui::AccessiblePart& part;
};
} // namespace

namespace hubui
{
void paintNothing (juce::Component& component)
{
    component.setCachedComponentImage (new NoFrames()); // the component owns it
}

AccessiblePart::AccessiblePart (juce::AccessibilityRole roleIn) : role (roleIn)
{
    // The second false covers the children too, so a click anywhere in a group falls through to
    // what lies beneath.
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    paintNothing (*this);
}

void AccessiblePart::makeGroup()
{
    setFocusContainerType (FocusContainerType::focusContainer);
}

void AccessiblePart::setRole (juce::AccessibilityRole newRole)
{
    if (newRole == role)
        return;

    role = newRole;
    // The old handler was built with the old role and can't change it. JUCE drops it here and
    // calls createAccessibilityHandler again when one is next needed.
    invalidateAccessibilityHandler();
}

void AccessiblePart::notify (juce::AccessibilityEvent event)
{
    // There is no handler while the part isn't in a window. The event is then dropped, and a later
    // handler reads the current fields anyway.
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (event);
}

// Each text is compared first, so a caller may push the same ones on every tick without flooding
// the screen reader with events. A new description is stored without an event.
void AccessiblePart::setTexts (const juce::String& title, const juce::String& description, const juce::String& newValue)
{
    if (title != getTitle())
    {
        setTitle (title);
        notify (juce::AccessibilityEvent::titleChanged);
    }

    if (description != getDescription())
        setDescription (description);

    if (newValue != value)
    {
        value = newValue;
        notify (juce::AccessibilityEvent::valueChanged);
    }
}

void AccessiblePart::setPercent (int newPercent)
{
    if (newPercent == percent)
        return;

    percent = newPercent;
    notify (juce::AccessibilityEvent::valueChanged);
}

void AccessiblePart::setSelected (bool isSelected)
{
    if (isSelected != selected)
    {
        selected = isSelected;
        notify (juce::AccessibilityEvent::rowSelectionChanged);
    }
}

void AccessiblePart::setChecked (bool isChecked)
{
    // Even setChecked (false) on a new part makes it checkable, though no event goes out as
    // checked was already false. setExpanded works the same way.
    checkable = true;

    if (isChecked != checked)
    {
        checked = isChecked;
        notify (juce::AccessibilityEvent::valueChanged);
    }
}

void AccessiblePart::setExpanded (bool isExpanded)
{
    expandable = true;

    if (isExpanded != expanded)
    {
        expanded = isExpanded;
        notify (juce::AccessibilityEvent::valueChanged);
    }
}

std::unique_ptr<juce::AccessibilityHandler> AccessiblePart::createAccessibilityHandler()
{
    // An action is listed only if its callback is set at this moment. A listed callback may be
    // replaced or cleared later, because the lambdas look it up again when they run.
    juce::AccessibilityActions actions;

    // The callbacks are read when an action runs, so they can be set after the handler is made.
    if (onPress != nullptr)
        actions.addAction (juce::AccessibilityActionType::press,
                           [this]
                           {
                               if (onPress)
                                   onPress();
                           });

    if (onShowMenu != nullptr)
        actions.addAction (juce::AccessibilityActionType::showMenu,
                           [this]
                           {
                               if (onShowMenu)
                                   onShowMenu();
                           });

    if (onToggle != nullptr)
        actions.addAction (juce::AccessibilityActionType::toggle,
                           [this]
                           {
                               if (onToggle)
                                   onToggle();
                           });

    return std::make_unique<PartHandler> (*this, role, std::move (actions));
}
} // namespace hubui
