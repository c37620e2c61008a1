/*
 * Drives the hub from the keyboard. keyPressed tries shortcuts first, then Escape and Tab, and
 * only then the keys that would get in the way of typing in the search box. Three fields carry the
 * state: keyFocus says which stop has the focus, keyRow which item is selected in the list, and
 * keyDriven whether the keyboard focus is in force. moveFocus and moveKeySelection switch that on
 * and tell the screen reader, stopKeyDriving switches it off, and focusStops says what can take
 * the focus just now.
 */
#include "window/Hub.h"

#include "ui/DetailPage.h"
#include "ui/ListLayout.h"
#include "ui/Panel.h"
#include "ui/VisibleRows.h"

#include <algorithm>

namespace keys = hubui::listkeys;

// Returns true when the key has been used up. False lets JUCE offer it further up the component
// tree.
bool HubComponent::keyPressed (const juce::KeyPress& key)
{
    switch (keys::shortcutFor (key))
    {
        case keys::Shortcut::focusSearch:
            focusSearch();
            return true;
        case keys::Shortcut::checkForUpdates:
            checkForUpdates();
            return true;
        case keys::Shortcut::quit:
        case keys::Shortcut::closeWindow:
            // A handler in onQuit replaces the application's own quit request. The key counts as
            // used even if there is neither.
            if (onQuit != nullptr)
                onQuit();
            else if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
            return true;
        case keys::Shortcut::none:
            break;
    }

    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        // One press does one thing. When nothing is left to close or clear, the key is passed on.
        switch (keys::escapeAction (panel != nullptr, detailPage != nullptr, search.getText()))
        {
            case keys::Escape::closePanel:
                closePanel (panel.get());
                return true;
            case keys::Escape::closeDetail:
                closeDetail();
                return true;
            case keys::Escape::clearSearch:
                search.clear();
                closeDetail();
                return true;
            case keys::Escape::nothing:
                return false;
        }
    }

    if (key.isKeyCode (juce::KeyPress::tabKey) && !key.getModifiers().isCommandDown())
    {
        // The search box's real keyboard focus outranks keyFocus, so Tab goes on from the box when
        // the user is typing there. Shift reverses the direction.
        const auto from = search.hasKeyboardFocus (true) ? keys::Focus::search : keyFocus;
        moveFocus (keys::nextFocus (from, !key.getModifiers().isShiftDown(), focusStops()));
        return true;
    }

    // The rest is not for the text being typed. Keys come here from the hub itself or on their
    // way up from a child.
    if (search.hasKeyboardFocus (true))
        return false;

    // Return and Space differ only on a list row; every other stop treats them alike.
    if (key.isKeyCode (juce::KeyPress::returnKey))
        return activateKeyFocus (false);

    if (key.isKeyCode (juce::KeyPress::spaceKey))
        return activateKeyFocus (true);

    // The list's own keys, while nothing covers it.
    if (panel != nullptr || detailPage != nullptr)
        return false;

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        // The arrows work from any stop: they first bring the focus to the list, then step by one
        // row.
        keyFocus = keys::Focus::list;
        moveKeySelection (key.isKeyCode (juce::KeyPress::upKey) ? -1 : 1);
        return true;
    }

    // The menu opens only for a row whose selection is in force, and showRowMenu's result decides
    // whether the key was used.
    if (keys::opensMenu (key))
        return keyDriven && keyFocus == keys::Focus::list && showRowMenu (keyRow);

    return false;
}

void HubComponent::focusOfChildComponentChanged (FocusChangeType)
{
    // The search box shows its own outline; the hub's go.
    if (search.hasKeyboardFocus (true))
    {
        keyFocus = keys::Focus::search;
        stopKeyDriving();
    }
}

void HubComponent::focusSearch()
{
    moveFocus (keys::Focus::search);
}

// Search is the one stop that takes the real keyboard focus itself. For the others the hub takes
// it, and the stop is only remembered in keyFocus.
void HubComponent::moveFocus (keys::Focus to)
{
    keyFocus = to;

    if (to == keys::Focus::search)
    {
        stopKeyDriving();
        search.grabKeyboardFocus();
        return;
    }

    grabKeyboardFocus();
    keyDriven = true;
    // The mouse's highlight is dropped, so that a hovered row doesn't compete with the one the
    // keys have chosen.
    hoverRow = -1;
    hoverButton = -1;
    showCoverFocus();

    if (to == keys::Focus::list)
    {
        const auto rows = hubui::visibleRows (items, selectedTab, search.getText());

        // The selection may be -1 or hidden by the tab or the search. It is then picked afresh, as
        // a step down from no selection.
        if (std::find (rows.begin(), rows.end(), keyRow) == rows.end())
            keyRow = keys::selectionAfter (rows, -1, 1);

        // A step of 0 keeps the row but still scrolls to it, repaints and tells the screen reader,
        // which is why this branch can return early.
        moveKeySelection (0);
        return;
    }

    repaint();
    tellAccessibilityFocus();
}

