/*
 * Shows patch notes in a scrolling view on a panel's card, below a status line. The status text is
 * painted by the panel itself, while an accessible part is laid over the same spot. When the notes
 * change height they call back into layout, which sizes them again inside the viewport.
 */
#include "ui/NotesPanel.h"

#include "logic/Version.h"
#include "ui/Style.h"

#include <algorithm>

namespace hubui
{
NotesPanel::NotesPanel (const juce::String& titleIn,
                        const juce::File& notesFile,
                        const juce::String& installedVersion,
                        const juce::String& status)
    : Panel (titleIn, 600, 560), notesView (loadNotes (notesFile), installedVersion), statusLine (status)
{
    // The notes view is a member, so the viewport must not delete it; false leaves ownership here.
    viewport.setViewedComponent (&notesView, false);
    notesView.onHeightChanged = [this] { layout(); };
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setScrollBarThickness (8);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, palette::thumb);
    addAndMakeVisible (viewport);

    statusPart.setTexts (statusLine, {}, {});
    statusParts.addAndMakeVisible (statusPart);
    addAndMakeVisible (statusParts);
}

juce::String NotesPanel::statusLineFor (const juce::String& installedVersion, const juce::String& remoteVersion)
{
    const auto dot = juce::String::fromUTF8 ("   \xc2\xb7   ");

    if (installedVersion.isEmpty())
        return remoteVersion.isNotEmpty() ? "Ready to install: " + remoteVersion : juce::String();

    auto line = "Installed " + installedVersion;

    if (remoteVersion.isNotEmpty() && newer (remoteVersion, installedVersion))
        line << dot << "Ready " << remoteVersion;

    return line;
}

void NotesPanel::paintContent (juce::Graphics& g)
{
    const auto c = cardBounds();
    g.setColour (text3);
    g.setFont (ui (12.5f, false));
    g.drawText (statusLine,
                c.getX() + 28,
                c.getY() + 72,
                std::max (c.getWidth() - 56, 0),
                18,
                juce::Justification::centredLeft,
                true);
}

void NotesPanel::layout()
{
    const auto c = cardBounds();
    const auto width = std::max (c.getWidth() - 56, 0);
    statusParts.setBounds (c);
    // These coordinates are relative to the card, which statusParts covers, and match the place
    // paintContent draws at.
    statusPart.setBounds (28, 72, width, 18);
    statusPart.setVisible (statusLine.isNotEmpty());
    viewport.setBounds (c.getX() + 28, c.getY() + 102, width, std::max (c.getHeight() - 130, 0));

    // The 12 pixels leave room for the 8-pixel scroll bar.
    const auto notesWidth = std::max (width - 12, 0);
    // Keeping the current position preserves how far the notes are scrolled.
    notesView.setBounds (notesView.getX(), notesView.getY(), notesWidth, notesView.layoutHeight (notesWidth));
}
} // namespace hubui
