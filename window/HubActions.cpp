/*
 * Builds an item's menu from its current state, shows it without blocking, and carries out the
 * choice when it arrives. showMoreMenu opens what moreMenuFor builds, and moreMenuChosen sends the
 * chosen id on to an install, a hold, the trash, a file to reveal or the detail page. The menu and
 * the question before an earlier install answer later, so their callbacks keep a weak pointer to
 * the hub and the item's index, and check both before acting. Holds and trashed items are written
 * to the settings as well as to the item, and outcomes are told in the status message.
 */
#include "window/Hub.h"

#include "logic/BundleVersion.h"
#include "logic/DrumWispScript.h"
#include "logic/EarlierInstall.h"
#include "logic/FileText.h"
#include "logic/InstallFlow.h"
#include "logic/ItemTrash.h"
#include "logic/Locations.h"
#include "platform/Platform.h"
#include "ui/ItemMenu.h"

// An item's "..." menu and the actions it and the detail page start.

namespace
{
// The Audio Unit, unless the VST3 is the only format on disk.
juce::File shownPlugin (const HubItem& item)
{
    // With neither format on disk this is still the Audio Unit's path, so a caller can't take the
    // result as proof that the plugin exists.
    const auto au = locations::auBundle (item);
    const auto vst3 = locations::vst3Bundle (item);
    return !au.isDirectory() && vst3.isDirectory() ? vst3 : au;
}
} // namespace

// Keeps the order of the site's list, since moreMenuChosen turns a menu id into a place in it. An
// item the site data doesn't know gives an empty list.
juce::StringArray HubComponent::earlierVersions (const HubItem& item) const
{
    juce::StringArray versions;

    if (const auto remote = remotes.find (item.key); remote != remotes.end())
        for (auto& release : remote->second.earlier)
            versions.add (release.version);

    return versions;
}

hubui::ItemMenu HubComponent::moreMenuFor (const HubItem& item) const
{
    const auto notes = notesFile (item);
    const bool notesExist = notes.existsAsFile();
    const auto versions = earlierVersions (item);
    // The notes are read only when there are earlier versions to find headlines for. Otherwise the
    // text stays empty and the file isn't opened.
    const auto notesText = notesExist && !versions.isEmpty() ? fileText (notes) : juce::String();
    juce::StringArray texts;

    for (auto& version : versions)
        texts.add (earlier::menuText (version, earlier::headline (notesText, version)));

    return hubui::ItemMenu::forItem (item, logFor (item).existsAsFile(), notesExist, texts);
}

// The item must be an element of items, because its index comes from its address. The area is in
// the hub's coordinates and is turned into screen coordinates for the menu.
void HubComponent::showMoreMenu (HubItem& item, juce::Rectangle<int> area)
{
    const auto index = static_cast<int> (&item - items.data());
    juce::Component::SafePointer<HubComponent> self (this);

    moreMenuFor (item).toPopupMenu().showMenuAsync (
        juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (area)),
        [self, index] (int id)
        {
            auto* hub = self.getComponent();

            // By now the hub may be closed or the list shorter, so the item is looked up afresh. A
            // menu dismissed without a choice also ends here, with id 0.
            if (hub != nullptr && juce::isPositiveAndBelow (index, static_cast<int> (hub->items.size())))
                hub->moreMenuChosen (hub->items[static_cast<size_t> (index)], id);
        });
}

void HubComponent::moreMenuChosen (HubItem& item, int id)
{
    switch (id)
    {
        case hubui::ItemMenu::showInstalled:
            platform::revealFile (item.kind == "app" ? appFile (item) : shownPlugin (item));
            break;
        case hubui::ItemMenu::installVst3:
        case hubui::ItemMenu::installAudioUnit:
            // Both menu entries share this path because formatToAdd picks the format from the
            // item's state, not from the id. The message is set only if queueBuild accepts, as a
            // refusal has already set its own.
            if (const auto format = installflow::formatToAdd (item); format.any() && queueBuild (item, format))
                setStatusMessage (installflow::updatingOne (item));
            break;
        case hubui::ItemMenu::reinstall:
            updateItem (item);
            break;
        case hubui::ItemMenu::showScriptFile:
            // Written first if it is missing, so that there is a file to reveal.
            drumwisp::saveIfMissing();
            platform::revealFile (drumwisp::savedFile());
            break;
        case hubui::ItemMenu::showLog:
            if (!platform::openFile (logFor (item)))
                setStatusMessage ("Couldn't open the log: " + logFor (item).getFullPathName());
            break;
        case hubui::ItemMenu::patchNotes:
            openDetail (static_cast<int> (&item - items.data()));
            break;
        case hubui::ItemMenu::moveToTrash:
            moveToTrash (item);
            break;
        case hubui::ItemMenu::hold:
            holdItem (item);
            break;
        case hubui::ItemMenu::allowUpdates:
            allowUpdates (item);
            break;
        default:
            // Ids from earlierVersion upwards count through the list: earlierVersion + 2 means
            // versions[2], the third entry. The list is read again here, so an id that no longer
            // falls inside it does nothing.
            if (const auto versions = earlierVersions (item);
                juce::isPositiveAndBelow (id - hubui::ItemMenu::earlierVersion, versions.size()))
                askToInstallEarlier (item, versions[id - hubui::ItemMenu::earlierVersion]);
            break;
    }
}

