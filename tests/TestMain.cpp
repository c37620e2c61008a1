#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// The framework's GUI side is set up once, as in the app, so components can be built and
// painted without a display.
int main (int argc, char** argv)
{
    // Without a DISPLAY the framework would try ":0.0" and paint into whatever server happens to
    // be there; headless tests must find none.
    if (std::getenv ("DISPLAY") == nullptr)
        ::setenv ("DISPLAY", ":65000", 1);

    // Run by hand rather than by CTest, a hub built in a test would otherwise ask the real site;
    // and a test that points the hub elsewhere puts this value back, not the built-in one.
    if (std::getenv ("ORVO_SITE_URL") == nullptr || *std::getenv ("ORVO_SITE_URL") == '\0')
        ::setenv ("ORVO_SITE_URL", "http://127.0.0.1:9", 1);

    // The scripts the tests run call the bundle's own tools first, as they do in the app.
    const juce::String path = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "/usr/bin:/bin";
    ::setenv ("PATH", (juce::String (ORVO_TEST_TOOLS_DIR) + ":" + path).toRawUTF8(), 1);

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
