#pragma once

#include <juce_core/juce_core.h>

// What signs every published bundle: the first codesign on PATH and the identity it signs as. On
// a Mac that is the real tool and a signing identity in the keychain (the ORVO_SIGNING_IDENTITY
// setting); on Linux the stand-in in the hub bundle's Contents/Resources/bin and the path of the
// maker's Ed25519 private key (--sign-key). The key stays where it is; only the signatures enter
// the site.
struct Signer
{
    juce::File codesign;
    juce::String identity;

    bool isSet() const { return codesign != juce::File() && identity.isNotEmpty(); }
};

// The identity of the ORVO_SIGNING_IDENTITY setting; a non-empty environment variable of the
// same name overrides it.
juce::String signingIdentitySetting();

// codesign --sign IDENTITY --force BUNDLE
juce::Result signBundle (const Signer& signer, const juce::File& bundle);
