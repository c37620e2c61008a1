#pragma once

#include "logic/NotesParser.h"
#include "ui/AccessiblePart.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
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
    ~NotesView() override;

    // A change line longer than this many characters is shown cut, with an ellipsis: a site's
    // notes may hold a line of megabytes, and the cost of wrapping a line grows faster than its
    // length. A thousand characters is a long paragraph, some fifteen rows in the panel.
    static constexpr int longestChange = 1000;

    // The text shown for a change line: the line itself, or its start and an ellipsis.
    static juce::String shownChange (const juce::String& change);

    // Places the header rows for this width; the height the view needs, at least 40.
    int layoutHeight (int width);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Opens or closes a version's change list, as a click on its header does.
    void toggle (size_t index);

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    std::function<void()> onHeightChanged;
    std::vector<NoteVersion> versions;
    juce::String installedVersion;
    std::vector<bool> expanded;
    std::vector<juce::Rectangle<int>> headerBounds;
    int hoverIndex = -1;

    // Each version's header in the accessibility tree: its version and label, its changes, open
    // or closed; they lie in a layer that paints nothing.
    AccessiblePart parts{ juce::AccessibilityRole::ignored };
    std::vector<std::unique_ptr<AccessiblePart>> versionParts;

private:
    // An open version's change lines: each one's one-line width, measured once (the view is
    // rebuilt when its notes change), and where each starts below the header for one width.
    struct ChangeRows
    {
        std::vector<float> widths;
        int width = -1;
        std::vector<int> tops; // one per change line, then the end of the last
    };

    const ChangeRows& changeRows (size_t index, int width);
    int headerAt (juce::Point<int> position) const;
    bool isNew (const NoteVersion& v) const;
    void paintVersion (juce::Graphics& g, size_t index, juce::Rectangle<int> visible);

    std::map<size_t, ChangeRows> measured;
    int laidOutWidth = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotesView)
};
} // namespace hubui
