#pragma once

#include "ui/AccessiblePart.h"
#include "ui/NotesView.h"
#include "ui/PluginInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace hubui
{
// The tall inside of an item's detail page: title, state block, buttons, picture, the built-in
// copy and the patch notes. The page lays it out; it only draws and reports clicks.
class DetailContent final : public juce::Component
{
public:
    DetailContent (
        juce::String key, juce::String title, juce::String subtitle, juce::Image picture, juce::File notesFile);

    // Pushed on every tick: it repaints only what changed, and reads the notes again only when
    // the installed version changes.
    void setState (const juce::String& versionLine,
                   const juce::String& stateText,
                   juce::Colour stateColour,
                   const juce::String& actionLabel,
                   const juce::String& openLabel,
                   const juce::String& notesVersion);

    void paint (juce::Graphics& g) override;

    // Places the title, the state and the copy in the accessibility tree where they are drawn;
    // the page calls it once it has laid the content out.
    void layOutParts();

    // The button the keyboard's focus rests on, outlined; nullptr for none.
    void showKeyFocus (const juce::Button* button);
    const juce::Button* keyFocusButton = nullptr;

    std::function<void()> onBack;
    std::function<void()> onAction;
    std::function<void()> onOpen;
    std::function<void()> onLayoutChanged;
    juce::String key;
    juce::String title;
    juce::String subtitle;
    juce::String versionLine;
    juce::String stateText;
    juce::String notesVersion{ "-" }; // no version is "-", so the first setState builds the notes
    juce::Colour stateColour;
    juce::Image picture;
    juce::File notesFile;
    PluginInfo info;
    std::unique_ptr<NotesView> notesView;
    juce::TextButton backButton;
    juce::TextButton actionButton;
    juce::TextButton openButton;
    juce::Rectangle<int> pictureBounds;
    int headerY = 0;
    int aboutY = 0;
    int aboutHeight = 0;
    int featuresY = 0;
    int notesY = 0;

    // In the order the eye reads the page: the back link, the title and state, the buttons, the
    // copy, the patch notes.
    AccessiblePart headParts{ juce::AccessibilityRole::ignored };
    AccessiblePart titlePart;
    AccessiblePart statePart;
    AccessiblePart bodyParts{ juce::AccessibilityRole::ignored };
    AccessiblePart aboutPart;
    AccessiblePart featuresPart;

private:
    void showNotes (const juce::String& installedVersion);
    void paintHeading (juce::Graphics& g, const juce::String& heading, int y) const;
    void paintPicture (juce::Graphics& g) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetailContent)
};
} // namespace hubui
