#pragma once

#include <juce_core/juce_core.h>

// One bash word that stands for exactly this text, whatever it holds: 'text', with every ' in it
// written as '\''.
juce::String shellQuote (const juce::String& text);
