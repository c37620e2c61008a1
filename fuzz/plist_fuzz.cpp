#include "FuzzSupport.h"
#include "hub/BundleVersion.h"
#include "hub/FileText.h"

// An Info.plist from a bundle on disk, which anything may have written, read as the scan reads
// it. Copied, with a byte to spare, as a file's bytes always are.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    juce::MemoryBlock bytes (data, size);
    bytes.append ("", 1);
    plistVersion (textOfBytes (bytes.getData(), size));
    return 0;
}
