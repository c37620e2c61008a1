#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points the hub at a site for the life of the object, through the run-time setting the demo
// and a staging site use, and puts the old value back.
class SiteSetting final
{
public:
    explicit SiteSetting (const juce::String& url)
        : old (juce::SystemStats::getEnvironmentVariable ("ORVO_SITE_URL", {}))
    {
        ::setenv ("ORVO_SITE_URL", url.toRawUTF8(), 1);
    }

    ~SiteSetting() { ::setenv ("ORVO_SITE_URL", old.toRawUTF8(), 1); }

private:
    juce::String old;

    JUCE_DECLARE_NON_COPYABLE (SiteSetting)
};
