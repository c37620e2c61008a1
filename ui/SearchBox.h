#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace hubui
{
// The header's search box: Down leaves the text for the list below it.
class SearchBox final : public juce::TextEditor
{
public:
    SearchBox() = default;

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key.isKeyCode (juce::KeyPress::downKey) && onDown != nullptr)
        {
            onDown();
            return true;
        }

        return juce::TextEditor::keyPressed (key);
    }

    std::function<void()> onDown;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchBox)
};
} // namespace hubui
