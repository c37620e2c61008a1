#include "window/Hub.h"

#include "logic/Locations.h"
#include "platform/Platform.h"
#include "ui/ListClick.h"
#include "ui/ListHover.h"
#include "ui/ListLayout.h"
#include "ui/ListWheel.h"
#include "ui/RowLayout.h"
#include "ui/RowState.h"
#include "ui/VisibleRows.h"

#include <algorithm>

hubui::MouseFrame HubComponent::mouseFrame()
{
    hubui::MouseFrame frame;
    frame.width = getWidth();
    frame.height = getHeight();
    frame.checkRect = checkRect;
    frame.updateAllRect = updateAllRect;
    frame.hits = hits;
    frame.sideHits = sideHits;
    frame.scroll = scroll;
    frame.rows = hubui::visibleRows (items, selectedTab, search.getText());
    return frame;
}

void HubComponent::mouseMove (const juce::MouseEvent& e)
{
    // The framework repeats a move where the mouse rests whenever children come or go; only a
    // mouse that moved ends the keyboard's selection.
    if (e.getScreenPosition() != lastMouse)
        stopKeyDriving();

    lastMouse = e.getScreenPosition();
    const auto hover = hubui::hoverAt (mouseFrame(), e.getPosition());

    if (hover == hubui::Hover{ hoverRow, hoverButton, hoverSide })
        return;

    if (hover.row >= 0 && hover.row != hoverRow)
        decodePictureOnRest (hover.row);

    hoverRow = hover.row;
    hoverButton = hover.button;
    hoverSide = hover.side;
    setMouseCursor (hubui::showsPointingHand (hover) ? juce::MouseCursor::PointingHandCursor
                                                     : juce::MouseCursor::NormalCursor);
    repaint();
}

void HubComponent::decodePictureOnRest (int row)
{
    // A pointer that stays on a row is likely to click it: its page then opens on a picture that
    // is ready. One passing over the list decodes nothing.
    restTimer.callAfter (restMs,
                         [this, row]
                         {
                             if (hoverRow == row && detailPage == nullptr)
                                 pictures.show (items, row);
                         });
}

void HubComponent::mouseExit (const juce::MouseEvent&)
{
    hoverRow = -1;
    hoverButton = -1;
    hoverSide = -1;
    repaint();
}

void HubComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto next =
        hubui::scrollAfterWheel (e.getPosition().x, scroll, wheel.deltaY, wheel.isSmooth, contentHeight, getHeight());

    if (!next.has_value())
        return;

    scroll = *next;
    repaint();

    // The content moved under a mouse that stayed put.
    mouseMove (e);
}

void HubComponent::mouseDown (const juce::MouseEvent& e)
{
    using Kind = hubui::Click::Kind;
    stopKeyDriving();
    keyFocus = hubui::listkeys::Focus::list;
    const auto click = hubui::clickAt (mouseFrame(), e.getPosition(), detailPage != nullptr);

    switch (click.kind)
    {
        case Kind::checkForUpdates:
            checkForUpdates();
            break;
        case Kind::updateAll:
            updateAll();
            break;
        case Kind::tab:
            selectTab (click.tab);
            break;
        case Kind::folderLink:
            showPluginFolder();
            break;
        case Kind::hubUpdate:
            startHubUpdate();
            break;
        case Kind::rowButton:
            pressRowButton (click.hit.index, click.hit.action);
            break;
        case Kind::openDetail:
            openDetail (click.index);
            break;
        case Kind::none:
            break;
    }
}

void HubComponent::showPluginFolder()
{
    const auto folder = locations::componentsFolder();

    // Until a plugin is installed the folder does not exist; the hub makes none just to show it.
    if (folder.isDirectory())
        platform::revealFile (folder);
    else
        setStatusMessage ("No Audio Units yet. Plugins you install go to ~/Library/Audio/Plug-Ins/Components.");
}

void HubComponent::selectTab (int tab)
{
    // The offset stays; the next paint pulls it back if the new list is shorter.
    selectedTab = tab;

    if (detailPage != nullptr)
        closeDetail();

    repaint();
}

void HubComponent::pressRowButton (int index, int action)
{
    if (!juce::isPositiveAndBelow (index, static_cast<int> (items.size())))
        return;

    auto& item = items[static_cast<size_t> (index)];

    switch (action)
    {
        case 0:
            openItem (item);
            break;
        case 1:
            updateItem (item);
            break;
        case 2:
            showRowMenu (index);
            break;
        case 3:
            copyDrumWisp();
            break;
        case 4:
            showNotes (item);
            break;
        default:
            break;
    }
}

bool HubComponent::showRowMenu (int index)
{
    const auto rows = hubui::visibleRows (items, selectedTab, search.getText());
    const auto at = std::find (rows.begin(), rows.end(), index);

    if (at == rows.end())
        return false;

    // The button as the row lays it out, scrolled off or not: the menu opens beside it.
    const auto& item = items[static_cast<size_t> (index)];
    const auto top = hubui::listlayout::rowTop (static_cast<int> (at - rows.begin()), scroll);
    const auto buttons = hubui::rowButtons (item, false);
    const auto rects = hubui::rowlayout::buttonRects (getWidth(), top, buttons);
    showMoreMenu (items[static_cast<size_t> (index)], rects.front());
    return true;
}
