#include "FuzzSupport.h"
#include "logic/Version.h"

#include <algorithm>
#include <cstring>

// Two versions, split at the first line feed: the installed one and the site's.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto* split = static_cast<const std::uint8_t*> (std::memchr (data, '\n', size));
    const auto firstSize = split != nullptr ? static_cast<size_t> (split - data) : size;
    const auto a = fuzzText (data, firstSize);
    const auto b = split != nullptr ? fuzzText (split + 1, size - firstSize - 1) : juce::String();

    const auto va = parseVersion (a);
    const auto vb = parseVersion (b);
    fuzzCheck (va.size() >= 3 && vb.size() >= 3, "parseVersion gives at least three numbers");

    fuzzCheck (!versionLess (a, a) && !hubui::newer (a, a), "no version is newer than itself");
    fuzzCheck (!(versionLess (a, b) && versionLess (b, a)), "versionLess never holds both ways");
    fuzzCheck (!(hubui::newer (a, b) && hubui::newer (b, a)), "newer never holds both ways");

    // The list and the detail page must agree with the hub on what is an update.
    const auto firstThreeGreater =
        std::lexicographical_compare (vb.begin(), vb.begin() + 3, va.begin(), va.begin() + 3);
    fuzzCheck (hubui::newer (a, b) == firstThreeGreater, "newer reads the numbers parseVersion reads");

    if (va.size() == 3 && vb.size() == 3)
        fuzzCheck (versionLess (b, a) == hubui::newer (a, b), "three-number versions compare alike");

    return 0;
}
