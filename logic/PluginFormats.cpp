#include "logic/PluginFormats.h"

PluginFormats PluginFormats::fromNames (const std::set<juce::String>& names)
{
    return { names.count ("au") > 0, names.count ("vst3") > 0 };
}

std::set<juce::String> PluginFormats::names() const
{
    std::set<juce::String> result;

    if (au)
        result.insert ("au");

    if (vst3)
        result.insert ("vst3");

    return result;
}
