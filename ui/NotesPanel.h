#pragma once

#include "ui/NotesView.h"
#include "ui/Panel.h"

namespace hubui
{
// An item's patch notes in a 600 x 560 card: a status line under the title and the notes in a
// scrolling view.
class NotesPanel final : public Panel
{
public:
    NotesPanel (const juce::String& title,
                const juce::File& notesFile,
                const juce::String& installedVersion,
                const juce::String& statusLine);

    // "Installed 1.2.0   ·   Ready 1.3.0", "Ready to install: 1.3.0", or nothing.
    static juce::String statusLineFor (const juce::String& installedVersion, const juce::String& remoteVersion);

    void paintContent (juce::Graphics& g) override;
    void layout() override;

    AccessiblePart statusParts{ juce::AccessibilityRole::ignored };
    AccessiblePart statusPart;
    NotesView notesView;
    juce::Viewport viewport;
    juce::String statusLine;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotesPanel)
};
} // namespace hubui
