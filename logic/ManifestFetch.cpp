#include "logic/ManifestFetch.h"

#include "logic/FileText.h"

#include <utility>

juce::String manifestAddress (const juce::String& baseUrl, juce::int64 nowMs)
{
    return baseUrl + "/manifest.json?t=" + juce::String (nowMs);
}

juce::String downloadManifest (const juce::String& baseUrl)
{
    const juce::URL url (manifestAddress (baseUrl, juce::Time::currentTimeMillis()));
    const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                             .withConnectionTimeoutMs (8000)
                             .withNumRedirectsToFollow (5);

    auto stream = url.createInputStream (options);

    if (stream == nullptr)
        return {};

    // One byte past the limit tells a body that is too long from one that just fits.
    juce::MemoryBlock body;
    const auto read = stream->readIntoMemoryBlock (body, static_cast<ssize_t> (maxManifestBytes + 1));

    if (read == 0 || static_cast<size_t> (read) > maxManifestBytes)
        return {};

    return manifestBodyText (std::move (body));
}

juce::String manifestBodyText (juce::MemoryBlock body)
{
    // A body that is only a byte-order mark makes createStringFromData read the byte after it.
    const auto size = body.getSize();
    body.append ("", 1);
    return textOfBytes (body.getData(), size);
}
