/*
 * Turns a manifest file into a report of what the hub would read from it. readManifestBody
 * supplies the text, checkManifest parses it and builds a tree of JSON-ready values, and
 * checkReportText prints that tree as indented lines. The tree is the only link between the last
 * two, so a property renamed where it is set must be renamed where it is printed: a missing one
 * reads as empty, zero or false and raises no error.
 */
#include "site/ManifestCheck.h"

#include "logic/CatalogueData.h"
#include "logic/FileText.h"
#include "logic/Manifest.h"
#include "logic/ManifestFetch.h"
#include "site/NotesSummary.h"

#include <algorithm>

bool readManifestBody (const juce::File& file, juce::String& body)
{
    juce::MemoryBlock block;

    if (!file.existsAsFile() || !file.loadFileAsData (block))
        return false;

    // As downloadManifest does: too long reads as no answer, the bytes decode the same way.
    const auto size = block.getSize();
    // The zero byte ends the text for the decoder. The size was taken before it was added, so
    // neither the limit nor the decoded length counts it.
    block.append ("", 1);
    // A file over the limit still returns true, with an empty body: false is kept for a file that
    // is missing or cannot be loaded.
    body = size > maxManifestBytes ? juce::String() : textOfBytes (block.getData(), size);
    return true;
}

namespace
{
void setArchives (juce::DynamicObject& entry, const SiteRelease& release)
{
    // Shared by an item's current release and its earlier ones, so both carry the same property
    // names and checkReportText can print them alike.
    entry.setProperty ("version", release.version);
    entry.setProperty ("au", release.au);
    entry.setProperty ("auSize", release.auSize);
    entry.setProperty ("auSha256", release.auSha256);
    entry.setProperty ("vst3", release.vst3);
    entry.setProperty ("vst3Size", release.vst3Size);
    entry.setProperty ("vst3Sha256", release.vst3Sha256);
    entry.setProperty ("app", release.app);
    entry.setProperty ("appSize", release.appSize);
    entry.setProperty ("appSha256", release.appSha256);
    entry.setProperty ("badHash", release.badHash);
}
} // namespace

juce::var checkManifest (const juce::String& body, const juce::String& baseUrl)
{
    const auto manifest = parseManifest (body, baseUrl);

    // The Ptr owns the object while it is filled; the var made from get() takes a reference of its
    // own before the Ptr lets go.
    juce::DynamicObject::Ptr report (new juce::DynamicObject());
    report->setProperty ("manifestOk", manifest.ok);
    report->setProperty ("base", baseUrl);

    juce::DynamicObject::Ptr hub (new juce::DynamicObject());
    hub->setProperty ("version", manifest.hubVersion);
    hub->setProperty ("url", manifest.hubUrl);
    hub->setProperty ("size", manifest.hubSize);
    hub->setProperty ("sha256", manifest.hubSha256);
    hub->setProperty ("badHash", manifest.hubBadHash);
    report->setProperty ("hub", hub.get());

    juce::DynamicObject::Ptr items (new juce::DynamicObject());

    for (auto& [key, remote] : manifest.remotes)
    {
        // Notes are a list of key and text pairs, so each item searches it. The capture gives key
        // a new name because a structured binding cannot be captured directly before C++20.
        const auto notes = std::find_if (
            manifest.notes.begin(), manifest.notes.end(), [&key = key] (auto& entry) { return entry.first == key; });

        juce::DynamicObject::Ptr item (new juce::DynamicObject());
        setArchives (*item, remote);
        item->setProperty ("onSite", remote.version.isNotEmpty()); // the hub's own rule
        item->setProperty ("catalogue", findCatalogueEntry (key) != nullptr);

        // The releases a hub offers to go back to, as it reads them.
        juce::Array<juce::var> earlier;

        for (auto& release : remote.earlier)
        {
            juce::DynamicObject::Ptr older (new juce::DynamicObject());
            setArchives (*older, release);
            earlier.add (older.get());
        }

        item->setProperty ("earlier", earlier);
        // An item without notes is summarised from an empty string, so the property is set either
        // way.
        item->setProperty ("notes", summariseNotes (notes != manifest.notes.end() ? notes->second : juce::String()));
        items->setProperty (key, item.get());
    }

    report->setProperty ("items", items.get());
    return report.get();
}

namespace
{
juce::String archiveLine (const juce::String& label, const juce::var& url, const juce::var& size)
{
    // The line is dropped only when both are absent. A size of 1200 without a URL still shows, as
    // "  au:  (1200 bytes)".
    if (url.toString().isEmpty() && static_cast<juce::int64> (size) == 0)
        return {};

    return "  " + label + ": " + url.toString() + " (" + size.toString() + " bytes)\n";
}

juce::String badHashLine (const juce::var& entry)
{
    return static_cast<bool> (entry["badHash"]) ? "  a checksum is not valid: the hub will not install this\n"
                                                : juce::String();
}
} // namespace

juce::String checkReportText (const juce::var& report)
{
    juce::String text;
    text << "manifestOk: " << (static_cast<bool> (report["manifestOk"]) ? "yes" : "no") << "\n";
    text << "base: " << report["base"].toString() << "\n";

    // Without a usable manifest the text ends after its first two lines, though the report itself
    // still holds hub and items.
    if (!report["manifestOk"])
        return text;

    const auto hub = report["hub"];

    if (hub["version"].toString().isEmpty())
        text << "hub: no version\n";
    else
        text << "hub: " << hub["version"].toString() << "\n" << archiveLine ("app", hub["url"], hub["size"]);

    // Printed even when the hub has no version, since the flag is set apart from it.
    text << badHashLine (hub);

    if (auto* items = report["items"].getDynamicObject())
    {
        for (auto& member : items->getProperties())
        {
            const auto& item = member.value;
            const auto version = item["version"].toString();

            // A missing version changes only this heading; archives the entry names are still
            // listed below it.
            text << member.name.toString() << ": " << (version.isEmpty() ? "no version, so not on the site" : version)
                 << (static_cast<bool> (item["catalogue"]) ? "" : " (not in the catalogue)") << "\n";
            text << archiveLine ("au", item["au"], item["auSize"]);
            text << archiveLine ("vst3", item["vst3"], item["vst3Size"]);
            text << archiveLine ("app", item["app"], item["appSize"]);
            text << badHashLine (item);

            if (auto* earlier = item["earlier"].getArray())
            {
                for (auto& older : *earlier)
                {
                    text << "  earlier " << older["version"].toString() << "\n";
                    // The two spaces in the label add to archiveLine's own two, which sets these
                    // lines four deep under their release.
                    text << archiveLine ("  au", older["au"], older["auSize"]);
                    text << archiveLine ("  vst3", older["vst3"], older["vst3Size"]);
                    text << archiveLine ("  app", older["app"], older["appSize"]);
                    text << badHashLine (older);
                }
            }

            text << "  notes: " << notesSummaryText (item["notes"]) << "\n";
        }
    }

    return text;
}