// keyRow holds an index into items, while scrolling needs the place in the filtered list. With
// rows 1, 4 and 6 visible and keyRow at 4, the place passed on is 1. If the row isn't among them,
// the scroll stays as it is.
void HubComponent::moveKeySelection (int step)
{
    const auto rows = hubui::visibleRows (items, selectedTab, search.getText());
    keyDriven = true;
    hoverRow = -1;
    hoverButton = -1;

    if (step != 0)
        keyRow = keys::selectionAfter (rows, keyRow, step);

    const auto at = std::find (rows.begin(), rows.end(), keyRow);

    if (at != rows.end())
    {
        const auto view = hubui::listlayout::viewport (getWidth(), getHeight());
        scroll = keys::scrollToShow (static_cast<int> (at - rows.begin()), scroll, view.getHeight());
    }

    repaint();
    tellAccessibilityFocus();
}

// Worked out afresh on each call, because Tab and activateKeyFocus must both judge by what is open
// and visible now. The page's buttons are asked only when there is a page.
keys::Stops HubComponent::focusStops() const
{
    keys::Stops stops;
    stops.panel = panel != nullptr;
    stops.page = detailPage != nullptr;

    if (detailPage != nullptr)
    {
        stops.pageAction = detailPage->content->actionButton.isVisible();
        stops.pageOpen = detailPage->content->openButton.isVisible();
    }

    // The hub's update line is a stop only while sideHits holds an area with id 30.
    stops.hubUpdate = std::any_of (sideHits.begin(), sideHits.end(), [] (const auto& hit) { return hit.second == 30; });
    return stops;
}

// Gives null when the mouse is in charge, when the focus isn't on a button of the page or the
// panel, or when the one that owns the button is closed.
juce::Button* HubComponent::focusedChildButton() const
{
    if (!keyDriven)
        return nullptr;

    if (keyFocus == keys::Focus::panelClose && panel != nullptr)
        return &panel->closeButton;

    if (detailPage == nullptr)
        return nullptr;

    auto& content = *detailPage->content;

    if (keyFocus == keys::Focus::pageBack)
        return &content.backButton;

    if (keyFocus == keys::Focus::pageAction)
        return &content.actionButton;

    if (keyFocus == keys::Focus::pageOpen)
        return &content.openButton;

    return nullptr;
}

// Both covers get the same pointer, null included, so the one that doesn't own the focused button
// hears of the change too.
void HubComponent::showCoverFocus()
{
    // The page and the panel draw the outline round their own buttons.
    const auto* focused = focusedChildButton();

    if (detailPage != nullptr)
        detailPage->content->showKeyFocus (focused);

    if (panel != nullptr)
        panel->showKeyFocus (focused);
}

bool HubComponent::activateKeyFocus (bool space)
{
    // A focus the mouse has hidden acts on nothing until a key shows it again, and one that
    // something now covers acts on nothing at all.
    if (!keyDriven || !keys::isStop (keyFocus, focusStops()))
        return false;

    // tabOf gives a negative number for a stop that isn't a tab, so the tabs are finished with
    // before the switch.
    if (const auto tab = keys::tabOf (keyFocus); tab >= 0)
    {
        selectTab (tab);
        return true;
    }

    switch (keyFocus)
    {
        case keys::Focus::check:
            checkForUpdates();
            return true;
        case keys::Focus::updateAll:
            updateAll();
            return true;
        case keys::Focus::audioUnits:
            showPluginFolder();
            return true;
        case keys::Focus::hubUpdate:
            startHubUpdate();
            return true;
        case keys::Focus::pageBack:
        case keys::Focus::pageAction:
        case keys::Focus::pageOpen:
        case keys::Focus::panelClose:
            // What the button's click does, at once.
            if (auto* button = focusedChildButton(); button != nullptr && button->onClick != nullptr)
                button->onClick();
            return true;
        // Listed so that the switch names every stop without a default, which lets a compiler warn
        // when a new one is added.
        case keys::Focus::search:
        case keys::Focus::tabAll:
        case keys::Focus::tabPlugins:
        case keys::Focus::tabScripts:
        case keys::Focus::tabUpdates:
            return false;
        case keys::Focus::list:
            break;
    }

    const auto rows = hubui::visibleRows (items, selectedTab, search.getText());

    // The list may have changed since the row was chosen. The check also keeps a keyRow of -1 from
    // being used as an index below.
    if (std::find (rows.begin(), rows.end(), keyRow) == rows.end())
        return false;

    auto& item = items[static_cast<size_t> (keyRow)];

    // Return opens the page. Space starts the update only if the item allows it, and is used up
    // either way.
    if (!space)
        openDetail (keyRow);
    else if (keys::spaceRunsPrimary (item))
        updateItem (item);

    return true;
}

// keyFocus is kept, so the next Tab goes on from the same stop, while the selected row is
// forgotten.
void HubComponent::stopKeyDriving()
{
    if (!keyDriven)
        return;

    // Cleared before showCoverFocus, which then finds no focused button and passes null to the
    // page and the panel.
    keyDriven = false;
    keyRow = -1;
    showCoverFocus();
    repaint();
}
