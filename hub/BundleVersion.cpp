#include "hub/BundleVersion.h"

namespace
{
juce::String versionIn (const juce::XmlElement* root)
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

    juce::String version;

    for (auto* e = dict->getFirstChildElement(); e != nullptr; e = e->getNextElement())
    {
        if (!e->getTagName().equalsIgnoreCase ("key") || e->getAllSubText() != "CFBundleShortVersionString")
            continue;

        auto* value = e->getNextElement();

        if (value == nullptr)
            break;

        version = value->getAllSubText();
        e = value;
    }

    return version;
}
} // namespace

juce::String plistVersion (const juce::String& xmlText)
{
    return versionIn (juce::XmlDocument::parse (xmlText).get());
}

juce::String bundleVersion (const juce::File& bundle)
{
    const auto plist = bundle.getChildFile ("Contents/Info.plist");

    if (!plist.existsAsFile())
        return {};

    // A binary property list is not XML and reads as no document.
    return versionIn (juce::XmlDocument::parse (plist).get());
}
