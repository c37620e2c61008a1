#include "logic/Version.h"

#include <algorithm>
#include <cstdlib>

namespace
{
juce::StringArray versionTokens (const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens (text, ".", "");
    return tokens;
}

int tokenNumber (const juce::String& token)
{
    return std::atoi (token.toRawUTF8());
}
} // namespace

std::vector<int> parseVersion (const juce::String& text)
{
    std::vector<int> numbers;

    for (auto& token : versionTokens (text))
        numbers.push_back (tokenNumber (token));

    // So 1.2 equals 1.2.0; past three nothing is padded, and 1.2.3 counts as less than 1.2.3.0.
    while (numbers.size() < 3)
        numbers.push_back (0);

    return numbers;
}

bool versionLess (const juce::String& installed, const juce::String& remote)
{
    const auto a = parseVersion (installed);
    const auto b = parseVersion (remote);
    return std::lexicographical_compare (a.begin(), a.end(), b.begin(), b.end());
}

namespace hubui
{
bool newer (const juce::String& a, const juce::String& b)
{
    const auto ta = versionTokens (a);
    const auto tb = versionTokens (b);

    for (int i = 0; i < 3; ++i)
    {
        const auto na = i < ta.size() ? tokenNumber (ta[i]) : 0;
        const auto nb = i < tb.size() ? tokenNumber (tb[i]) : 0;

        // The first difference decides: 2.0.0 beats 1.9.9.
        if (na != nb)
            return na > nb;
    }

    return false;
}
} // namespace hubui
