/*
 * Checks a tree of release folders and turns it into a set ready to publish. The walk goes down
 * from key to version to contents, and the first failure at any depth is handed straight back up.
 * Which bundles a release may hold is worked out once per key; that list then drives both the
 * matching of files and the check for missing ones. The caller's set is replaced only after every
 * folder has passed.
 */
#include "site/ReleaseSet.h"

#include "logic/BundleVersion.h"
#include "logic/CatalogueData.h"
#include "logic/Version.h"
#include "site/ReleaseNotes.h"

#include <algorithm>
#include <map>

namespace
{
juce::Result fail (const juce::File& file, const juce::String& why)
{
    return juce::Result::fail (file.getFullPathName() + ": " + why);
}

// In name order, so the same tree always reports the same first fault.
juce::Array<juce::File> visibleChildren (const juce::File& folder)
{
    auto children = folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false);
    children.sort();
    return children;
}

// Dotted decimal numbers only: anything else would compare as zeros.
bool isVersionName (const juce::String& name)
{
    // 1.4.2 passes, and so does a plain 7; ".5", "1." and "1..2" fail because each has an empty
    // part.
    return name.isNotEmpty() && name.containsOnly ("0123456789.") && !name.startsWithChar ('.') &&
           !name.endsWithChar ('.') && !name.contains ("..");
}

// A bundle name that a release folder may hold, whether it must be there, and the Release member
// that takes its path. The member pointer lets the same loops fill and check every kind of
// release.
struct BundleSlot
{
    juce::String name;
    bool required;
    juce::File Release::*slot;
};

// Names are built from the key or the title, and readRelease rejects whatever is not in the list.
// An empty list means that notes are the whole release.
std::vector<BundleSlot> bundlesFor (const juce::String& key, const juce::String& kind, const juce::String& title)
{
    if (kind == "plugin")
        return { { key + ".component", true, &Release::au }, { key + ".vst3", false, &Release::vst3 } };

    if (kind == "app")
        return { { title + ".app", true, &Release::app } };

    if (key == hubReleaseKey)
        return { { hubBundleName, true, &Release::app } };

    return {}; // the script ships as notes alone
}

juce::Result checkBundleVersion (const juce::File& bundle, const juce::String& version)
{
    // This path only serves the messages, so that they name the file to correct; the value itself
    // comes from bundleVersion.
    const auto plist = bundle.getChildFile ("Contents/Info.plist");
    const auto found = bundleVersion (bundle);

    if (found.isEmpty())
        return fail (plist, "no CFBundleShortVersionString to read");

    // Exact text: the hub shows this string, so "1.2" in a 1.2.0 folder is a packaging slip.
    if (found != version)
        return fail (plist, "CFBundleShortVersionString is \"" + found + "\", its folder says " + version);

    return juce::Result::ok();
}

// A bundle of another product in this product's folder would install as this one: the hub takes
// it only when its Info.plist names this product, so the site never offers one that it refuses.
juce::Result checkBundleIdentity (const juce::File& bundle)
{
    const auto plist = bundle.getChildFile ("Contents/Info.plist");
    const auto want = bundleIdentity (bundle.getFileName());

    // The identifier is compared first, so when both values differ the message is about the
    // identifier.
    for (auto [key, value] : { std::pair<const char*, juce::String> ("CFBundleIdentifier", want.identifier),
                               std::pair<const char*, juce::String> ("CFBundleExecutable", want.executable) })
    {
        const auto found = bundleInfoString (bundle, key);

        if (found != value)
            return fail (plist,
                         juce::String (key) + " is \"" + found + "\"; " + want.product + "'s " + bundle.getFileName() +
                             " says \"" + value + "\"");
    }

    return juce::Result::ok();
}

