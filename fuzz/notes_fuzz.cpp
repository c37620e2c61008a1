/*
 * Parses arbitrary text as patch notes, checks the shape of what comes back, then parses the text
 * again with its line endings made LF and requires an equal result.
 */
#include "FuzzSupport.h"
#include "logic/NotesParser.h"

namespace
{
bool sameVersions (const std::vector<hubui::NoteVersion>& a, const std::vector<hubui::NoteVersion>& b)
{
    // Equal sizes keep the index below within b.
    if (a.size() != b.size())
        return false;

    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].version != b[i].version || a[i].label != b[i].label || a[i].changes != b[i].changes)
            return false;

    return true;
}

bool hasLineBreak (const juce::String& text)
{
    return text.containsChar ('\n') || text.containsChar ('\r');
}
} // namespace

// A patch-notes file as the manifest merge wrote it from the site's text.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto text = fuzzText (data, size);
    const auto versions = hubui::parseNotes (text);

    for (auto& v : versions)
    {
        // An empty version fails as well: juce::String gives 0 at its end, which is below '0'.
        fuzzCheck (v.version[0] >= '0' && v.version[0] <= '9', "a version starts with a digit");
        fuzzCheck (!hasLineBreak (v.version) && !hasLineBreak (v.label), "a version is one line");

        for (auto& change : v.changes)
            fuzzCheck (!hasLineBreak (change), "a change is one line");
    }

    fuzzCheck (hubui::summarize (versions).size() == versions.size(), "one summary per version");

    // CR LF, lone CR and LF end lines alike.
    const auto unixText = text.replace ("\r\n", "\n").replace ("\r", "\n");
    // CR LF had to be replaced before lone CR, or "a\r\nb" would become "a\n\nb" with an extra
    // line.
    fuzzCheck (sameVersions (hubui::parseNotes (unixText), versions), "line endings change nothing");
    return 0;
}
