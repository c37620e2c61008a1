/*
 * Takes the script out of the compiled-in resources, either as text to show or as raw bytes to
 * write to the hub's folder, so the saved copy is byte for byte the resource.
 */
#include "logic/DrumWispScript.h"

#include "logic/Locations.h"

#include "BinaryData.h"

namespace
{
juce::MemoryBlock scriptBytes()
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("DrumWisp_js", size);

    if (data == nullptr || size <= 0)
        return {};

    return { data, static_cast<size_t> (size) };
}
} // namespace

namespace drumwisp
{
juce::String text()
{
    const auto bytes = scriptBytes();

    if (bytes.isEmpty() || bytes[0] == 0)
        return {};

    return juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), static_cast<int> (bytes.getSize()));
}

juce::File savedFile()
{
    return locations::hubFolder().getChildFile ("DrumWisp.js");
}

bool save()
{
    const auto file = savedFile();

    if (!file.getParentDirectory().createDirectory())
        return false;

    const auto bytes = scriptBytes();
    // The temporary file sits beside the target, so the last step can swap it in whole; the folder
    // must exist by then.
    juce::TemporaryFile temporary (file);

    if (!temporary.getFile().replaceWithData (bytes.getData(), bytes.getSize()))
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

bool saveIfMissing()
{
    return savedFile().existsAsFile() || save();
}
} // namespace drumwisp
