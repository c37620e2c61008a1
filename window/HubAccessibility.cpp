/*
 * Keeps a tree of child components that stands in for what the hub paints, so that screen readers
 * can find, name and press it. setUpAccessibleParts builds the parts and wires their presses to
 * the hub's own actions, and syncAccessibleParts then copies texts, places and states into them
 * from a laid-out frame. The four groups must have their bounds before that sync, because the
 * places of their children are worked out from the groups' positions. tellAccessibilityFocus
 * follows the hub's keyboard focus, and announce speaks one-off messages. The methods that use the
 * parts do nothing while these don't exist.
 */
#include "window/Hub.h"

#include "logic/HubUpdate.h"
#include "ui/DetailPage.h"
#include "ui/ListLayout.h"
#include "ui/ListTexts.h"
#include "ui/RowLayout.h"
#include "ui/RowState.h"
#include "ui/SidebarState.h"
#include "window/HubParts.h"

// The hub's painted parts in the accessibility tree, and what the hub says to screen readers.

namespace
{
namespace layout = hubui::listlayout;

// The index is the tab number used everywhere here: it is also the tab's id in sideHits, its slot
// in frame.counts and the argument of selectTab.
const char* const tabNames[] = { "All", "Plugins", "Scripts", "Updates" };

// The first area with this id wins. An id that isn't in the list gives an empty rectangle, so its
// part ends up with no size instead of stale bounds.
juce::Rectangle<int> sideArea (const std::vector<std::pair<juce::Rectangle<int>, int>>& sideHits, int id)
{
    for (const auto& [area, which] : sideHits)
        if (which == id)
            return area;

    return {};
}
} // namespace

std::unique_ptr<juce::AccessibilityHandler> HubComponent::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::group);
}

// Needs items to be filled already: one row part is made for each item here, and
// syncAccessibleParts skips items beyond them. Row part i belongs to items[i] from then on,
// whatever the list shows.
void HubComponent::setUpAccessibleParts()
{
    parts = std::make_unique<HubParts>();
    auto& p = *parts;
    setTitle ("Orvo Hub");
    setFocusContainerType (FocusContainerType::focusContainer);
    search.setTitle ("Search");

    // The order the eye reads the window in: the header, the sidebar, the list (or the detail
    // page in its place), the status line; the panel covers them all.
    search.setExplicitFocusOrder (1);

    // Applies to the three groups that hold other parts. The status line gets its order and parent
    // separately below, as it isn't made a group.
    const auto group = [this] (hubui::AccessiblePart& part, const juce::String& title, int order)
    {
        part.makeGroup();
        part.setTitle (title);
        part.setExplicitFocusOrder (order);
        addAndMakeVisible (part);
    };

    group (p.toolbar, "Toolbar", 2);
    group (p.sidebar, "Library", 3);
    group (p.list, tabNames[0], 4);
    p.status.setExplicitFocusOrder (5);
    addAndMakeVisible (p.status);

    p.check.onPress = [this] { checkForUpdates(); };
    p.updateAll.onPress = [this] { updateAll(); };
    p.toolbar.addAndMakeVisible (p.check);
    p.toolbar.addAndMakeVisible (p.updateAll);

    // k is captured by value, so each tab keeps its own number after the loop. The checked state
    // set here is only a start; the sync sets it from the selected tab.
    for (int k = 0; k < 4; ++k)
    {
        auto& tab = p.tabs[static_cast<size_t> (k)];
        tab.onPress = [this, k] { selectTab (k); };
        tab.setChecked (false);
        p.sidebar.addAndMakeVisible (tab);
    }

    p.audioUnits.onPress = [this] { showPluginFolder(); };
    p.audioUnits.setTexts ("Audio Units", "Shows the Audio Units folder", {});
    p.sidebar.addAndMakeVisible (p.audioUnits);
    // The hub line gets no press action here, because whether it can be pressed depends on the
    // update state that the sync reads.
    p.sidebar.addAndMakeVisible (p.hubLine);

    for (size_t i = 0; i < items.size(); ++i)
    {
        auto row = std::make_unique<HubParts::Row>();
        const auto index = static_cast<int> (i);
        row->row.makeGroup();
        // The closures hold the item's index rather than a reference to it, and the hub's methods
        // look the item up when the press comes.
        row->row.onPress = [this, index] { openDetail (index); };
        row->row.onShowMenu = [this, index] { showRowMenu (index); };
        row->row.addChildComponent (row->progress);
        row->progress.setTitle ("Progress");

        // A button's slot in the array is its action number. The sync relies on this when it files
        // the frame's buttons by action.
        for (size_t a = 0; a < row->buttons.size(); ++a)
        {
            auto& button = row->buttons[a];
            const auto action = static_cast<int> (a);
            button.onPress = [this, index, action] { pressRowButton (index, action); };

            // Action 2 is the "More" button, so asking for its menu does the same as pressing it.
            if (action == 2)
                button.onShowMenu = button.onPress;

            row->row.addChildComponent (button);
        }

        // Added hidden, as are its progress and buttons: nothing of a row is exposed until the
        // sync finds its item in the list.
        p.list.addChildComponent (row->row);
        p.rows.push_back (std::move (row));
    }
}

