// orvo-publish: builds the download site from a folder of releases, and shows what the hub makes
// of a manifest. Exit status: 0 done, 1 refused or not usable, 2 wrong arguments.

#include "logic/SiteUrl.h"
#include "site/Ditto.h"
#include "site/ManifestCheck.h"
#include "site/ReleaseSet.h"
#include "site/SiteBuilder.h"

#include <iostream>

namespace
{
constexpr const char* usage = "usage: orvo-publish build RELEASES OUT --sign-key KEY.pem [--keep N]\n"
                              "       orvo-publish check MANIFEST_OR_SITE [--base URL] [--json]\n"
                              "\n"
                              "build   publishes the newest release of each key into OUT, which must not exist or\n"
                              "        be empty; every bundle is signed by the first codesign on PATH (with the\n"
                              "        Ed25519 key of --sign-key on Linux, as the identity ORVO_SIGNING_IDENTITY\n"
                              "        names on a Mac) and archived by the first ditto on PATH. --keep N also\n"
                              "        publishes the releases before the newest, N in all (3 by default), so that\n"
                              "        hubs can go back to them.\n"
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
    juce::StringArray paths;
    juce::String signKey;
    int keep = defaultKeep;

    for (int i = 1; i < args.size(); ++i)
    {
        if (args[i] == "--sign-key" && i + 1 < args.size())
            signKey = args[++i];
        else if (args[i] == "--keep" && i + 1 < args.size())
        {
            const auto count = args[++i];

            if (count.isEmpty() || count.length() > 4 || !count.containsOnly ("0123456789") || count.getIntValue() < 1)
                return refuse ("--keep takes how many releases of each product to publish: 1 or more");

            keep = count.getIntValue();
        }
        else if (args[i].startsWith ("-"))
            return usageError();
        else
            paths.add (args[i]);
    }

    if (paths.size() != 2)
        return usageError();

    // A hub installs only what its maker's key signed, so an unsigned site would be of no use.
    if (signKey.isEmpty() && signingIdentitySetting().isEmpty())
        return refuse ("every bundle is published signed: pass --sign-key KEY.pem, the maker's private key "
                       "(or, for a site a development build trusts, its BUILD/signing/dev-key.pem; on a Mac, "
                       "set ORVO_SIGNING_IDENTITY)");

    const auto out = argumentFile (paths[1]);
    ReleaseSet releases;

    if (auto read = readReleaseSet (argumentFile (paths[0]), releases); read.failed())
        return refuse (read.getErrorMessage());

    const auto ditto = findDittoOnPath();

    if (ditto == juce::File())
        return refuse ("no ditto on PATH to make the archives with");

    Signer signer;
    signer.identity = signingIdentitySetting();

    if (signKey.isNotEmpty())
    {
        const auto key = argumentFile (signKey);

        if (!key.existsAsFile())
            return refuse (key.getFullPathName() + ": no such key");

        signer.identity = key.getFullPathName();
    }

    if (signer.identity.isNotEmpty())
    {
        signer.codesign = findToolOnPath ("codesign");

        if (signer.codesign == juce::File())
            return refuse ("no codesign on PATH to sign the bundles with");
    }

    if (auto built = buildSite (releases, ditto, signer, out, keep); built.failed())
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
