// orvo-publish: builds the download site from a folder of releases, and shows what the hub makes
// of a manifest. Exit status: 0 done, 1 refused or not usable, 2 wrong arguments.

#include "logic/ListTrust.h"
#include "logic/SiteUrl.h"
#include "site/Ditto.h"
#include "site/ManifestCheck.h"
#include "site/ReleaseSet.h"
#include "site/SiteBuilder.h"

#include <iostream>

namespace
{
constexpr const char* usage =
    "usage: orvo-publish build RELEASES OUT --sign-key KEY.pem [--keep N] [--manifest-key KEY.pem] [--valid-days N]\n"
    "       orvo-publish sign SITE --manifest-key KEY.pem [--valid-days N]\n"
    "       orvo-publish check MANIFEST_OR_SITE [--base URL] [--json]\n"
    "\n"
    "build   publishes the newest release of each key into OUT, which must not exist or\n"
    "        be empty; every bundle is signed by the first codesign on PATH (with the\n"
    "        Ed25519 key of --sign-key on Linux, as the identity ORVO_SIGNING_IDENTITY\n"
    "        names on a Mac) and archived by the first ditto on PATH. --keep N also\n"
    "        publishes the releases before the newest, N in all (3 by default), so that\n"
    "        hubs can go back to them. manifest.json names them, stamped as published now\n"
    "        and expiring N days on (30 by default), and manifest.json.signed is the same\n"
    "        list signed with the Ed25519 key of --manifest-key (by default --sign-key's;\n"
    "        on a Mac it must be given).\n"
    "sign    stamps SITE/manifest.json as published now and signs it again: a site republished\n"
    "        before its list expires, without rebuilding its archives.\n"
    "check   reads a manifest (or SITE/manifest.json) as the hub does; URLs resolve\n"
    "        against --base, else the hub's own site URL. Exits 1 when it is not usable.\n";

int usageError()
{
    // Goes to stderr, so the stdout of check holds nothing but its report.
    std::cerr << usage;
    return 2;
}

juce::File argumentFile (const juce::String& argument)
{
    // An absolute argument is taken as it stands; a relative one starts from the working
    // directory, so "../site" run in /srv/work names /srv/site.
    return juce::File::getCurrentWorkingDirectory().getChildFile (argument);
}

int refuse (const juce::String& message)
{
    // Callers return this value straight up to main, which makes 1 the exit status of a refusal.
    std::cerr << "orvo-publish: " << message << "\n";
    return 1;
}

constexpr int defaultValidDays = 30;

// The number of days of --valid-days: 1 to 3650, or 0 for none such.
int validDaysArgument (const juce::String& text)
{
    // The number is read first but counts only if the text passes as well: "12x" reads as 12 and
    // fails on the x, an empty text holds only digits but reads as 0, and "4000" is over the
    // limit. Four characters at most keep the value far from overflow.
    const auto days = text.getIntValue();
    return text.containsOnly ("0123456789") && text.length() <= 4 && days >= 1 && days <= 3650 ? days : 0;
}

// The list's signing from the key file the options named.
juce::Result listSigning (const juce::String& keyPath, int validDays, ListSigning& list)
{
    // Fills list only on success; on failure the caller's copy is untouched.
    const auto key = argumentFile (keyPath);

    if (!key.existsAsFile())
        return juce::Result::fail (key.getFullPathName() + ": no such key");

    const auto seed = manifestPrivateKeyFromPem (key.loadFileAsString());

    if (!seed.has_value())
        return juce::Result::fail (key.getFullPathName() + ": the list is signed with an Ed25519 private key in PEM "
                                                           "(openssl genpkey -algorithm ed25519 -out KEY.pem)");

    list.seed = *seed;
    // The publishing time is the moment of this call. In build that is before the archives are
    // made, so the days of validity already run while they are.
    list.dates = ListDates::from (juce::Time::getCurrentTime(), validDays);
    return juce::Result::ok();
}

int build (const juce::StringArray& args)
{
    juce::StringArray paths;
    juce::String signKey;
    // Counts the newest release too: --keep 3 asks for the newest and up to two before it.
    int keep = defaultKeep;
    juce::String manifestKey;
    int validDays = defaultValidDays;

    // args[0] is the command itself. An option that comes last without its value matches none of
    // the named branches and ends in the usage text through the test for a leading dash.
    for (int i = 1; i < args.size(); ++i)
    {
        if (args[i] == "--sign-key" && i + 1 < args.size())
            signKey = args[++i];
        else if (args[i] == "--keep" && i + 1 < args.size())
        {
            const auto count = args[++i];

            if (count.isEmpty() || count.length() > 4 || !count.containsOnly ("0123456789") || count.getIntValue() < 1)
                return refuse ("--keep takes how many releases of each product to publish: 1 or more");

            // At most four digits got this far, so the value lies between 1 and 9999.
            keep = count.getIntValue();
        }
        else if (args[i] == "--manifest-key" && i + 1 < args.size())
            manifestKey = args[++i];
        else if (args[i] == "--valid-days" && i + 1 < args.size())
        {
            // Zero is validDaysArgument's sign for a refused text, so it never stays as a number
            // of days.
            if ((validDays = validDaysArgument (args[++i])) == 0)
                return refuse ("--valid-days takes a whole number of days from 1 to 3650");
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

    // The signing key stands in for the list's key only when none was named. With neither, as when
    // only the identity setting is present, the next test refuses.
    if (manifestKey.isEmpty())
        manifestKey = signKey;

    // A codesign identity is no key the hub can check a list with.
    if (manifestKey.isEmpty())
        return refuse ("the list is published signed: pass --manifest-key KEY.pem, the maker's Ed25519 private key "
                       "whose public half the hub trusts (ORVO_MANIFEST_PUBLIC_KEY)");

    // The key is read before the releases and the tools are looked at, so a wrong one stops the
    // run before buildSite is called.
    ListSigning list;

    if (auto read = listSigning (manifestKey, validDays, list); read.failed())
        return refuse (read.getErrorMessage());

    const auto out = argumentFile (paths[1]);
    ReleaseSet releases;

    if (auto read = readReleaseSet (argumentFile (paths[0]), releases); read.failed())
        return refuse (read.getErrorMessage());

    const auto ditto = findDittoOnPath();

    // The empty File is the lookup's answer for not found; it must not reach buildSite, which
    // takes the tool as given here.
    if (ditto == juce::File())
        return refuse ("no ditto on PATH to make the archives with");

    Signer signer;
    // The setting comes first and a key file given with --sign-key replaces it, so the option wins
    // when both are present.
    signer.identity = signingIdentitySetting();

    if (signKey.isNotEmpty())
    {
        const auto key = argumentFile (signKey);

        if (!key.existsAsFile())
            return refuse (key.getFullPathName() + ": no such key");

        // The full path is stored, so it names the same file whatever folder codesign is run in.
        signer.identity = key.getFullPathName();
    }

    if (signer.identity.isNotEmpty())
    {
        signer.codesign = findToolOnPath ("codesign");

        if (signer.codesign == juce::File())
            return refuse ("no codesign on PATH to sign the bundles with");
    }

    if (auto built = buildSite (releases, ditto, signer, list, out, keep); built.failed())
        return refuse (built.getErrorMessage());

    // The hub is held apart from the items, so it is named separately and not counted among them.
    std::cout << "published " << releases.items.size() << " items" << (releases.hub.has_value() ? " and the hub" : "")
              << " into " << out.getFullPathName() << "\n";
    return 0;
}

int sign (const juce::StringArray& args)
{
    juce::String target;
    juce::String manifestKey;
    int validDays = defaultValidDays;

    // Takes a single path: once target is set, a second one falls through to the usage text, as
    // does an option missing its value.
    for (int i = 1; i < args.size(); ++i)
    {
        if (args[i] == "--manifest-key" && i + 1 < args.size())
            manifestKey = args[++i];
        else if (args[i] == "--valid-days" && i + 1 < args.size())
        {
            if ((validDays = validDaysArgument (args[++i])) == 0)
                return refuse ("--valid-days takes a whole number of days from 1 to 3650");
        }
        else if (target.isEmpty() && !args[i].startsWith ("-"))
            target = args[i];
        else
            return usageError();
    }

    // The key has no default here, unlike in build, where --sign-key can supply it.
    if (target.isEmpty() || manifestKey.isEmpty())
        return usageError();

    ListSigning list;

    if (auto read = listSigning (manifestKey, validDays, list); read.failed())
        return refuse (read.getErrorMessage());

    const auto site = argumentFile (target);
    const auto file = site.getChildFile ("manifest.json");
    // Receives the parsed list. It must be an object, because the dates are set through
    // getDynamicObject, which is null for other values.
    juce::var root;

    if (!file.existsAsFile() || juce::JSON::parse (file.loadFileAsString(), root).failed() || !root.isObject())
        return refuse (file.getFullPathName() + ": no JSON object to sign");

    // A list signed again is always newer than the one it replaces, even within its second: a hub
    // takes the same time with other bytes for a rollback.
    if (const auto before = listtrust::utcSeconds (root["published"].toString()); before.has_value())
        if (const auto now = listtrust::utcSeconds (list.dates.published); now.has_value() && *now <= *before)
            list.dates = ListDates::from (juce::Time ((*before + 1) * 1000), validDays);

    // Only the two dates are replaced; the other properties stay as parsed. If the old stamp was
    // second 1000 and the clock says 1000 or even 990, the dates were rebuilt from second 1001,
    // passed as 1001000 because juce::Time counts milliseconds. An old stamp that cannot be read
    // leaves the current time in place.
    root.getDynamicObject()->setProperty ("published", list.dates.published);
    root.getDynamicObject()->setProperty ("expires", list.dates.expires);

    if (auto written = writeLists (site, juce::JSON::toString (root) + "\n", list.seed); written.failed())
        return refuse (written.getErrorMessage());

    std::cout << "signed " << file.getFullPathName() << ", published " << list.dates.published << ", expires "
              << list.dates.expires << "\n";
    return 0;
}

int check (const juce::StringArray& args)
{
    juce::String target;
    // The hub's own site URL, unless --base replaces it below.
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

    // A site folder stands for the manifest inside it, so both forms of the argument lead to the
    // same check.
    if (file.isDirectory())
        file = file.getChildFile ("manifest.json");

    juce::String body;

    if (!readManifestBody (file, body))
        return refuse (file.getFullPathName() + ": cannot be read");

    const auto report = checkManifest (body, base);
    std::cout << (asJson ? juce::JSON::toString (report) + "\n" : checkReportText (report));
    // The report is printed before this, so an unusable manifest still shows its report and only
    // the exit status differs.
    return static_cast<bool> (report["manifestOk"]) ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    // Skips the program's own name, which puts the command at args[0] and its arguments from 1 on,
    // where the loops of build, sign and check begin.
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // Without arguments args[0] is an empty string, not an error: StringArray checks its range. It
    // matches no command and ends in the usage text.
    if (args[0] == "build")
        return build (args);

    if (args[0] == "sign")
        return sign (args);

    if (args[0] == "check")
        return check (args);

    return usageError();
}
