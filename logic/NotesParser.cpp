#include "logic/NotesParser.h"

#include "logic/FileText.h"

namespace
{
// Every line of the text; a lone CR ends a line too, as old Mac editors write them.
juce::StringArray splitLines (const juce::String& text)
{
    juce::StringArray lines;
    auto p = text.getCharPointer();
    auto start = p;

    while (!p.isEmpty())
    {
        const auto c = *p;

        if (c == '\n' || c == '\r')
        {
            lines.add (juce::String (start, p));
            ++p;

            if (c == '\r' && *p == '\n')
                ++p;

            start = p;
        }
        else
        {
            ++p;
        }
    }

    lines.add (juce::String (start, p));
    return lines;
}

hubui::NoteVersion versionLine (const juce::String& line)
{
    const auto bar = line.indexOfChar ('|');

    if (bar < 0)
        return { line.trim(), {}, {} };

    return { line.substring (0, bar).trim(), line.substring (bar + 1).trim(), {} };
}
} // namespace

namespace hubui
{
std::vector<NoteVersion> parseNotes (const juce::String& text)
{
    std::vector<NoteVersion> versions;

    for (auto& raw : splitLines (text))
    {
        const auto line = raw.trimEnd();

        if (line.startsWith ("- "))
        {
            if (!versions.empty())
                versions.back().changes.add (line.substring (2));
        }
        else if (line[0] >= '0' && line[0] <= '9')
        {
            versions.push_back (versionLine (line));
        }
    }

    return versions;
}

std::vector<NoteVersion> loadNotes (const juce::File& file)
{
    if (!file.existsAsFile())
        return {};

    return parseNotes (fileText (file));
}

std::vector<NoteSummary> summarize (const std::vector<NoteVersion>& versions)
{
    std::vector<NoteSummary> summaries;

    for (auto& v : versions)
        summaries.push_back ({ v.version, v.label, v.changes.size() });

    return summaries;
}
} // namespace hubui