// Returns at once; the install starts from the callback. The version is copied into it, since the
// caller's string is gone by the time the user answers.
void HubComponent::askToInstallEarlier (HubItem& item, const juce::String& version)
{
    const auto index = static_cast<int> (&item - items.data());
    juce::Component::SafePointer<HubComponent> self (this);

    // The one question the hub asks before it acts: going back replaces what works today.
    juce::AlertWindow::showOkCancelBox (
        juce::MessageBoxIconType::QuestionIcon,
        earlier::question (item, version, earlier::oldest (earlier::onDisk (item))),
        earlier::holdNote (item, version),
        "Install",
        "Cancel",
        nullptr,
        juce::ModalCallbackFunction::create (
            [self, index, version] (int result)
            {
                auto* hub = self.getComponent();

                // JUCE passes 1 for the first button, "Install", and 0 for "Cancel".
                if (result == 1 && hub != nullptr &&
                    juce::isPositiveAndBelow (index, static_cast<int> (hub->items.size())))
                    hub->installEarlier (hub->items[static_cast<size_t> (index)], version);
            }));
}

void HubComponent::holdItem (HubItem& item)
{
    // Without an install there is no version to hold at, and while a job runs the installed
    // version may be about to change.
    if (!item.installed || item.busy)
        return;

    // The settings keep the hold for later runs, and heldVersion is the item's copy for this one,
    // so both must change together.
    settings.held[item.key] = item.installedVersion;
    item.heldVersion = item.installedVersion;
    saveSettings();
    setStatusMessage (earlier::heldMessage (item));
    refreshDetail();
}

void HubComponent::allowUpdates (HubItem& item)
{
    // Erasing a key that isn't there does nothing, so an item without a hold needs no check.
    settings.held.erase (item.key);
    item.heldVersion = {};
    saveSettings();
    setStatusMessage (earlier::allowedMessage (item));
    refreshDetail();
}

// The item reference is used across both scans, so scan must update items in place and not rebuild
// the array.
void HubComponent::moveToTrash (HubItem& item)
{
    // The menu was built from an earlier scan; what is on disk now decides.
    scan();

    if (!itemtrash::available (item))
        return;

    // An empty file in left means that nothing stayed behind; otherwise it names what couldn't be
    // moved. The second scan, not this result, decides whether the item still counts as installed.
    const auto left = itemtrash::moveBundles (item);
    scan();

    // Gone from the disk by the user's hand: not offered again until it is installed again.
    if (!item.installed)
    {
        // The failed formats and the hold belonged to the install that is gone, so they go with
        // it. If part of the item is still installed, none of these settings change.
        settings.trashed.insert (item.key);
        settings.failedFormats.erase (item.key);
        settings.held.erase (item.key);
        item.trashed = true;
        item.heldVersion = {};
        saveSettings();
        repaint();
    }
    setStatusMessage (left == juce::File() ? itemtrash::moved (item) : itemtrash::notMoved (item, left));
}

// Only an app is launched; for the rest the user is told where to load it. The VST3 wording is
// used only when the Audio Unit isn't installed, so with both formats the Audio Unit wins.
void HubComponent::openItem (HubItem& item)
{
    if (item.kind != "app")
    {
        if (item.installedFormats.vst3 && !item.installedFormats.au)
            setStatusMessage ("Open your DAW and load " + item.title + " from its VST3 plugins.");
        else
            setStatusMessage ("Open Logic and load " + item.title + " from Audio Units > Velquor.");

        return;
    }

    const auto bundle = appFile (item);

    if (!bundle.exists())
    {
        setStatusMessage (item.title + " isn't installed yet. Hit Install first.");
        return;
    }

    // CFBundleExecutable is the Info.plist key that names the program inside the bundle, which
    // need not match the bundle's own name.
    platform::launchBundle (bundle, bundleInfoString (bundle, "CFBundleExecutable"));
    setStatusMessage ("Opening " + item.title + "...");
}

void HubComponent::copyDrumWisp()
{
    // Filled before the box opens, so the text can be pasted while the box still shows the steps.
    juce::SystemClipboard::copyTextToClipboard (drumwisp::text());

    // A failed save goes unreported: the clipboard is what the user came for.
    drumwisp::save();

    // With a callback, even one with nothing to do: given none, JUCE 8 runs the box in a modal
    // loop of its own and returns only once it is closed, so the footer would wait for it.
    juce::AlertWindow::showMessageBoxAsync (
        juce::MessageBoxIconType::InfoIcon,
        "Drum Wisp copied",
        "The script is on your clipboard.\n\nIn Logic: drum track > MIDI FX > Scripter > Open Script in Editor, "
        "select everything, paste, then Run Script. Save it from the Scripter preset menu so it's always there.",
        {},
        nullptr,
        juce::ModalCallbackFunction::create ([] (int) {}));

    setStatusMessage ("Drum Wisp copied to the clipboard (also saved in the Drum Wisp folder).");
}
