#pragma once

#include <juce_core/juce_core.h>

// Whether juce::XmlDocument can be given this text: false for the shapes that make it loop for
// ever, read past the end of the text, write broken characters or run out of stack. It walks the
// text as the reader does and refuses the malformed tags the reader would recover from, so that
// the two cannot disagree about what is a comment, a CDATA section, a tag or text. Legal XML
// passes, except an instruction that text follows inside an element, a reference to a declared
// entity, a tag name outside ASCII and nesting deeper than any property list has.
bool safeForXmlReader (const juce::String& xmlText);
