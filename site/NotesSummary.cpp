/*
 * Condenses patch notes into an array of version, label and change count, then into one line of
 * text. summariseNotes makes the array that notesSummaryText reads back by the same property
 * names.
 */
#include "site/NotesSummary.h"

#include "logic/NotesParser.h"

juce::var summariseNotes (const juce::String& notes)
{
    // The versions exactly as the hub's notes reader will see them once the text is on disk.
    juce::Array<juce::var> versions;

    for (auto& v : hubui::summarize (hubui::parseNotes (notes)))
    {
        juce::DynamicObject::Ptr entry (new juce::DynamicObject());
        entry->setProperty ("version", v.version);
        entry->setProperty ("label", v.label);
        entry->setProperty ("changes", v.changes);
        versions.add (entry.get());
    }

    return versions;
}

juce::String notesSummaryText (const juce::var& summary)
{
    // Null for a value that is not an array, which reads as "none" just as an empty array does.
    const auto* versions = summary.getArray();

    if (versions == nullptr || versions->isEmpty())
        return "none";

    juce::StringArray parts;

    for (auto& v : *versions)
    {
        // Versions 1.1 labelled Beta with 3 changes and 1.0 with 1 give "1.1 (Beta): 3 changes;
        // 1.0: 1 change".
        const int changes = v["changes"];
        auto part = v["version"].toString();

        if (v["label"].toString().isNotEmpty())
            part << " (" << v["label"].toString() << ")";

        parts.add (part + ": " + juce::String (changes) + (changes == 1 ? " change" : " changes"));
    }

    return parts.joinIntoString ("; ");
}
