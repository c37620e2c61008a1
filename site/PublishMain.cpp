// orvo-publish: builds the download site from a folder of releases, and shows what the hub makes
// of a manifest. Exit status: 0 done, 1 refused or not usable, 2 wrong arguments.

#include "hub/SiteUrl.h"
#include "site/Ditto.h"
#include "site/ManifestCheck.h"
#include "site/ReleaseSet.h"
#include "site/SiteBuilder.h"

#include <iostream>

namespace
{
constexpr const char* usage = "usage: orvo-publish build RELEASES OUT\n"
                              "       orvo-publish check MANIFEST_OR_SITE [--base URL] [--json]\n"
                              "\n"
                              "build   publishes the newest release of each key into OUT, which must not exist or\n"
                              "        be empty; the archives are made by the first ditto on PATH.\n"
                              "check   reads a manifest (or SITE/manifest.json) as the hub does; URLs resolve\n"
                              "        against --base, else the hub's own site URL. Exits 1 when it is not usable.\n";

int usageError()
{
    std::cerr << usage;
    return 2;
}

juce::File argumentFile (const juce::String& argument)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (argument);
}

int refuse (const juce::String& message)
{
    std::cerr << "orvo-publish: " << message << "\n";
    return 1;
}

int build (const juce::StringArray& args)
{
    if (args.size() != 3)
        return usageError();

    const auto out = argumentFile (args[2]);
    ReleaseSet releases;

    if (auto read = readReleaseSet (argumentFile (args[1]), releases); read.failed())
        return refuse (read.getErrorMessage());

    const auto ditto = findDittoOnPath();

    if (ditto == juce::File())
        return refuse ("no ditto on PATH to make the archives with");

    if (auto built = buildSite (releases, ditto, out); built.failed())
        return refuse (built.getErrorMessage());

    std::cout << "published " << releases.items.size() << " items" << (releases.hub.has_value() ? " and the hub" : "")
              << " into " << out.getFullPathName() << "\n";
    return 0;
}

int check (const juce::StringArray& args)
{
    juce::String target;
    auto base = siteBaseUrl();
    bool asJson = false;

    for (int i = 1; i < args.size(); ++i)
    {
        if (args[i] == "--json")
            asJson = true;
        else if (args[i] == "--base" && i + 1 < args.size())
            base = args[++i];
        else if (target.isEmpty() && !args[i].startsWith ("--"))
            target = args[i];
        else
            return usageError();
    }

    if (target.isEmpty())
        return usageError();

    auto file = argumentFile (target);

    if (file.isDirectory())
        file = file.getChildFile ("manifest.json");

    juce::String body;

    if (!readManifestBody (file, body))
        return refuse (file.getFullPathName() + ": cannot be read");

    const auto report = checkManifest (body, base);
    std::cout << (asJson ? juce::JSON::toString (report) + "\n" : checkReportText (report));
    return static_cast<bool> (report["manifestOk"]) ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args[0] == "build")
        return build (args);

    if (args[0] == "check")
        return check (args);

    return usageError();
}
