#include "logic/DrumWispScript.h"
#include "support/HubTestUtils.h"
#include "support/TempHome.h"
#include "ui/DetailPage.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Runs under an X server of its own: the clipboard and the message box need one.
namespace
{
const char* pasteHelp =
    "The script is on your clipboard.\n\nIn Logic: drum track > MIDI FX > Scripter > Open Script in "
    "Editor, select everything, paste, then Run Script. Save it from the Scripter preset menu so "
    "it's always there.";

// What another program gets when it pastes: xclip asks the hub over X, so the message loop
// runs meanwhile to answer. Its output is read only once it has ended: reading earlier blocks the
// loop it waits for. Under load a request sometimes goes unanswered for good; a stuck xclip is
// ended and the paste asked again.
juce::String pastedByAnotherProgram()
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        juce::ChildProcess xclip;

        if (!xclip.start (juce::StringArray{ "xclip", "-o", "-selection", "clipboard" }))
            return "(xclip did not start)";

        if (runUntil ([&] { return !xclip.isRunning(); }, 10000))
            return xclip.readAllProcessOutput();

        xclip.kill();
    }

    return "(xclip got no answer)";
}

juce::AlertWindow* shownAlert()
{
    auto* modal = juce::ModalComponentManager::getInstance();
    return modal->getNumModalComponents() > 0 ? dynamic_cast<juce::AlertWindow*> (modal->getModalComponent (0))
                                              : nullptr;
}

enum class Via
{
    hub,
    detailPageButton
};

std::ostream& operator<< (std::ostream& os, Via via)
{
    return os << (via == Via::hub ? "hub" : "detailPageButton");
}

class ScriptCopy : public ::testing::TestWithParam<Via>
{
protected:
    TempHome home;
    HubComponent hub;

    void SetUp() override { settle (hub); }

    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        runUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 5000);
    }

    void copy()
    {
        if (GetParam() == Via::hub)
        {
            hub.copyDrumWisp();
            return;
        }

        const auto script = static_cast<int> (hub.items.size()) - 1;
        ASSERT_EQ (hub.items.back().key, "DrumWisp");
        hub.openDetail (script);
        ASSERT_EQ (hub.detailPage->content->actionButton.getButtonText(), "Copy script");
        hub.detailPage->content->actionButton.onClick();
    }
};

TEST_P (ScriptCopy, PutsTheScriptOnTheClipboardRewritesTheFileAndExplains)
{
    const auto script = juce::String::fromUTF8 (BinaryData::DrumWisp_js, BinaryData::DrumWisp_jsSize);
    const auto saved = drumwisp::savedFile();
    ASSERT_TRUE (saved.getParentDirectory().createDirectory());
    ASSERT_TRUE (saved.replaceWithText ("// an older copy"));
    juce::SystemClipboard::copyTextToClipboard ("something else");

    copy();

    EXPECT_EQ (pastedByAnotherProgram(), script);
    EXPECT_EQ (saved.loadFileAsString(), script);
    EXPECT_EQ (hub.statusMessage, "Drum Wisp copied to the clipboard (also saved in the Drum Wisp folder).");

    ASSERT_TRUE (runUntil ([] { return shownAlert() != nullptr; }, 5000));
    auto* alert = shownAlert();
    EXPECT_EQ (alert->getName(), "Drum Wisp copied");
    EXPECT_EQ (alert->getDescription(), "Drum Wisp copied. " + juce::String (pasteHelp));
    ASSERT_EQ (alert->getNumButtons(), 1);

    juce::StringArray buttons;
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.add (button->getButtonText());
    EXPECT_EQ (buttons, juce::StringArray ("OK"));
}

INSTANTIATE_TEST_SUITE_P (X11, ScriptCopy, ::testing::Values (Via::hub, Via::detailPageButton));
} // namespace
