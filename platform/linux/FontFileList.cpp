/*
 * Builds one sorted table of the scalable faces in the configured font folders and answers family
 * and style look-ups from it. The constructor gathers the folders, opens each font file with
 * FreeType through scanFile, then sorts what was found. The order matters because a look-up takes
 * the first entry that fits. The table does not change after construction, so the pointers handed
 * out stay valid until the static list is destroyed at exit.
 */
#include "platform/linux/FontFileList.h"

// Only JUCE 7 opens its faces this way; see Platform.cpp.
#if JUCE_MAJOR_VERSION < 8

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <tuple>

namespace platform
{
namespace
{
std::unique_ptr<juce::XmlElement> fontsConf()
{
    // The first file that parses wins; a missing or malformed one gives null and the next is
    // tried.
    for (auto* path : { "/etc/fonts/fonts.conf",
                        "/usr/share/fonts/fonts.conf",
                        "/usr/local/etc/fonts/fonts.conf",
                        "/usr/share/defaults/fonts/fonts.conf" })
        if (auto xml = juce::parseXML (juce::File (path)))
            return xml;

    return {};
}

juce::StringArray fontFolders()
{
    juce::StringArray folders;
    // Either separator splits the variable, so "/a;/b,/c" gives three folders. Blank parts are
    // dropped, so separators alone still fall through to fonts.conf.
    folders.addTokens (juce::SystemStats::getEnvironmentVariable ("JUCE_FONT_PATH", {}), ";,", "");
    folders.removeEmptyStrings (true);

    if (folders.isEmpty())
    {
        if (auto conf = fontsConf())
        {
            // Only the top-level dirs, as the framework reads them; includes are not followed.
            for (auto* dir : conf->getChildWithTagNameIterator ("dir"))
            {
                auto path = dir->getAllSubText().trim();

                if (path.isEmpty())
                    continue;

                if (dir->getStringAttribute ("prefix") == "xdg")
                {
                    // With XDG_DATA_HOME unset, a dir of "fonts" becomes ~/.local/share/fonts, the
                    // tilde expanded by juce::File.
                    auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

                    if (dataHome.trimStart().isEmpty())
                        dataHome = "~/.local/share";

                    path = juce::File (dataHome).getChildFile (path).getFullPathName();
                }

                folders.add (path);
            }
        }
    }

    if (folders.isEmpty())
        folders.add ("/usr/X11R6/lib/X11/fonts");

    // A folder listed twice would put its faces in the table twice. Case counts, as it does in
    // Linux paths.
    folders.removeDuplicates (false);
    return folders;
}

bool sansSerifFamily (const juce::String& family)
{
    for (auto* name : { "Sans", "Verdana", "Arial", "Ubuntu" })
        if (family.containsIgnoreCase (name))
            return true;

    return false;
}

// Regular styles before bold ones, bold before italic, the rest after.
int styleRank (const juce::String& style)
{
    if (style == "Regular")
        return 0;

    if (style == "Roman")
        return 1;

    if (style == "Book")
        return 2;

    // Tested before Italic, so "Bold Italic" ranks 3 and not 4.
    if (style.containsIgnoreCase ("Bold"))
        return 3;

    if (style.containsIgnoreCase ("Italic"))
        return 4;

    return 5;
}

void scanFile (FT_Library library, const juce::File& file, std::vector<FontFileList::Face>& faces)
{
    // The count stays 0 until face 0 opens, so a file FreeType rejects is tried once, while a
    // collection of three faces is opened at 0, 1 and 2.
    int index = 0;
    int count = 0;

    do
    {
        FT_Face face = nullptr;

        if (FT_New_Face (library, file.getFullPathName().toUTF8(), index, &face) == 0 && face != nullptr)
        {
            if (index == 0)
                count = static_cast<int> (face->num_faces);

            if ((face->face_flags & FT_FACE_FLAG_SCALABLE) != 0)
            {
                FontFileList::Face known;
                known.file = file;
                known.index = index;
                known.family = juce::String (face->family_name);
                known.style = juce::String (face->style_name);
                known.monospaced = (face->face_flags & FT_FACE_FLAG_FIXED_WIDTH) != 0;
                known.sansSerif = sansSerifFamily (known.family);
                faces.push_back (std::move (known));
            }

            FT_Done_Face (face);
        }

        ++index;
    } while (index < count);
}
} // namespace

const FontFileList& FontFileList::instance()
{
    static const FontFileList list;
    return list;
}

FontFileList::FontFileList()
{
    FT_Library library = nullptr;

    // Without FreeType the table stays empty and find returns nullptr for any family.
    if (FT_Init_FreeType (&library) != 0)
        return;

    for (const auto& folder : fontFolders())
        for (const auto& entry :
             juce::RangedDirectoryIterator (juce::File::getCurrentWorkingDirectory().getChildFile (folder), true))
            if (entry.getFile().hasFileExtension ("ttf;pfb;pcf;otf"))
                scanFile (library, entry.getFile(), known);

    FT_Done_FreeType (library);

    // The file comes last, so faces alike in all else still get a fixed order, whatever order the
    // directory walk gave.
    const auto key = [] (const Face& f)
    { return std::make_tuple (f.family, styleRank (f.style), f.style, f.sansSerif, f.monospaced, f.index, f.file); };
    std::sort (known.begin(), known.end(), [&] (const Face& a, const Face& b) { return key (a) < key (b); });
}

const FontFileList::Face* FontFileList::match (const juce::String& family, const juce::String& style) const
{
    for (const auto& face : known)
        if (face.family == family && (face.style.equalsIgnoreCase (style) || style.isEmpty()))
            return &face;

    return nullptr;
}

const FontFileList::Face* FontFileList::find (const juce::String& family, const juce::String& style) const
{
    if (auto* face = match (family, style))
        return face;

    if (auto* face = match (family, "Regular"))
        return face;

    // A family with only Book and Bold, asked for "Light", gives Book: rank 2 sorts before 3.
    return match (family, {});
}
} // namespace platform

#endif
