/*
 * Copies a list scene into plain values and compares two such copies, so a caller can tell whether
 * two scenes would paint alike. keyOf walks the catalogue once, then the visible rows, asking the
 * notes test where it matters and storing the answers in the key. notesAnswers hands those stored
 * answers back as a test of the same shape, so painting need not ask again. The equality operators
 * compare member by member.
 */
#include "ui/ListSceneKey.h"

#include "ui/RowState.h"

namespace
{
bool sameHubState (const hubui::HubUpdateState& a, const hubui::HubUpdateState& b)
{
    // Members are listed by hand: one that comes to affect the painting must be added here, or a
    // change in it alone leaves two keys equal.
    return a.updating == b.updating && a.progress == b.progress && a.failed == b.failed && a.ready == b.ready &&
           a.remoteVersion == b.remoteVersion && a.translocated == b.translocated && a.siteKnown == b.siteKnown;
}
} // namespace

namespace hubui
{
bool ListSceneKey::Item::operator== (const Item& other) const
{
    return key == other.key && title == other.title && subtitle == other.subtitle && kind == other.kind &&
           thumbnail == other.thumbnail && installedVersion == other.installedVersion &&
           remoteVersion == other.remoteVersion && installed == other.installed && onSite == other.onSite &&
           busy == other.busy && failed == other.failed && progress == other.progress && hasNotes == other.hasNotes &&
           trashed == other.trashed && heldVersion == other.heldVersion &&

           installedFormats == other.installedFormats && siteFormats == other.siteFormats &&
           failedFormats == other.failedFormats && auVersion == other.auVersion && vst3Version == other.vst3Version;
}

bool ListSceneKey::operator== (const ListSceneKey& other) const
{
    // The scroll offset is compared exactly, so even a move of a fraction of a pixel makes the
    // keys differ.
    return width == other.width && height == other.height && items == other.items && rows == other.rows &&
           selectedTab == other.selectedTab && hoverRow == other.hoverRow && hoverButton == other.hoverButton &&
           hoverSide == other.hoverSide && keyRow == other.keyRow && focusButton == other.focusButton &&
           focusSide == other.focusSide && scroll == other.scroll && manifestOk == other.manifestOk &&
           sameHubState (hub, other.hub) && runningVersion == other.runningVersion &&
           statusMessage == other.statusMessage;
}

ListSceneKey keyOf (const ListScene& scene)
{
    // The scene must point at a catalogue, even an empty one, because the next line dereferences
    // it.
    jassert (scene.items != nullptr);
    const auto& items = *scene.items;
    ListSceneKey key;
    key.width = scene.width;
    key.height = scene.height;
    key.items.reserve (items.size());

    // The values are matched to Item's members by position, so their order must follow the
    // declaration; swapping two neighbouring bools would still compile. The literal false holds
    // the place of hasNotes, which the loop over the rows fills in.
    for (const auto& item : items)
        key.items.push_back ({ item.key,
                               item.title,
                               item.subtitle,
                               item.kind,
                               item.thumbnail,
                               item.installedVersion,
                               item.remoteVersion,
                               item.installed,
                               item.onSite,
                               item.busy,
                               item.failed,
                               item.progress,
                               false,
                               item.trashed,
                               item.heldVersion,

                               item.installedFormats,
                               item.siteFormats,
                               item.failedFormats,
                               item.auVersion,
                               item.vst3Version });

    key.rows.reserve (scene.rows.size());

    for (const auto* row : scene.rows)
    {
        // A row points into the catalogue's own storage, so subtracting its start gives the
        // position: a row pointing at the third item gives 2. Positions, unlike pointers, stay
        // comparable between catalogues stored at different addresses.
        const auto index = static_cast<size_t> (row - items.data());
        key.rows.push_back (static_cast<int> (index));

        if (offersInstall (*row) && scene.hasNotes != nullptr)
            key.items[index].hasNotes = scene.hasNotes (*row);
    }

    key.selectedTab = scene.selectedTab;
    key.hoverRow = scene.hoverRow;
    key.hoverButton = scene.hoverButton;
    key.hoverSide = scene.hoverSide;
    key.keyRow = scene.keyRow;
    key.focusButton = scene.focusButton;
    key.focusSide = scene.focusSide;
    key.scroll = scene.scroll;
    key.manifestOk = scene.manifestOk;
    key.hub = scene.hub;
    key.runningVersion = scene.runningVersion;
    key.statusMessage = scene.statusMessage;
    return key;
}

std::function<bool (const HubItem&)> notesAnswers (const ListSceneKey& key, const std::vector<HubItem>& items)
{
    // Both arguments are captured by reference and must outlive the returned function. The item
    // asked about must be an element of items itself, not a copy, since its address gives the
    // position.
    return [&key, &items] (const HubItem& item)
    {
        const auto index = static_cast<size_t> (&item - items.data());
        return index < key.items.size() && key.items[index].hasNotes;
    };
}
} // namespace hubui
