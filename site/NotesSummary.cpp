#include "site/NotesSummary.h"

juce::var summariseNotes (const juce::String& notes)
{
    juce::StringArray lines;
    lines.addLines (notes);

    int count = 0;

    for (auto& line : lines)
        if (line.trim().isNotEmpty())
            ++count;

    juce::DynamicObject::Ptr summary (new juce::DynamicObject());
    summary->setProperty ("lines", count);
    return summary.get();
}

juce::String notesSummaryText (const juce::var& summary)
{
    const int lines = summary["lines"];
    return lines == 0 ? juce::String ("none") : juce::String (lines) + (lines == 1 ? " line" : " lines");
}
