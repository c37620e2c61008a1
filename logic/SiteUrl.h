#pragma once

#include <juce_core/juce_core.h>

// The download site's base URL, without a trailing slash: the build's setting, unless the
// environment variable ORVO_SITE_URL is set and not empty (a demo, a test, a staging site).
juce::String siteBaseUrl();

// A URL from the manifest made absolute: anything not starting with "http" is relative to the
// site's base URL, not to the manifest's own address.
juce::String resolveSiteUrl (const juce::String& value, const juce::String& baseUrl);
