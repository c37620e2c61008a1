#include "FuzzSupport.h"
#include "logic/BundleVersion.h"

// An Info.plist from a bundle on disk, which anything may have written.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto version = plistVersion (fuzzText (data, size));

    // A character reference the reader cannot encode leaves broken UTF-8 in what it read.
    fuzzCheck (
        juce::CharPointer_UTF8::isValidString (version.toRawUTF8(), static_cast<int> (version.getNumBytesAsUTF8())),
        "the version read is valid UTF-8");
    return 0;
}
