/*
 * Builds the text of the published list and the relative URLs that go into it. The list is put
 * together as a tree of reference-counted objects and becomes text in one step at the end. The
 * newest release and the earlier ones pass through the same helper, so their archive fields carry
 * the same names.
 */
#include "site/SiteManifest.h"

#include "logic/ListTrust.h"

namespace
{
bool isUnreserved (unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

juce::String escapeSegment (const juce::String& segment)
{
    juce::String escaped;

    // Works on UTF-8 bytes, not characters: an e with an acute accent (c3 a9) becomes %C3%A9. A
    // slash within a segment becomes %2F and cannot pass for a separator.
    for (auto* p = segment.toRawUTF8(); *p != 0; ++p)
    {
        // Unsigned, because a plain char can be negative from 0x80 up, and widening that to int
        // would give eight hex digits instead of two.
        const auto c = static_cast<unsigned char> (*p);

        if (isUnreserved (c))
            escaped += juce::String::charToString (static_cast<juce::juce_wchar> (c));
        else
            escaped += "%" + juce::String::toHexString (static_cast<int> (c)).toUpperCase().paddedLeft ('0', 2);
    }

    return escaped;
}

// name is the stem of three properties: "vst3" gives vst3, vst3Size and vst3Sha256. Without a URL
// all three stay out, so a size or hash never appears alone.
void setArchive (
    juce::DynamicObject& entry, const char* name, const juce::String& url, juce::int64 size, const juce::String& sha256)
{
    if (url.isEmpty())
        return;

    entry.setProperty (name, url);
    entry.setProperty (juce::String (name) + "Size", size);
    entry.setProperty (juce::String (name) + "Sha256", sha256);
}

void setArchives (juce::DynamicObject& entry, const PublishedItem& item)
{
    entry.setProperty ("version", item.version);
    setArchive (entry, "au", item.au, item.auSize, item.auSha256);
    setArchive (entry, "vst3", item.vst3, item.vst3Size, item.vst3Sha256);
    setArchive (entry, "app", item.app, item.appSize, item.appSha256);
}
} // namespace

juce::String sitePath (const juce::StringArray& segments)
{
    juce::StringArray escaped;

    for (auto& segment : segments)
        escaped.add (escapeSegment (segment));

    return escaped.joinIntoString ("/");
}

ListDates ListDates::from (juce::Time now, int validDays)
{
    // The division drops the milliseconds. A day is 86400 seconds, and validDays is widened before
    // the multiplication because more than 24855 days would overflow a 32-bit int.
    const auto seconds = now.toMilliseconds() / 1000;
    return { listtrust::utcText (seconds),
             listtrust::utcText (seconds + static_cast<juce::int64> (validDays) * 86400) };
}

juce::String
manifestJson (const std::vector<PublishedItem>& items, const std::optional<PublishedHub>& hub, const ListDates& dates)
{
    // Properties are written in the order they were set, which keeps the items in the order given.
    juce::DynamicObject::Ptr itemsObject (new juce::DynamicObject());

    for (auto& item : items)
    {
        juce::DynamicObject::Ptr entry (new juce::DynamicObject());
        setArchives (*entry, item);

        if (item.notes.isNotEmpty())
            entry->setProperty ("notes", item.notes);

        if (!item.earlier.empty())
        {
            juce::Array<juce::var> earlier;

            for (auto& release : item.earlier)
            {
                juce::DynamicObject::Ptr older (new juce::DynamicObject());
                setArchives (*older, release);
                // The var holds its own reference, so the object outlives the local pointer of
                // this pass.
                earlier.add (older.get());
            }

            entry->setProperty ("earlier", earlier);
        }

        itemsObject->setProperty (item.key, entry.get());
    }

    juce::DynamicObject::Ptr root (new juce::DynamicObject());
    root->setProperty ("published", dates.published);
    root->setProperty ("expires", dates.expires);
    root->setProperty ("items", itemsObject.get());

    if (hub.has_value())
    {
        juce::DynamicObject::Ptr hubObject (new juce::DynamicObject());
        hubObject->setProperty ("version", hub->version);
        hubObject->setProperty ("url", hub->url);
        hubObject->setProperty ("size", hub->size);
        hubObject->setProperty ("sha256", hub->sha256);
        root->setProperty ("hub", hubObject.get());
    }

    return juce::JSON::toString (juce::var (root.get())) + "\n";
}
