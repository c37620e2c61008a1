#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The framework's GUI side is set up once, as in the app, so components can be built and
// painted without a display.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
