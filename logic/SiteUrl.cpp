#include "logic/SiteUrl.h"

juce::String siteBaseUrl()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("ORVO_SITE_URL", {});
    return fromEnvironment.isNotEmpty() ? fromEnvironment : juce::String (ORVO_SITE_URL);
}

juce::String resolveSiteUrl (const juce::String& value, const juce::String& baseUrl)
{
    if (value.isEmpty() || value.startsWith ("http"))
        return value;

    return baseUrl + "/" + value;
}
