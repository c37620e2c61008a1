#include "platform/FaceWarmUp.h"
#include "platform/Platform.h"

#if JUCE_MAJOR_VERSION < 8
#include "platform/linux/FontFileList.h"
#include "platform/linux/LazyKerningTypeface.h"
#endif

#include <map>
#include <system_error>

namespace platform
{
juce::String monospacedTypefaceName()
{
    static const juce::String name = []
    {
        return juce::Font::findAllTypefaceNames().contains ("Menlo") ? juce::String ("Menlo")
                                                                     : juce::Font::getDefaultMonospacedFontName();
    }();
    return name;
}

#if JUCE_MAJOR_VERSION < 8
namespace
{
using FaceKey = std::pair<juce::String, juce::String>;

FaceKey keyOf (const juce::Font& font)
{
    return { font.getTypefaceName(), font.getTypefaceStyle() };
}

// Faces a warm-up made, until a font asks for them, and the warm-up under way. Message thread only.
std::map<FaceKey, juce::Typeface::Ptr>& warmedFaces()
{
    static std::map<FaceKey, juce::Typeface::Ptr> faces;
    return faces;
}

FaceWarmUp* warmUpUnderWay = nullptr;

juce::Typeface::Ptr makeFace (const juce::Font& font)
{
    // The framework's own face, with no glyph loaded yet, names the family and style it picked;
    // FontFileList gives the file the framework opened for them.
    auto framework = juce::Font::getDefaultTypefaceForFont (font);

    if (framework == nullptr || framework->getName().isEmpty())
        return framework;

    if (auto* file = FontFileList::instance().find (framework->getName(), framework->getStyle()))
        if (auto face =
                LazyKerningTypeface::open (file->file, file->index, framework->getName(), framework->getStyle()))
            return face;

    return framework;
}
} // namespace

juce::Typeface::Ptr typefaceForFont (const juce::Font& font)
{
    // A face asked for before the warm-up is ready waits for it: two threads never make faces.
    if (warmUpUnderWay != nullptr)
        warmUpUnderWay->ready();

    auto& warmed = warmedFaces();

    if (const auto found = warmed.find (keyOf (font)); found != warmed.end())
    {
        auto face = found->second;
        warmed.erase (found);
        return face;
    }

    return makeFace (font);
}

FaceWarmUp::FaceWarmUp (Fonts fonts)
{
    try
    {
        thread = std::thread (
            [this, fonts = std::move (fonts)]
            {
                // Only this thread touches the faces until ready() has joined it.
                for (auto& font : fonts())
                {
                    auto face = makeFace (font);

                    if (auto* lazy = dynamic_cast<LazyKerningTypeface*> (face.get()))
                        lazy->readAhead();

                    faces.emplace_back (std::move (font), std::move (face));
                }
            });
        warmUpUnderWay = this;
    }
    catch (const std::system_error&)
    {
        // No thread to be had: each face is made when it is first needed.
    }
}

int FaceWarmUp::ready()
{
    if (!thread.joinable())
        return 0;

    thread.join();
    warmUpUnderWay = nullptr;
    int handed = 0;

    for (auto& [font, face] : faces)
        if (face != nullptr && warmedFaces().emplace (keyOf (font), face).second)
            ++handed;

    faces.clear();
    return handed;
}
#else
// JUCE 8 kerns a pair only when HarfBuzz meets it, and makes its faces itself.
juce::Typeface::Ptr typefaceForFont (const juce::Font&)
{
    return nullptr;
}

FaceWarmUp::FaceWarmUp (Fonts) {}

int FaceWarmUp::ready()
{
    return 0;
}
#endif

FaceWarmUp::~FaceWarmUp()
{
    if (thread.joinable())
        thread.join();

#if JUCE_MAJOR_VERSION < 8
    if (warmUpUnderWay == this)
        warmUpUnderWay = nullptr;
#endif
}
} // namespace platform
