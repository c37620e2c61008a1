#pragma once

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

private:
    void showNotes (const juce::String& installedVersion);
    void paintHeading (juce::Graphics& g, const juce::String& heading, int y) const;
    void paintPicture (juce::Graphics& g) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetailContent)
};
} // namespace hubui
