#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace platform
{
// The font files JUCE 7's FreeType layer knows, found, ordered and matched as it does: the same
// folders (JUCE_FONT_PATH, else the dirs of fonts.conf), the same order of faces and the same
// choice of face for a family and style. A face opened from the file found here is the one the
// framework would draw with.
class FontFileList final
{
public:
    struct Face
    {
        juce::File file;
        int index = 0;
        juce::String family, style;
        bool monospaced = false, sansSerif = false;
    };

    // Scanned once, on first use, as the framework scans once.
    static const FontFileList& instance();

    // The style asked for (case aside), else "Regular", else the family's first face; nullptr
    // when the family has none.
    const Face* find (const juce::String& family, const juce::String& style) const;

private:
    FontFileList();

    const Face* match (const juce::String& family, const juce::String& style) const;

    std::vector<Face> known;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FontFileList)
};
} // namespace platform