// Places the groups in the hub's own coordinates. In a window shorter than header and footer
// together, the sidebar's height stops at 0 instead of going negative.
void HubComponent::layOutAccessibleGroups()
{
    if (parts == nullptr)
        return;

    auto& p = *parts;
    const auto w = getWidth();
    const auto h = getHeight();
    p.toolbar.setBounds (0, 0, w, layout::headerHeight);
    p.sidebar.setBounds (
        0, layout::headerHeight, layout::sidebarWidth, std::max (h - layout::headerHeight - layout::footerHeight, 0));
    p.list.setBounds (layout::viewport (w, h));
    p.status.setBounds (0, h - layout::footerHeight, w, layout::footerHeight);
}

void HubComponent::showAccessibleGroups()
{
    if (parts == nullptr)
        return;

    // What the panel or the page covers is out of the tree, as it is out of sight.
    auto& p = *parts;
    // The panel takes out all four groups, while the detail page takes out only the list and
    // leaves toolbar, sidebar and status line reachable.
    const bool covered = panel != nullptr;
    p.toolbar.setVisible (!covered);
    p.sidebar.setVisible (!covered);
    p.status.setVisible (!covered);
    p.list.setVisible (!covered && detailPage == nullptr);
}

void HubComponent::syncAccessibleParts (const hubui::ListScene& scene, const hubui::ListFrame& frame)
{
    if (parts == nullptr)
        return;

    auto& p = *parts;
    // The frame's areas are in hub coordinates, but a child's bounds count from its parent's
    // corner. With a group at (180, 60), an area at (200, 100) becomes (20, 40).
    const auto inGroup = [] (juce::Rectangle<int> area, const juce::Component& group)
    { return area.translated (-group.getX(), -group.getY()); };

    p.check.setBounds (inGroup (frame.checkRect, p.toolbar));
    p.check.setTexts ("Check for updates", {}, {});
    p.updateAll.setBounds (inGroup (frame.updateAllRect, p.toolbar));
    p.updateAll.setTexts (hubui::listtexts::updateAllLabel (frame.counts[3]), {}, {});

    for (int k = 0; k < 4; ++k)
    {
        auto& tab = p.tabs[static_cast<size_t> (k)];
        tab.setBounds (inGroup (sideArea (frame.sideHits, k), p.sidebar));
        tab.setTexts (tabNames[k], {}, juce::String (frame.counts[static_cast<size_t> (k)]));
        tab.setChecked (k == scene.selectedTab);
    }

    p.audioUnits.setBounds (inGroup (sideArea (frame.sideHits, 11), p.sidebar));

    // Action and role change together, so the line is offered as a button only while a press does
    // something, and reads as plain text otherwise.
    const auto line = hubui::hubLine (scene.hub, scene.runningVersion);
    p.hubLine.onPress = line.clickable ? std::function<void()> ([this] { startHubUpdate(); }) : nullptr;
    p.hubLine.setRole (line.clickable ? juce::AccessibilityRole::button : juce::AccessibilityRole::staticText);
    p.hubLine.setBounds (inGroup ({ 10, 326, 180, 28 }, p.sidebar));
    p.hubLine.setTexts (line.text, {}, {});

    // Clamped so that the name lookup stays inside the four entries: a tab of -1 reads "All", and
    // 7 reads "Updates".
    p.list.setTitle (tabNames[juce::jlimit (0, 3, scene.selectedTab)]);
    std::vector<bool> listed (p.rows.size(), false);

    for (size_t position = 0; position < scene.rows.size(); ++position)
    {
        const auto& item = *scene.rows[position];
        // The item's distance from the start of items is its index, which holds only because
        // scene.rows points into that same array.
        const auto index = static_cast<size_t> (&item - items.data());

        if (index >= p.rows.size())
            continue;

        listed[index] = true;
        auto& row = *p.rows[index];
        // The position decides where the row sits, the index which part stands for it. If a tab
        // shows only items 1 and 4, item 4 is placed second but still uses rows[4].
        const auto top = layout::rowTop (static_cast<int> (position), frame.scroll);
        const auto boxes = hubui::rowlayout::boxes (scene.width, top);
        const auto inRow = [&boxes] (juce::Rectangle<int> area)
        { return area.translated (-boxes.row.getX(), -boxes.row.getY()); };

        row.row.setBounds (inGroup (boxes.row, p.list));
        row.row.setTexts (item.title, item.subtitle, hubui::spokenState (item, scene.manifestOk));
        // keyRow is an index into items, not a position in the filtered list.
        row.row.setSelected (scene.keyRow == static_cast<int> (index));
        row.row.setVisible (true);

        const auto state = hubui::rowStatus (item, scene.manifestOk);
        row.progress.setVisible (state.showsProgress);
        row.progress.setBounds (inRow (boxes.progress.getSmallestIntegerContainer()));
        row.progress.setPercent (item.progress);

        // hasNotes may be an empty function, so it is tested before the call, and it is asked only
        // about items that offer an install.
        const bool notes = hubui::offersInstall (item) && scene.hasNotes != nullptr && scene.hasNotes (item);
        const auto buttons = hubui::rowButtons (item, notes);
        const auto rects = hubui::rowlayout::buttonRects (scene.width, top, buttons);
        std::vector<bool> shown (row.buttons.size(), false);

        for (size_t b = 0; b < buttons.size(); ++b)
        {
            const auto action = static_cast<size_t> (buttons[b].action);

            if (action >= row.buttons.size())
                continue;

            auto& button = row.buttons[action];
            const auto title = action == 2 ? juce::String ("More") : buttons[b].label;
            button.setTexts (title, action == 2 ? "Logs, reveal, reinstall, Move to Trash" : juce::String(), {});
            button.setBounds (inRow (rects[b]));
            shown[action] = true;
        }

        // Buttons absent from this frame are hidden, not removed, so a slot can come back when the
        // item's state changes.
        for (size_t a = 0; a < row.buttons.size(); ++a)
            row.buttons[a].setVisible (shown[a]);
    }

    // Rows that the tab or the search has filtered out keep their old texts and bounds but leave
    // the tree.
    for (size_t i = 0; i < p.rows.size(); ++i)
        if (!listed[i])
            p.rows[i]->row.setVisible (false);

    p.status.setTexts (hubui::listtexts::footer (static_cast<int> (items.size()), scene.statusMessage), {}, {});
}

