#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <vector>

// The signed form of the download site's list, manifest.json.signed: one line holding the base64
// of an Ed25519 signature, a line feed, then the bytes of manifest.json unchanged. The signature
// covers manifestSignaturePrefix followed by those bytes, so nothing else the maker's key signs
// can ever pass as a list.
using ManifestKey = std::array<unsigned char, 32>;

constexpr const char* manifestSignaturePrefix = "Orvo Hub manifest\n";

// Longest first line a signed list can have: 88 base64 characters and the line feed.
constexpr size_t manifestSignatureLineBytes = 89;

// The raw key of an Ed25519 public key in PEM ("-----BEGIN PUBLIC KEY-----", SubjectPublicKeyInfo),
// or of the base64 of its DER alone; nothing for anything else.
std::optional<ManifestKey> manifestPublicKeyFromPem (const juce::String& pem);

// The 32-byte seed of an Ed25519 private key in PEM ("-----BEGIN PRIVATE KEY-----", PKCS #8 as
// openssl genpkey writes it); nothing for anything else.
std::optional<ManifestKey> manifestPrivateKeyFromPem (const juce::String& pem);

// The public key of a private key's seed.
ManifestKey manifestPublicKeyOf (const ManifestKey& seed);

// The signed form of list, signed with the private key's seed.
juce::MemoryBlock signManifest (const juce::MemoryBlock& list, const ManifestKey& seed);

// The list inside a signed form whose signature one of keys made, or nothing: no signature line,
// a line that is not the base64 of 64 bytes, or a signature no key made over these bytes.
std::optional<juce::MemoryBlock> verifiedManifest (const juce::MemoryBlock& signedForm,
                                                   const std::vector<ManifestKey>& keys);

// SHA-256 of bytes in lower-case hex.
juce::String sha256Hex (const juce::MemoryBlock& bytes);

// The keys this hub trusts: the maker's, compiled in (ORVO_MANIFEST_PUBLIC_KEY, one or several so
// a key can be rotated), or the development pair of the build when it was given none.
const std::vector<ManifestKey>& trustedManifestKeys();
