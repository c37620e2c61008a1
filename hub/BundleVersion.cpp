#include "hub/BundleVersion.h"

#include "hub/FileText.h"

#include <cstring>

namespace
{
juce::String valueIn (const juce::XmlElement* root, const juce::String& key)
{
    if (root == nullptr)
        return {};

    const juce::XmlElement* dict = nullptr;

    for (auto* child : root->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("dict"))
        {
            dict = child;
            break;
        }
    }

    if (dict == nullptr)
        return {};

    juce::String found;

    for (auto* e = dict->getFirstChildElement(); e != nullptr; e = e->getNextElement())
    {
        if (!e->getTagName().equalsIgnoreCase ("key") || e->getAllSubText() != key)
            continue;

        auto* value = e->getNextElement();

        if (value == nullptr)
            break;

        found = value->getAllSubText();
        e = value;
    }

    return found;
}

// A reference that XmlDocument reads safely: one of the five named ones, or a character by its
// number. p is just after the "&".
bool plainReference (const char* p)
{
    for (auto* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        if (std::strncmp (p, name, std::strlen (name)) == 0)
            return true;

    if (*p++ != '#')
        return false;

    const auto hex = *p == 'x';
    p += hex ? 1 : 0;
    long value = 0;
    int digits = 0;

    for (; *p != ';'; ++p, ++digits)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (static_cast<unsigned char> (*p));

        if (digit < 0 || (!hex && digit > 9) || digits == 7)
            return false;

        value = value * (hex ? 16 : 10) + digit;
    }

    return digits > 0 && value > 0 && value <= 0x10ffff && (value < 0xd800 || value > 0xdfff);
}

// Texts that XmlDocument cannot be trusted with, found by the plist fuzzer; property lists have
// none of them. It never returns from a processing instruction inside an element when text
// follows it ("<dict><?x?>y"), so any "<?" after the first start tag counts, and any "<" that
// opens no declaration or instruction starts a tag. Any other "&" than a
// plain reference can make it step past the end of the text ("<t>&#x", "&<l>&#x;"), write a
// character that is no UTF-8 into its strings ("&#4294967295;"), or expand entities that the
// document declares, which can loop forever.
bool unsafeForTheReader (const juce::String& xmlText)
{
    for (auto* amp = std::strchr (xmlText.toRawUTF8(), '&'); amp != nullptr; amp = std::strchr (amp + 1, '&'))
        if (!plainReference (amp + 1))
            return true;

    bool inElement = false;

    for (auto p = xmlText.getCharPointer(); !p.isEmpty(); ++p)
    {
        if (*p != '<')
            continue;

        const auto next = *(p + 1);

        if (next == '?' && inElement)
            return true;

        // The reader takes "< name" for a start tag too: anything but a declaration or an
        // instruction opens one.
        inElement = inElement || (next != '!' && next != '?');
    }

    return false;
}

juce::String valueInText (const juce::String& xmlText, const juce::String& key)
{
    if (unsafeForTheReader (xmlText))
        return {};

    return valueIn (juce::XmlDocument::parse (xmlText).get(), key);
}

const juce::String versionKey{ "CFBundleShortVersionString" };
} // namespace

juce::String plistVersion (const juce::String& xmlText)
{
    return valueInText (xmlText, versionKey);
}

juce::String bundleVersion (const juce::File& bundle)
{
    return bundleInfoString (bundle, versionKey);
}

juce::String bundleInfoString (const juce::File& bundle, const juce::String& key)
{
    const auto plist = bundle.getChildFile ("Contents/Info.plist");

    if (!plist.existsAsFile())
        return {};

    // Read as text first: XmlDocument parses a file's bytes as UTF-8 without checking them, and
    // malformed ones run it past the end of its buffer. A binary property list is not XML and
    // reads as no document.
    return valueInText (fileText (plist), key);
}
