/*
 * Checks that the folders and files the hub works with lie under the current HOME, and which
 * values of HOME are accepted as a home. The first test resolves a table of places under one
 * temporary home, then under a second, and wants different paths. The second passes values
 * straight to platform::homeFromEnvironment, with a fallback folder.
 */
#include "logic/DrumWispScript.h"
#include "logic/Locations.h"
#include "platform/Platform.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct Place
{
    const char* name;
    // A function, not a stored file, so each call works the path out under the HOME of that
    // moment; a stored one would be fixed before either temporary home exists.
    std::function<juce::File()> file;
};

HubItem item()
{
    HubItem plugin;
    plugin.key = "Fernwick";
    plugin.title = "Fernwick";
    return plugin;
}

const Place places[] = {
    { "home", [] { return locations::homeFolder(); } },
    { "library", [] { return platform::libraryFolder(); } },
    { "hub folder", [] { return locations::hubFolder(); } },
    { "logs", [] { return locations::logFolder(); } },
    { "components", [] { return locations::componentsFolder(); } },
    { "vst3", [] { return locations::vst3Folder(); } },
    { "applications", [] { return locations::applicationsFolder(); } },
    { "audio unit", [] { return locations::auBundle (item()); } },
    { "vst3 bundle", [] { return locations::vst3Bundle (item()); } },
    { "app bundle", [] { return locations::appBundle (item()); } },
    { "notes", [] { return locations::notesFile ("Fernwick"); } },
    { "log", [] { return locations::logFile ("Fernwick"); } },
    { "saved script", [] { return drumwisp::savedFile(); } },
};
} // namespace

// The Mac's framework takes the account's home whatever HOME says: each place must follow HOME,
// or a test's or the demo's home of its own would reach the user's Library.
TEST (Home, EveryPlaceMovesWithHome)
{
    juce::StringArray first;

    {
        TempHome home;

        for (auto& place : places)
        {
            const auto file = place.file();
            // isAChildOf is false for the folder itself, so the "home" row needs the equality.
            EXPECT_TRUE (file == home.path() || file.isAChildOf (home.path()))
                << place.name << ": " << file.getFullPathName();
            first.add (file.getFullPathName());
        }
    }

    TempHome other;

    // Index i pairs a place with its earlier path; a place that cached its first answer would
    // repeat it and fail here.
    for (size_t i = 0; i < std::size (places); ++i)
        EXPECT_NE (places[i].file().getFullPathName(), first[static_cast<int> (i)]) << places[i].name;
}

TEST (Home, EnvironmentHomeUnlessItNamesNoFolder)
{
    // The fallback: unset, empty, relative and "~" values all give it back.
    const juce::File system ("/Users/korvel");
    const struct
    {
        const char* home;
        juce::File expected;
    } cases[] = {
        { "/tmp/orvo-home", juce::File ("/tmp/orvo-home") },
        { "/tmp/orvo-home/", juce::File ("/tmp/orvo-home") },
        { nullptr, system },
        { "", system },
        { "relative/home", system },
        { "~", system },
        { "~korvel/x", system },
    };

    for (auto& c : cases)
        EXPECT_EQ (platform::homeFromEnvironment (c.home, system).getFullPathName(), c.expected.getFullPathName())
            << (c.home != nullptr ? c.home : "(unset)");
}
