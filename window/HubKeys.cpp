#include "window/Hub.h"

#include "ui/ListLayout.h"
#include "ui/Panel.h"
#include "ui/VisibleRows.h"

#include <algorithm>

namespace keys = hubui::listkeys;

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
        // The panel covers the whole window: nothing behind it takes the focus.
        if (panel != nullptr)
            return true;

        const auto from = search.hasKeyboardFocus (true) ? keys::Focus::search : keyFocus;
        moveFocus (keys::nextFocus (from, !key.getModifiers().isShiftDown(), detailPage != nullptr));
        return true;
    }

    // The rest is not for the text being typed nor for what covers the whole window. Keys come
    // here from the hub itself or on their way up from a child.
    if (search.hasKeyboardFocus (true) || panel != nullptr)
        return false;

    // The header's buttons stay in sight over the detail page; the list does not.
    const bool onHeader = keyFocus == keys::Focus::check || keyFocus == keys::Focus::updateAll;

    if (detailPage != nullptr && !onHeader)
        return false;

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        if (detailPage != nullptr)
            return false;

        keyFocus = keys::Focus::list;
        moveKeySelection (key.isKeyCode (juce::KeyPress::upKey) ? -1 : 1);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
        return activateKeyFocus (false);

    if (key.isKeyCode (juce::KeyPress::spaceKey))
        return activateKeyFocus (true);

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
    hoverRow = -1;
    hoverButton = -1;

    if (to == keys::Focus::list)
    {
        const auto rows = hubui::visibleRows (items, selectedTab, search.getText());

        if (std::find (rows.begin(), rows.end(), keyRow) == rows.end())
            keyRow = keys::selectionAfter (rows, -1, 1);

        moveKeySelection (0);
        return;
    }

    repaint();
}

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
}

bool HubComponent::activateKeyFocus (bool space)
{
    // A focus the mouse has hidden acts on nothing until a key shows it again.
    if (!keyDriven)
        return false;

    switch (keyFocus)
    {
        case keys::Focus::check:
            checkForUpdates();
            return true;
        case keys::Focus::updateAll:
            updateAll();
            return true;
        case keys::Focus::search:
            return false;
        case keys::Focus::list:
            break;
    }

    const auto rows = hubui::visibleRows (items, selectedTab, search.getText());

    if (std::find (rows.begin(), rows.end(), keyRow) == rows.end())
        return false;

    auto& item = items[static_cast<size_t> (keyRow)];

    if (!space)
        openDetail (keyRow);
    else if (keys::spaceRunsPrimary (item))
        updateItem (item);

    return true;
}

void HubComponent::stopKeyDriving()
{
    if (!keyDriven)
        return;

    keyDriven = false;
    keyRow = -1;
    repaint();
}
