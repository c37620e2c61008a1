#include "hub/BundleVersion.h"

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

    juce::String value;

    for (auto* e = dict->getFirstChildElement(); e != nullptr; e = e->getNextElement())
    {
        if (!e->getTagName().equalsIgnoreCase ("key") || e->getAllSubText() != key)
            continue;

        auto* next = e->getNextElement();

        if (next == nullptr)
            break;

        value = next->getAllSubText();
        e = next;
    }

    return value;
}
} // namespace

juce::String plistVersion (const juce::String& xmlText)
{
    return valueIn (juce::XmlDocument::parse (xmlText).get(), "CFBundleShortVersionString");
}

juce::String bundleVersion (const juce::File& bundle)
{
    return bundleInfo (bundle, "CFBundleShortVersionString");
}

juce::String bundleInfo (const juce::File& bundle, const juce::String& key)
{
    const auto plist = bundle.getChildFile ("Contents/Info.plist");

    if (!plist.existsAsFile())
        return {};

    // A binary property list is not XML and reads as no document.
    return valueIn (juce::XmlDocument::parse (plist).get(), key);
}
