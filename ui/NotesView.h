#pragma once

#include "ui/NotesParser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace hubui
{
// An item's patch notes: one header row per version, each opening and closing its change list.
// Versions newer than the installed one are marked NEW. It grows and shrinks with its rows and
// tells its owner, who lays the page out again.
class NotesView final : public juce::Component
{
public:
    NotesView (std::vector<NoteVersion> versions, juce::String installedVersion);

    // Places the header rows for this width; the height the view needs, at least 40.
    int layoutHeight (int width);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void()> onHeightChanged;
    std::vector<NoteVersion> versions;
    juce::String installedVersion;
    std::vector<bool> expanded;
    std::vector<juce::Rectangle<int>> headerBounds;
    int hoverIndex = -1;

private:
    int headerAt (juce::Point<int> position) const;
    bool isNew (const NoteVersion& v) const;
    void paintVersion (juce::Graphics& g, size_t index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotesView)
};
} // namespace hubui
