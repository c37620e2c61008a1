#pragma once

#include <juce_core/juce_core.h>

#include <set>

// A plugin's two formats as a pair of flags: what is installed, what the site publishes, what a
// job installs. The settings file names them "au" and "vst3".
struct PluginFormats
{
    bool au = false;
    bool vst3 = false;

    bool any() const { return au || vst3; }
    PluginFormats operator& (const PluginFormats& other) const { return { au && other.au, vst3 && other.vst3 }; }
    PluginFormats operator| (const PluginFormats& other) const { return { au || other.au, vst3 || other.vst3 }; }
    bool operator== (const PluginFormats& other) const { return au == other.au && vst3 == other.vst3; }
    bool operator!= (const PluginFormats& other) const { return !(*this == other); }

    static PluginFormats both() { return { true, true }; }
    static PluginFormats fromNames (const std::set<juce::String>& names);
    std::set<juce::String> names() const;
};
