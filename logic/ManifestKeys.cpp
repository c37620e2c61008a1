#include "logic/ManifestSignature.h"

const std::vector<ManifestKey>& trustedManifestKeys()
{
    static const std::vector<ManifestKey> keys = []
    {
        std::vector<ManifestKey> read;

        // Comma-separated base64 DER of each key, written by cmake/SigningKey.cmake.
        for (auto& text : juce::StringArray::fromTokens (ORVO_MANIFEST_PUBLIC_KEYS, ",", ""))
            if (auto key = manifestPublicKeyFromPem (text))
                read.push_back (*key);

        return read;
    }();

    return keys;
}
