#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The patch-notes files that the manifest merge writes, one per item. Only juce_core here, so
// the site's publisher tool builds the same reader.
//
// Lines end in LF, CR LF or CR and lose their trailing white space first. "- text" is a change
// of the version above it; a line starting with a digit is a version, "1.4.0 | label"; every
// other line is prose and ignored.
namespace hubui
{
struct NoteVersion
{
    juce::String version;
    juce::String label;
    juce::StringArray changes;
};

// The versions of a notes text, in file order.
std::vector<NoteVersion> parseNotes (const juce::String& text);

// The same, read whole from a file; a missing file or a folder has no versions.
std::vector<NoteVersion> loadNotes (const juce::File& file);

// What a listing prints of one version.
struct NoteSummary
{
    juce::String version;
    juce::String label;
    int changes = 0;
};

std::vector<NoteSummary> summarize (const std::vector<NoteVersion>& versions);
} // namespace hubui
