/*
 * Puts an overlay panel or an item's detail page above the list and takes it down again. The hub
 * owns one of each at most, and closing either one returns keyboard focus from its buttons to the
 * list. Their buttons reach the hub through callbacks set here; the closing ones are posted to the
 * message queue, because they destroy the component whose click is being handled. The page is tied
 * to its item by detailIndex, which is range-checked before it looks anything up.
 */
#include "window/Hub.h"

#include "ui/DetailPage.h"
#include "ui/DetailState.h"
#include "ui/NotesPanel.h"
#include "ui/Panel.h"

// What opens over the list: the overlay panels and the item's detail page.

void HubComponent::showPanel (std::unique_ptr<hubui::Panel> newPanel)
{
    // The assignment destroys a panel that is still open, without going through closePanel.
    panel = std::move (newPanel);

    if (panel == nullptr)
        return;

    // The close button is inside the panel, so the panel goes once its click is over; a close
    // that arrives after this panel was replaced leaves the new one alone.
    juce::Component::SafePointer<HubComponent> self (this);
    // Turns null when that panel is deleted, so a late message finds nothing to close instead of a
    // dangling address.
    juce::Component::SafePointer<hubui::Panel> which (panel.get());
    panel->onClose = [self, which]
    {
        juce::MessageManager::callAsync (
            [self, which]
            {
                auto* hub = self.getComponent();
                auto* closing = which.getComponent();

                if (hub != nullptr && closing != nullptr)
                    hub->closePanel (closing);
            });
    };

    addAndMakeVisible (*panel);
    panel->setBounds (getLocalBounds());
    panel->setExplicitFocusOrder (6);
    panel->toFront (true);
    showAccessibleGroups();
}

void HubComponent::closePanel (hubui::Panel* which)
{
    if (panel == nullptr || panel.get() != which)
        return;

    panel.reset();

    // The focused button went with the panel, so the focus must not keep naming it.
    if (keyFocus == hubui::listkeys::Focus::panelClose)
        keyFocus = hubui::listkeys::Focus::list;

    showAccessibleGroups();
    scan();
}

void HubComponent::showNotes (HubItem& item)
{
    // An item that is not installed passes an empty version, whatever installedVersion holds.
    const auto installed = item.installed ? item.installedVersion : juce::String();
    const auto status = hubui::NotesPanel::statusLineFor (installed, item.remoteVersion);
    showPanel (std::make_unique<hubui::NotesPanel> (item.title + " patch notes", notesFile (item), installed, status));
}

void HubComponent::openDetail (int index)
{
    if (!juce::isPositiveAndBelow (index, static_cast<int> (items.size())))
        return;

    takeThumbnails();
    detailIndex = index;
    pictures.show (items, index);
    const auto& item = items[static_cast<size_t> (index)];
    auto content = std::make_unique<hubui::DetailContent> (
        item.key, item.title, item.subtitle, item.picture.isValid() ? item.picture : item.thumbnail, notesFile (item));

    juce::Component::SafePointer<HubComponent> self (this);
    content->onBack = [self]
    {
        // The link is inside the page: the page goes once its click is over.
        juce::MessageManager::callAsync (
            [self]
            {
                if (auto* hub = self.getComponent())
                    hub->closeDetail();
            });
    };
    content->onAction = [this]
    {
        // The index is read when the button is pressed, not captured, so it is checked against the
        // list as it stands then.
        if (!juce::isPositiveAndBelow (detailIndex, static_cast<int> (items.size())))
            return;

        auto& shown = items[static_cast<size_t> (detailIndex)];

        if (shown.kind == "script")
            copyDrumWisp();
        else
            updateItem (shown);

        refreshDetail();
    };
    content->onOpen = [this]
    {
        if (juce::isPositiveAndBelow (detailIndex, static_cast<int> (items.size())))
            openItem (items[static_cast<size_t> (detailIndex)]);
    };

    detailPage = std::make_unique<hubui::DetailPage> (std::move (content));
    detailPage->setExplicitFocusOrder (4);
    addAndMakeVisible (*detailPage);
    // Leaves 200 pixels at the left, 52 above and 28 below: in a 900 by 600 window the page is 700
    // by 520.
    detailPage->setBounds (200, 52, getWidth() - 200, getHeight() - 80);
    // Has to follow the assignments of detailPage and detailIndex; without them it returns and the
    // labels stay unset.
    refreshDetail();

    // The page was added last and would cover an open panel; false raises the panel without giving
    // it the focus.
    if (panel != nullptr)
        panel->toFront (false);

    showAccessibleGroups();
    repaint();
}

void HubComponent::refreshDetail()
{
    if (detailPage == nullptr || !juce::isPositiveAndBelow (detailIndex, static_cast<int> (items.size())))
        return;

    const auto s = hubui::detailStateFor (items[static_cast<size_t> (detailIndex)], manifestOk);
    detailPage->content->setState (
        s.versionLine, s.stateText, s.stateColour, s.actionLabel, s.openLabel, s.notesVersion);
}

// Destroys the page at once, so a handler inside the page must post this call, as onBack does.
void HubComponent::closeDetail()
{
    detailPage.reset();
    detailIndex = -1;

    // A focus on the page's buttons goes back to the list it covered.
    namespace keys = hubui::listkeys;

    if (keyFocus == keys::Focus::pageBack || keyFocus == keys::Focus::pageAction || keyFocus == keys::Focus::pageOpen)
        keyFocus = keys::Focus::list;

    showAccessibleGroups();
    repaint();
}
