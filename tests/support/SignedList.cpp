/*
 * Stamps a list's JSON with publication and expiry times, then signs its UTF-8 bytes. signedList
 * runs both steps in that order, because the signature has to cover the final text; signedBytes
 * alone signs text exactly as given. devSeed loads the development key once per process and aborts
 * when it cannot be read.
 */
#include "support/SignedList.h"

#include "logic/ListTrust.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace signedlist
{
const ManifestKey& devSeed()
{
    static const ManifestKey seed = []
    {
        const auto key = manifestPrivateKeyFromPem (juce::File (ORVO_TEST_MANIFEST_KEY).loadFileAsString());

        if (!key.has_value())
        {
            std::fprintf (stderr, "no development key to sign lists with at %s\n", ORVO_TEST_MANIFEST_KEY);
            std::abort();
        }

        return *key;
    }();

    return seed;
}

namespace
{
juce::int64 nextStamp()
{
    // Shared by all threads so that no two stamps are equal: three calls within second 1000 get
    // 1000, 1001 and 1002.
    static std::atomic<juce::int64> last{ 0 };
    const auto now = juce::Time::currentTimeMillis() / 1000;
    auto previous = last.load();
    juce::int64 next = 0;

    // A failed exchange reloads previous, so next must be computed again on each pass.
    do
        next = std::max (now, previous + 1);
    while (!last.compare_exchange_weak (previous, next));

    return next;
}

// The text with the string value of member name replaced, when it has one in the plain form.
bool replaceValue (juce::String& text, const juce::String& name, const juce::String& value)
{
    const auto at = text.indexOf ("\"" + name + "\"");

    if (at < 0)
        return false;

    // The search starts just past the name's closing quote; the value must hold no escaped quotes,
    // since the next quote ends it.
    const auto open = text.indexOfChar (at + name.length() + 2, '"');
    const auto close = open < 0 ? -1 : text.indexOfChar (open + 1, '"');

    if (close < 0)
        return false;

    text = text.substring (0, open + 1) + value + text.substring (close);
    return true;
}
} // namespace

juce::String stamped (const juce::String& json)
{
    const auto start = json.indexOfChar ('{');

    if (start < 0 || json.substring (0, start).trim().isNotEmpty())
        return json;

    const auto published = nextStamp();
    const auto publishedText = listtrust::utcText (published);
    const auto expiresText = listtrust::utcText (published + 30 * 86400);
    auto text = json;

    // An existing expires is replaced too, but a missing one is not added.
    if (replaceValue (text, "published", publishedText))
    {
        replaceValue (text, "expires", expiresText);
        return text;
    }

    // An empty object gets no comma, which would otherwise trail before the brace and break the
    // JSON.
    const bool empty = json.substring (start + 1).trimStart().startsWithChar ('}');
    return json.substring (0, start + 1) + "\"published\": \"" + publishedText + "\", \"expires\": \"" + expiresText +
           "\"" + (empty ? "" : ", ") + json.substring (start + 1);
}

juce::MemoryBlock signedBytes (const juce::String& text, const ManifestKey& seed)
{
    return signManifest (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), seed);
}

juce::MemoryBlock signedList (const juce::String& json)
{
    return signedBytes (stamped (json));
}
} // namespace signedlist
