#include "logic/SignatureCheck.h"

namespace
{
juce::String insideDoubleQuotes (const juce::String& text)
{
    juce::String out;

    for (auto c : text)
    {
        if (c == '\\' || c == '"' || c == '$' || c == '`')
            out += '\\';

        out += c;
    }

    return out;
}
} // namespace

juce::String signatureCheck (const juce::String& bundle, const juce::String& requirement)
{
    juce::String command = "codesign --verify --deep --strict ";

    if (requirement.isNotEmpty())
        command << "-R=\"" << insideDoubleQuotes (requirement) << "\" ";

    return command + bundle;
}