// Fills release from one version folder, whose name becomes the version. An unexpected child is an
// error rather than skipped, so a misspelt bundle name is reported instead of missing from the
// site. After a failure release may be half filled; readItem then drops it.
juce::Result readRelease (const juce::File& folder, const std::vector<BundleSlot>& bundles, Release& release)
{
    release.version = folder.getFileName();
    release.folder = folder;

    for (auto& child : visibleChildren (folder))
    {
        const auto name = child.getFileName();

        if (name == "notes.txt")
        {
            juce::String text;

            if (auto read = readReleaseNotes (child, text); read.failed())
                return read;

            release.notes = text;
            continue;
        }

        const auto expected = std::find_if (bundles.begin(), bundles.end(), [&] (auto& b) { return b.name == name; });

        if (expected == bundles.end())
            return fail (child, "does not belong in a release folder");

        if (!child.isDirectory())
            return fail (child, "is not a bundle folder");

        if (auto version = checkBundleVersion (child, release.version); version.failed())
            return version;

        if (auto identity = checkBundleIdentity (child); identity.failed())
            return identity;

        // Writes through the member pointer: a child named KEY.vst3 ends up in release.vst3. This
        // comes after the checks, so a filled slot holds a bundle that passed them.
        release.*(expected->slot) = child;
    }

    // A slot that still equals a default File was matched by no child. A plugin without its .vst3
    // passes, one without its .component does not.
    for (auto& bundle : bundles)
        if (bundle.required && release.*(bundle.slot) == juce::File())
            return fail (folder, "has no " + bundle.name);

    // The optional tells a missing notes.txt from an empty one: an empty file is enough here.
    if (bundles.empty() && !release.notes.has_value())
        return fail (folder, "has no notes.txt");

    return juce::Result::ok();
}

juce::Result readItem (const juce::File& keyFolder, const std::vector<BundleSlot>& bundles, ReleaseItem& item)
{
    std::vector<Release> releases;

    for (auto& child : visibleChildren (keyFolder))
    {
        if (!child.isDirectory() || !isVersionName (child.getFileName()))
            return fail (child, "is not a version folder (a folder named like 1.4.2)");

        Release release;

        if (auto read = readRelease (child, bundles, release); read.failed())
            return read;

        releases.push_back (std::move (release));
    }

    if (releases.empty())
        return fail (keyFolder, "holds no version folders");

    // The steps below rely on this order, oldest first: the duplicate check compares neighbours
    // only, and the newest release is taken from the back.
    std::sort (releases.begin(),
               releases.end(),
               [] (const Release& a, const Release& b) { return versionLess (a.version, b.version); });

    // In sorted order a neighbour that is not less is equal. Two such folders would leave it open
    // which one is the newest, so the key is refused.
    for (size_t i = 1; i < releases.size(); ++i)
        if (!versionLess (releases[i - 1].version, releases[i].version))
            return fail (releases[i].folder, "is the same version as " + releases[i - 1].folder.getFileName());

    item.key = keyFolder.getFileName();
    item.newest = releases.back();
    // From 1.0, 1.1 and 1.2 the newest is 1.2, and this list becomes 1.1, 1.0. The check for an
    // empty list above makes rbegin() + 1 valid; with a single release the range is empty.
    item.earlier.assign (releases.rbegin() + 1, releases.rend());

    // Goes from newest to oldest and stops at the first release that has notes. An empty notes.txt
    // counts as having them, so it ends the search and no older text is shown.
    for (auto r = releases.rbegin(); r != releases.rend(); ++r)
    {
        if (r->notes.has_value())
        {
            item.notes = *r->notes;
            break;
        }
    }

    return juce::Result::ok();
}
} // namespace

juce::Result readReleaseSet (const juce::File& root, ReleaseSet& set)
{
    if (!root.isDirectory())
        return fail (root, "is not a folder");

    // Folders arrive in name order but leave in catalogue order, so the items wait here by key.
    std::map<juce::String, ReleaseItem> found;

    for (auto& child : visibleChildren (root))
    {
        const auto key = child.getFileName();
        const auto* entry = findCatalogueEntry (key);

        if (entry == nullptr && key != hubReleaseKey)
            return fail (child, "unknown key \"" + key + "\": not in the catalogue, and not \"hub\"");

        if (!child.isDirectory())
            return fail (child, "is not a folder of releases");

        // entry is null for a hub that is not in the catalogue; the empty kind and title then
        // leave the choice to the key alone.
        const auto bundles = entry != nullptr ? bundlesFor (key, entry->kind, entry->title) : bundlesFor (key, {}, {});
        ReleaseItem item;

        if (auto read = readItem (child, bundles, item); read.failed())
            return read;

        found[key] = std::move (item);
    }

    // Nothing below can fail, so each failure above leaves the caller's set untouched. A root
    // without visible children gives an empty set and succeeds.
    set = {};

    // A catalogue entry without a folder is passed over; it is no error to have no releases.
    for (auto& entry : catalogueEntries())
        if (auto it = found.find (entry.key); it != found.end())
            set.items.push_back (it->second);

    if (auto it = found.find (hubReleaseKey); it != found.end())
        set.hub = it->second;

    return juce::Result::ok();
}
