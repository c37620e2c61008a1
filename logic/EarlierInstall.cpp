/*
 * Works out how to put an earlier release of an item in place of what is installed, and words the
 * messages around it. A snapshot of the versions on disk is set against the chosen release to give
 * a plan, from which archives that should not go in are blanked out. After the install a fresh
 * snapshot is compared with that same plan to tell whether it worked. An empty string means "not
 * there" throughout, both for a bundle's version and for a release's archive.
 */
#include "logic/EarlierInstall.h"

#include "logic/BundleVersion.h"
#include "logic/Locations.h"
#include "logic/NotesParser.h"
#include "logic/Version.h"

namespace earlier
{
namespace
{
// A bundle that is there but says no version is installed all the same; it goes back too.
juce::String installedVersionOf (const juce::File& bundle)
{
    if (!bundle.isDirectory())
        return {};

    const auto version = bundleVersion (bundle);
    return version.isNotEmpty() ? version : juce::String ("?");
}

// The archive, its size and its checksum are cleared together so that no stale size or checksum is
// left behind. The empty archive name is what later marks the format as not part of the install.
void dropAu (SiteRelease& r)
{
    r.au = {};
    r.auSize = 0;
    r.auSha256 = {};
}

void dropVst3 (SiteRelease& r)
{
    r.vst3 = {};
    r.vst3Size = 0;
    r.vst3Sha256 = {};
}

void dropApp (SiteRelease& r)
{
    r.app = {};
    r.appSize = 0;
    r.appSha256 = {};
}
} // namespace

OnDisk onDisk (const HubItem& item)
{
    if (item.kind == "plugin")
        return { installedVersionOf (locations::auBundle (item)),
                 installedVersionOf (locations::vst3Bundle (item)),
                 {} };

    if (item.kind == "app")
        return { {}, {}, installedVersionOf (locations::appBundle (item)) };

    // Any other kind, such as a script, has no bundles to look for, so every version stays empty.
    return {};
}

juce::String oldest (const OnDisk& now)
{
    juce::String result;

    // Formats that are not installed are skipped, or their empty version could be taken for the
    // oldest. With the Audio Unit at 1.4.2 and the VST3 at 1.3.1, the result is 1.3.1.
    for (auto& v : { now.au, now.vst3, now.app })
        if (v.isNotEmpty() && (result.isEmpty() || versionLess (v, result)))
            result = v;

    return result;
}

// Matches the version as text, so "1.4" does not find "1.4.0". The pointer leads into
// remote.earlier and is good only as long as that list is left alone.
const SiteRelease* find (const SiteRemote& remote, const juce::String& version)
{
    for (auto& release : remote.earlier)
        if (release.version == version)
            return &release;

    return nullptr;
}

bool Plan::installsSomething() const
{
    return release.au.isNotEmpty() || release.vst3.isNotEmpty() || release.app.isNotEmpty();
}

Plan plan (const HubItem& item, const SiteRelease& chosen, const OnDisk& now)
{
    Plan p{ chosen, {} };
    const auto name = item.title + " " + chosen.version;

    if (item.kind == "app")
    {
        dropAu (p.release);
        dropVst3 (p.release);

        // Not being installed is tested first, so a missing app gets that message even when the
        // release has no download for it either.
        if (now.app.isEmpty())
        {
            dropApp (p.release);
            p.note = item.title + " isn't installed, so there is nothing to go back from.";
        }
        else if (chosen.app.isEmpty())
        {
            // Nothing needs dropping here: the release's app archive is empty already, so the plan
            // installs nothing.
            p.note = name + " has no download on the site; " + item.title + " stays at " + now.app + ".";
        }

        return p;
    }

    dropApp (p.release);
    juce::StringArray kept;

    // A format that is not installed is not added; one the release lacks stays as it is.
    const auto keep = [&] (const juce::String& installedAt, bool offered, const char* format, auto drop)
    {
        if (installedAt.isEmpty() || !offered)
            drop (p.release);

        // Only an installed format earns a note. One that is neither installed nor offered is
        // dropped silently, since nothing about it changes.
        if (installedAt.isNotEmpty() && !offered)
            kept.add (name + " has no " + format + "; the " + format + " stays at " + installedAt + ".");
    };

    keep (now.au, chosen.au.isNotEmpty(), "Audio Unit", dropAu);
    keep (now.vst3, chosen.vst3.isNotEmpty(), "VST3", dropVst3);
    p.note = kept.joinIntoString (" ");

    // Reached without a note only when neither format is installed; otherwise the notes already
    // say why nothing goes in.
    if (!p.installsSomething() && p.note.isEmpty())
        p.note = item.title + " isn't installed, so there is nothing to go back from.";

    return p;
}

bool succeeded (bool scriptOk, const Plan& plan, const OnDisk& after)
{
    // Without the second test a plan with no archives would count as a success, as each comparison
    // below passes for an empty archive.
    if (!scriptOk || !plan.installsSomething())
        return false;

    // The versions must match as text, and after has to be read from disk once the script has
    // finished. A bundle that states no version reads "?" and so does not pass for a numbered
    // release. Formats left out of the plan are not checked.
    const auto& r = plan.release;
    return (r.au.isEmpty() || after.au == r.version) && (r.vst3.isEmpty() || after.vst3 == r.version) &&
           (r.app.isEmpty() || after.app == r.version);
}

juce::String headline (const juce::String& notesText, const juce::String& version)
{
    for (auto& v : hubui::parseNotes (notesText))
        if (v.version == version)
            return v.label.fromLastOccurrenceOf ("|", false, false).trim();

    return {};
}

juce::String menuText (const juce::String& version, const juce::String& headline)
{
    if (headline.isEmpty())
        return version;

    // The escaped bytes are an en dash, as in "1.4.0 – Sidechain filter". They go through fromUTF8
    // because a plain literal given to juce::String should be ASCII only.
    return version + juce::String::fromUTF8 (" \xe2\x80\x93 ") + headline;
}

juce::String question (const HubItem& item, const juce::String& version, const juce::String& installedVersion)
{
    return "Install " + item.title + " " + version + " in place of " + installedVersion + "?";
}

juce::String installing (const HubItem& item, const juce::String& version)
{
    return "Installing " + item.title + " " + version + "...";
}

juce::String holdNote (const HubItem& item, const juce::String& version)
{
    return item.title + " then stays at " + version +
           ": no update is offered for it until you choose Allow "
           "Updates in its " +
           juce::String::fromUTF8 ("\xc2\xb7\xc2\xb7\xc2\xb7") + " menu.";
}

juce::String notOnSite (const HubItem& item, const juce::String& version)
{
    return item.title + " " + version + " isn't on the download site any more.";
}

// Takes the version from the item itself, so the hold must be recorded in heldVersion before this
// is called.
juce::String heldMessage (const HubItem& item)
{
    return item.title + " stays at " + item.heldVersion + " until you allow updates.";
}

juce::String allowedMessage (const HubItem& item)
{
    return item.title + " gets updates again.";
}

juce::String installed (const HubItem& item, const juce::String& version)
{
    if (item.kind == "app")
        return item.title + " " + version + " installed. Open it from here or your Applications folder.";

    // Everything but the app gets this wording, because Logic has to be restarted to load a
    // replaced plugin.
    return item.title + " " + version + " installed. Restart Logic so it loads it.";
}
} // namespace earlier
