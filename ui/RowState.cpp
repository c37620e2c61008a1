/*
 * Derives a row's words, colours and buttons from a HubItem, keeping no state of its own. The
 * small tests for scripts and held items are shared by several functions, so status, ready line
 * and buttons agree with each other. Most functions settle scripts first, since a script has no
 * install state to show.
 */
#include "ui/RowState.h"

#include "ui/Style.h"

namespace
{
bool isScript (const HubItem& item)
{
    return item.kind == "script";
}

// A held version counts only while the item is installed, so a hold never blocks a first install.
bool isHeld (const HubItem& item)
{
    return item.installed && item.heldVersion.isNotEmpty();
}
} // namespace

hubui::RowStatus hubui::rowStatus (const HubItem& item, bool manifestOk)
{
    if (isScript (item))
        return { "Copy into Scripter", palette::text2, "Logic > MIDI FX" };

    // Tested before failed, so an item with both flags set shows its running job. Progress 0 reads
    // "Starting...", 37 reads "Updating 37%".
    if (item.busy)
    {
        const auto words =
            item.progress < 1 ? juce::String ("Starting...") : "Updating " + juce::String (item.progress) + "%";
        return { words, palette::amber, "Runs in the background", true };
    }

    if (item.failed)
        return { "Update failed", palette::red, "See log in the ... menu" };

    if (isHeld (item))
        return { "Held at " + item.heldVersion, palette::text2, "Installed" };

    if (item.onSite && item.installed)
    {
        if (item.updateAvailable())
            return { "Update available", palette::red, "Installed" };

        return { "Up to date", palette::text2, "Installed" };
    }

    if (item.onSite)
        return { "Not installed", palette::red, "Hit Install to get it" };

    if (manifestOk)
        return { "Coming soon", palette::text3, "Not on the website yet" };

    return { "Offline", palette::text3, "Can't reach the download site" };
}

juce::String hubui::spokenState (const HubItem& item, bool manifestOk)
{
    const auto status = rowStatus (item, manifestOk).status;
    // This compares the displayed words: rewording "Update available" in rowStatus alone would
    // silently drop the version from the spoken text.
    return status == "Update available" ? status + ": " + item.remoteVersion : status;
}

juce::StringArray hubui::versionLines (const HubItem& item)
{
    if (isScript (item))
        return { "1.0" };

    if (item.formatsDiffer())
        return { "AU " + item.auVersion, "VST3 " + item.vst3Version };

    return { item.installed ? item.installedVersion : juce::String ("-") };
}

juce::String hubui::versionText (const HubItem& item)
{
    return versionLines (item).joinIntoString (", ");
}

juce::String hubui::readyText (const HubItem& item)
{
    return item.updateAvailable() && !isHeld (item) ? item.remoteVersion + " ready" : juce::String();
}

juce::String hubui::kindCaption (const HubItem& item)
{
    if (item.kind == "plugin")
    {
        const auto formats = item.formatsShown();
        return formats.au && formats.vst3 ? juce::String ("AU, VST3") : juce::String (formats.au ? "AU" : "VST3");
    }

    if (item.kind == "app")
        return "Mac app";

    return "Scripter script (MIDI FX)";
}

bool hubui::offersInstall (const HubItem& item)
{
    // A failed item can still qualify, which leaves its button there for another try.
    return !isScript (item) && ((item.updateAvailable() && !isHeld (item)) || !item.installed) && !item.busy &&
           item.onSite;
}

std::vector<hubui::RowButton> hubui::rowButtons (const HubItem& item, bool hasNotes)
{
    // The menu button must come first, because buttonRects gives index 0 the fixed place. The
    // bytes are three middle dots in UTF-8.
    std::vector<RowButton> buttons{ { juce::CharPointer_UTF8 ("\xc2\xb7\xc2\xb7\xc2\xb7"), 2, false, true } };

    if (isScript (item))
    {
        buttons.push_back ({ "Copy script", 3, false, false });
        return buttons;
    }

    buttons.push_back ({ "Open", 0, false, false });

    if (offersInstall (item))
    {
        buttons.push_back ({ item.installed ? "Update" : "Install", 1, true, false });

        if (hasNotes)
            buttons.push_back ({ "What's new", 4, false, true });
    }

    return buttons;
}
