#include "logic/ManifestSignature.h"

#include <sodium.h>

#include <cstring>

namespace
{
// The DER that precedes the 32 key bytes in the only encodings an Ed25519 key has in PEM.
constexpr unsigned char publicKeyDer[] = { 0x30, 0x2a, 0x30, 0x05, 0x06, 0x03, 0x2b, 0x65, 0x70, 0x03, 0x21, 0x00 };
constexpr unsigned char privateKeyDer[] = { 0x30, 0x2e, 0x02, 0x01, 0x00, 0x30, 0x05, 0x06,
                                            0x03, 0x2b, 0x65, 0x70, 0x04, 0x22, 0x04, 0x20 };

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The bytes of a PEM's base64 body (header and footer lines dropped), or of bare base64.
std::optional<juce::MemoryBlock> pemBody (const juce::String& pem)
{
    juce::String base64;

    for (auto& line : juce::StringArray::fromLines (pem))
        if (!line.startsWith ("-----"))
            base64 << line.trim();

    if (base64.isEmpty() || !base64.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="))
        return std::nullopt;

    juce::MemoryOutputStream out;

    if (!juce::Base64::convertFromBase64 (out, base64))
        return std::nullopt;

    return out.getMemoryBlock();
}

template <size_t N>
std::optional<ManifestKey> keyAfter (const juce::String& pem, const unsigned char (&prefix)[N])
{
    const auto der = pemBody (pem);

    if (!der.has_value() || der->getSize() != N + 32 || std::memcmp (der->getData(), prefix, N) != 0)
        return std::nullopt;

    ManifestKey key{};
    std::memcpy (key.data(), static_cast<const char*> (der->getData()) + N, key.size());
    return key;
}

juce::MemoryBlock signedText (const void* list, size_t size)
{
    juce::MemoryBlock text (manifestSignaturePrefix, std::strlen (manifestSignaturePrefix));
    text.append (list, size);
    return text;
}
} // namespace

std::optional<ManifestKey> manifestPublicKeyFromPem (const juce::String& pem)
{
    return keyAfter (pem, publicKeyDer);
}

std::optional<ManifestKey> manifestPrivateKeyFromPem (const juce::String& pem)
{
    return keyAfter (pem, privateKeyDer);
}

ManifestKey manifestPublicKeyOf (const ManifestKey& seed)
{
    ManifestKey publicKey{};
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];

    if (sodiumReady())
        crypto_sign_seed_keypair (publicKey.data(), secretKey, seed.data());

    sodium_memzero (secretKey, sizeof (secretKey));
    return publicKey;
}

juce::MemoryBlock signManifest (const juce::MemoryBlock& list, const ManifestKey& seed)
{
    if (!sodiumReady())
        return {};

    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_seed_keypair (publicKey, secretKey, seed.data());

    const auto text = signedText (list.getData(), list.getSize());
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached (
        signature, nullptr, static_cast<const unsigned char*> (text.getData()), text.getSize(), secretKey);
    sodium_memzero (secretKey, sizeof (secretKey));

    const auto line = juce::Base64::toBase64 (signature, sizeof (signature)) + "\n";
    juce::MemoryBlock out (line.toRawUTF8(), line.getNumBytesAsUTF8());
    out.append (list.getData(), list.getSize());
    return out;
}

std::optional<juce::MemoryBlock> verifiedManifest (const juce::MemoryBlock& signedForm,
                                                   const std::vector<ManifestKey>& keys)
{
    if (!sodiumReady())
        return std::nullopt;

    const auto* bytes = static_cast<const char*> (signedForm.getData());
    const auto size = signedForm.getSize();

    // An empty body has no bytes to search at all.
    if (size == 0)
        return std::nullopt;

    const auto* lineEnd =
        static_cast<const char*> (std::memchr (bytes, '\n', std::min (size, manifestSignatureLineBytes)));

    if (lineEnd == nullptr)
        return std::nullopt;

    const auto line = juce::String::fromUTF8 (bytes, static_cast<int> (lineEnd - bytes));

    if (line.length() != 88 || !line.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="))
        return std::nullopt;

    juce::MemoryOutputStream decoded;

    if (!juce::Base64::convertFromBase64 (decoded, line) || decoded.getDataSize() != crypto_sign_BYTES)
        return std::nullopt;

    const auto* list = lineEnd + 1;
    const auto listSize = size - static_cast<size_t> (list - bytes);
    const auto text = signedText (list, listSize);
    const auto* signature = static_cast<const unsigned char*> (decoded.getData());

    for (auto& key : keys)
        if (crypto_sign_verify_detached (
                signature, static_cast<const unsigned char*> (text.getData()), text.getSize(), key.data()) == 0)
            return juce::MemoryBlock (list, listSize);

    return std::nullopt;
}

juce::String sha256Hex (const juce::MemoryBlock& bytes)
{
    unsigned char digest[crypto_hash_sha256_BYTES];

    if (!sodiumReady())
        return {};

    crypto_hash_sha256 (digest, static_cast<const unsigned char*> (bytes.getData()), bytes.getSize());
    return juce::String::toHexString (digest, sizeof (digest), 0);
}