// Moves the screen reader's focus to the part that matches keyFocus. It does nothing while the
// mouse is in charge, or when no part matches.
void HubComponent::tellAccessibilityFocus()
{
    if (parts == nullptr || !keyDriven)
        return;

    auto& p = *parts;
    namespace keys = hubui::listkeys;
    juce::Component* part = nullptr;

    switch (keyFocus)
    {
        case keys::Focus::check:
            part = &p.check;
            break;
        case keys::Focus::updateAll:
            part = &p.updateAll;
            break;
        case keys::Focus::tabAll:
        case keys::Focus::tabPlugins:
        case keys::Focus::tabScripts:
        case keys::Focus::tabUpdates:
            // The subtraction turns the focus into a tab number, from 0 for tabAll to 3 for
            // tabUpdates. It needs the four values to stay consecutive and in the order of
            // tabNames.
            part = &p.tabs[static_cast<size_t> (static_cast<int> (keyFocus) - static_cast<int> (keys::Focus::tabAll))];
            break;
        case keys::Focus::audioUnits:
            part = &p.audioUnits;
            break;
        case keys::Focus::hubUpdate:
            part = &p.hubLine;
            break;
        case keys::Focus::list:
            // With no row selected keyRow is -1, which fails this check and leaves the focus where
            // it was.
            if (juce::isPositiveAndBelow (keyRow, static_cast<int> (p.rows.size())))
                part = &p.rows[static_cast<size_t> (keyRow)]->row;
            break;
        case keys::Focus::pageBack:
        case keys::Focus::pageAction:
        case keys::Focus::pageOpen:
        case keys::Focus::panelClose:
            part = focusedChildButton();
            break;
        case keys::Focus::search:
            break;
    }

    // The handler can be null, for instance for a component that isn't accessible, and then no
    // focus moves.
    if (part != nullptr)
        if (auto* handler = part->getAccessibilityHandler())
            handler->grabFocus();
}

void HubComponent::announce (const juce::String& words)
{
    // The framework reads it out on the Mac and on Windows; on Linux it has no bridge to the
    // system's screen reader, and the hook is how the words can still be followed.
    juce::AccessibilityHandler::postAnnouncement (words, juce::AccessibilityHandler::AnnouncementPriority::medium);

    if (onAnnouncement != nullptr)
        onAnnouncement (words);
}
