#include "logic/ManifestFetch.h"

#include "logic/FileText.h"

#include <utility>

juce::String manifestAddress (const juce::String& baseUrl, juce::int64 nowMs)
{
    // One request for list and signature, so no cache can pair a list with another's signature.
    return baseUrl + "/manifest.json.signed?t=" + juce::String (nowMs);
}

FetchedList checkSignedList (const juce::MemoryBlock& signedForm, const std::vector<ManifestKey>& keys)
{
    FetchedList fetched;
    auto list = verifiedManifest (signedForm, keys);

    if (!list.has_value())
    {
        fetched.kind = listtrust::Fetched::badSignature;
        return fetched;
    }

    fetched.kind = listtrust::Fetched::signedList;
    fetched.sha256 = sha256Hex (*list);
    fetched.body = manifestBodyText (std::move (*list));
    return fetched;
}

FetchedList downloadManifest (const juce::String& baseUrl, const std::vector<ManifestKey>& keys)
{
    const juce::URL url (manifestAddress (baseUrl, juce::Time::currentTimeMillis()));
    int status = 0;
    const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                             .withConnectionTimeoutMs (8000)
                             .withNumRedirectsToFollow (5)
                             .withStatusCode (&status);

    auto stream = url.createInputStream (options);

    if (stream == nullptr || status < 200 || status > 299)
        return {};

    // One byte past the limit tells a body that is too long from one that just fits.
    constexpr auto limit = maxManifestBytes + manifestSignatureLineBytes;
    juce::MemoryBlock body;
    const auto read = stream->readIntoMemoryBlock (body, static_cast<ssize_t> (limit + 1));

    if (read == 0 || static_cast<size_t> (read) > limit)
        return {};

    return checkSignedList (body, keys);
}

juce::String manifestBodyText (juce::MemoryBlock body)
{
    // A body that is only a byte-order mark makes createStringFromData read the byte after it.
    const auto size = body.getSize();
    body.append ("", 1);
    return textOfBytes (body.getData(), size);
}
