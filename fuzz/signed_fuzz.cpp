#include "FuzzSupport.h"
#include "logic/ListTrust.h"
#include "logic/ManifestSignature.h"

#include <cstring>

// The body of manifest.json.signed, read before anything of it is trusted, and a "published" or
// "expires" text as a signed list may carry it.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static const ManifestKey seed = []
    {
        ManifestKey s{};
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<unsigned char> (i * 7 + 1);
        return s;
    }();
    static const std::vector<ManifestKey> keys{ manifestPublicKeyOf (seed) };

    const juce::MemoryBlock input (data, size);
    const auto verified = verifiedManifest (input, keys);

    if (verified.has_value())
        fuzzCheck (verified->getSize() < size, "a verified list is what follows its signature line");

    const auto resigned = verifiedManifest (signManifest (input, seed), keys);
    // MemoryBlock's own comparison hands memcmp the null data of an empty block.
    fuzzCheck (resigned.has_value() && resigned->getSize() == size &&
                   (size == 0 || std::memcmp (resigned->getData(), data, size) == 0),
               "any bytes signed verify as exactly those bytes");

    const auto text = fuzzText (data, size);

    if (const auto seconds = listtrust::utcSeconds (text))
        fuzzCheck (listtrust::utcText (*seconds) == text, "a time read back is written as it was read");

    return 0;
}
