/*
 * Turns the settings into JSON text and back, and keeps that text in a file. read() hands the
 * file's text to fromJson(), which starts from the defaults and takes over only values of the
 * expected type, so one bad entry costs itself and not the rest. write() renders with toJson() and
 * moves the finished file into place. Nothing is remembered between calls.
 */
#include "logic/UserSettings.h"

#include "logic/FileText.h"
#include "logic/OwnFolder.h"

#include <cstdio>
#include <unistd.h>

bool UserSettings::operator== (const UserSettings& other) const
{
    // A new setting has to be compared here too, or two values differing only in it count as
    // equal.
    return trashed == other.trashed && held == other.held && failedFormats == other.failedFormats &&
           installAudioUnits == other.installAudioUnits && installVst3 == other.installVst3;
}

namespace usersettings
{
namespace
{
// A settings file is a few hundred bytes; anything far larger is not one of ours.
constexpr juce::int64 maxFileSize = 1 << 20;

bool formatName (const juce::String& name)
{
    return name == "au" || name == "vst3";
}
} // namespace

juce::String toJson (const UserSettings& settings)
{
    // Reference counted: the juce::var made from it at the end takes it over, so nothing here
    // deletes it.
    auto* root = new juce::DynamicObject();
    root->setProperty ("installAudioUnits", settings.installAudioUnits);
    root->setProperty ("installVst3", settings.installVst3);

    juce::Array<juce::var> trashed;
    for (const auto& key : settings.trashed)
        trashed.add (key);
    root->setProperty ("trashed", trashed);

    auto* held = new juce::DynamicObject();
    for (const auto& [key, version] : settings.held)
        held->setProperty (key, version);
    root->setProperty ("held", juce::var (held));

    auto* failed = new juce::DynamicObject();
    for (const auto& [key, formats] : settings.failedFormats)
    {
        juce::Array<juce::var> names;
        for (const auto& format : formats)
            names.add (format);
        // A key with an empty set is left out, so it does not come back on reading.
        if (!names.isEmpty())
            failed->setProperty (key, names);
    }
    root->setProperty ("failedFormats", juce::var (failed));

    return juce::JSON::toString (juce::var (root)) + "\n";
}

UserSettings fromJson (const juce::String& text)
{
    UserSettings settings;
    const auto root = juce::JSON::parse (text);
    const auto* object = root.getDynamicObject();

    if (object == nullptr)
        return settings;

    const auto flag = [object] (const char* name, bool fallback)
    {
        // A missing name gives a void var, which is no bool, so it falls back just as 1 or "yes"
        // does.
        const auto value = object->getProperty (name);
        return value.isBool() ? static_cast<bool> (value) : fallback;
    };

    settings.installAudioUnits = flag ("installAudioUnits", true);
    settings.installVst3 = flag ("installVst3", true);

    if (!settings.installAudioUnits && !settings.installVst3)
        settings.installAudioUnits = settings.installVst3 = true;

    if (const auto* trashed = object->getProperty ("trashed").getArray())
        for (const auto& key : *trashed)
            if (key.isString() && key.toString().isNotEmpty())
                settings.trashed.insert (key.toString());

    if (auto* held = object->getProperty ("held").getDynamicObject())
        for (const auto& property : held->getProperties())
            if (property.value.isString() && property.value.toString().isNotEmpty())
                settings.held[property.name.toString()] = property.value.toString();

    // The key is made with its first accepted name: [ "vst3", "x" ] gives vst3 alone, [ "x" ] no
    // key.
    if (auto* failed = object->getProperty ("failedFormats").getDynamicObject())
        for (const auto& property : failed->getProperties())
            if (const auto* names = property.value.getArray())
                for (const auto& name : *names)
                    if (name.isString() && formatName (name.toString()))
                        settings.failedFormats[property.name.toString()].insert (name.toString());

    return settings;
}

UserSettings read (const juce::File& file)
{
    if (!file.existsAsFile() || file.getSize() > maxFileSize)
        return {};

    return fromJson (fileText (file));
}

bool write (const UserSettings& settings, const juce::File& file)
{
    if (!makeOwnFolder (file.getParentDirectory()))
        return false;

    // Beside the target because rename cannot cross file systems; the process id keeps two
    // processes' temporaries apart.
    const auto temporary =
        file.getSiblingFile ("." + file.getFileName() + ".tmp" + juce::String (static_cast<int> (::getpid())));
    const auto text = toJson (settings);
    bool written = false;
    {
        // The stream appends to a file that exists, so a leftover of the same name must go first.
        temporary.deleteFile();
        juce::FileOutputStream out (temporary);
        written = out.openedOk() && out.writeText (text, false, false, "\n");
        // Text may still sit in the stream's buffer: a full disk can show only after the flush, so
        // the status is read then.
        out.flush();
        written = written && out.getStatus().wasOk();
    }

    if (written && ::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0)
        return true;

    temporary.deleteFile();
    return false;
}
} // namespace usersettings
