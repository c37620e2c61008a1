#include "platform/Platform.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <ostream>
#include <string>

// The platform's faces stand in for JUCE 7's; JUCE 8 draws with its own.
#if JUCE_MAJOR_VERSION < 8

// A family installed twice, one copy with its ascent changed: the platform's face must come from
// the copy the framework's list puts first, or the hub's text would move. Each case runs in a
// process of its own, so the framework reads its font folders from JUCE_FONT_PATH afresh.
namespace
{
const char* const fixtureVariable = "ORVO_TEST_FONT_COPIES";

juce::File systemFont (const juce::String& name)
{
    const juce::RangedDirectoryIterator first (juce::File ("/usr/share/fonts"), true, name);
    return first != juce::RangedDirectoryIterator() ? first->getFile() : juce::File();
}

// The font's bytes with its hhea ascender (the ascent FreeType reports) raised.
juce::MemoryBlock withTallerAscent (const juce::File& font)
{
    juce::MemoryBlock bytes;
    font.loadFileAsData (bytes);
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    const auto tables = juce::ByteOrder::bigEndianShort (data + 4);

    for (int i = 0; i < tables; ++i)
    {
        auto* entry = data + 12 + 16 * i;

        if (juce::String (reinterpret_cast<const char*> (entry), 4) == "hhea")
        {
            auto* ascender = data + juce::ByteOrder::bigEndianInt (entry + 8) + 4;
            const auto raised = static_cast<juce::uint16> (juce::ByteOrder::bigEndianShort (ascender) + 200);
            ascender[0] = static_cast<juce::uint8> (raised >> 8);
            ascender[1] = static_cast<juce::uint8> (raised & 0xff);
            break;
        }
    }

    return bytes;
}

// In the child: the framework's face and the platform's for the hub's sans-serif font, from the
// fixture's folder alone.
[[noreturn]] void compareFacesAndExit()
{
    const auto font = ui (13.0f, false);
    const auto ours = platform::typefaceForFont (font);
    const auto theirs = juce::Font::getDefaultTypefaceForFont (font);

    if (ours == nullptr || theirs == nullptr)
    {
        std::cerr << "no face for the font\n";
        std::_Exit (2);
    }

    if (ours->getName() != theirs->getName() || ours->getAscent() != theirs->getAscent())
    {
        std::cerr << "platform " << ours->getName() << " " << ours->getAscent() << ", framework " << theirs->getName()
                  << " " << theirs->getAscent() << "\n";
        std::_Exit (1);
    }

    std::_Exit (0);
}

struct CopiesRow
{
    const char* name;
    const char* plainCopy;
    const char* tallerCopy;
};

void PrintTo (const CopiesRow& row, std::ostream* os)
{
    *os << row.name;
}

class FontCopies : public ::testing::TestWithParam<CopiesRow>
{
};

TEST_P (FontCopies, TheFaceComesFromTheCopyTheFrameworkPicks)
{
    const auto source = systemFont ("DejaVuSans.ttf");

    if (!source.existsAsFile())
        GTEST_SKIP() << "no DejaVu Sans here";

    // The child runs this test again from the start: it finds the fixture made for it.
    const auto* inherited = std::getenv (fixtureVariable);
    const bool child = inherited != nullptr;
    const auto folder = child ? juce::File (inherited) : juce::File::createTempFile ("orvo-fonts");

    const auto* fontPath = std::getenv ("JUCE_FONT_PATH");
    const juce::String previousFontPath = fontPath != nullptr ? fontPath : "";
    const bool hadFontPath = fontPath != nullptr;

    if (!child)
    {
        const auto& row = GetParam();
        ASSERT_TRUE (folder.getChildFile ("one").createDirectory());
        ASSERT_TRUE (folder.getChildFile ("two").createDirectory());
        ASSERT_TRUE (source.copyFileTo (folder.getChildFile (row.plainCopy)));
        const auto taller = withTallerAscent (source);
        ASSERT_TRUE (folder.getChildFile (row.tallerCopy).replaceWithData (taller.getData(), taller.getSize()));
        ::setenv (fixtureVariable, folder.getFullPathName().toRawUTF8(), 1);
        ::setenv ("JUCE_FONT_PATH", folder.getFullPathName().toRawUTF8(), 1);
    }

    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (compareFacesAndExit(), ::testing::ExitedWithCode (0), "");

    ::unsetenv (fixtureVariable);

    if (hadFontPath)
        ::setenv ("JUCE_FONT_PATH", previousFontPath.toRawUTF8(), 1);
    else
        ::unsetenv ("JUCE_FONT_PATH");

    folder.deleteRecursively();
}

INSTANTIATE_TEST_SUITE_P (LinuxFonts,
                          FontCopies,
                          ::testing::Values (CopiesRow{ "tallerFileFirst", "two/b.ttf", "one/a.ttf" },
                                             CopiesRow{ "tallerFileLast", "one/a.ttf", "two/b.ttf" },
                                             CopiesRow{ "sameFolder", "one/b.ttf", "one/a.ttf" }),
                          [] (const auto& p) { return std::string (p.param.name); });
} // namespace

#endif
