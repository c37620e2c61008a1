#include "logic/BundleVersion.h"

#include "logic/FileText.h"
#include "logic/XmlReaderGuard.h"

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

juce::String valueInText (const juce::String& xmlText, const juce::String& key)
{
    if (!safeForXmlReader (xmlText))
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
