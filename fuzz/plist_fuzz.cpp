#include "FuzzSupport.h"
#include "hub/BundleVersion.h"

// An Info.plist from a bundle on disk, which anything may have written.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    plistVersion (fuzzText (data, size));
    return 0;
}
