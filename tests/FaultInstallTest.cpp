#include "logic/InstallFlow.h"
#include "logic/InstallScript.h"
#include "logic/OwnFolder.h"
#include "logic/ShellQuote.h"
#include "support/Overlay.h"
#include "support/PrivateTmp.h"
#include "support/Processes.h"
#include "support/PublishedSite.h"
#include "support/SelfUpdate.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <linux/securebits.h>
#include <optional>
#include <regex>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Installs that go wrong on the way, through the hub against a published loopback site: a disk
// that fills during the copy, downloads that break, stall or never end, archives built to escape
// the job's folder, archives that are not the ones the manifest names or hold no real bundle, and
// switches whose renames or swap fail. Whatever happens, the installed bundles stay as they were,
// nothing is left beside them but, when even the move back fails, the installed bundle waiting for
// the next run, and nothing is left in /tmp.
namespace
{
// curl's message and the script's progress lines share the log's pipe, so a line may come in the
// middle of the message ("c[ 0%]" over "url: (28) ..."): the message is read without them.
juce::String withoutProgressLines (const juce::String& log)
{
    static const std::regex progress (R"(\[ *[0-9]+%\]\n)");
    return std::regex_replace (log.toStdString(), progress, "");
}

using Reply = LoopbackServer::Reply;

// Sets an environment variable for the life of the object; the hub's jobs inherit it.
class ScopedEnv final
{
public:
    ScopedEnv (const char* name, const juce::String& value)
        : key (name), old (std::getenv (name) != nullptr ? std::getenv (name) : ""), had (std::getenv (name) != nullptr)
    {
        ::setenv (name, value.toRawUTF8(), 1);
    }

    ~ScopedEnv()
    {
        if (had)
            ::setenv (key.toRawUTF8(), old.toRawUTF8(), 1);
        else
            ::unsetenv (key.toRawUTF8());
    }

private:
    juce::String key, old;
    bool had;

    JUCE_DECLARE_NON_COPYABLE (ScopedEnv)
};

// Entries for hostile-zip.py.
juce::String dirEntry (const juce::String& name, int mode = 0755)
{
    return "{\"kind\": \"dir\", \"name\": " + juce::JSON::toString (name) + ", \"mode\": " + juce::String (mode) + "}";
}

juce::String fileEntry (const juce::String& name, const juce::String& data, int mode = 0644)
{
    return "{\"kind\": \"file\", \"name\": " + juce::JSON::toString (name) +
           ", \"data\": " + juce::JSON::toString (data) + ", \"mode\": " + juce::String (mode) + "}";
}

juce::String linkEntry (const juce::String& name, const juce::String& target)
{
    return "{\"kind\": \"link\", \"name\": " + juce::JSON::toString (name) +
           ", \"data\": " + juce::JSON::toString (target) + "}";
}

// A bundle's entries, its folders and files with the modes given.
juce::StringArray bundleEntries (const juce::String& bundle,
                                 const juce::String& version,
                                 int dirMode = 0755,
                                 int fileMode = 0644,
                                 int exeMode = 0755)
{
    const auto stem = bundle.upToLastOccurrenceOf (".", false, false);
    return { dirEntry (bundle, dirMode),
             dirEntry (bundle + "/Contents", dirMode),
             fileEntry (bundle + "/Contents/Info.plist", bundles::plist (version, bundle), fileMode),
             dirEntry (bundle + "/Contents/MacOS", dirMode),
             fileEntry (bundle + "/Contents/MacOS/" + stem, "#!/bin/sh\necho " + stem + "\n", exeMode),
             dirEntry (bundle + "/Contents/Resources", dirMode),
             fileEntry (bundle + "/Contents/Resources/presets.txt", "version " + version + "\n", fileMode) };
}

juce::String output (const juce::StringArray& args)
{
    juce::ChildProcess child;
    if (!child.start (args))
        return {};
    auto out = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);
    return out;
}

juce::String sha256Of (const juce::File& file)
{
    return output ({ "shasum", "-a", "256", file.getFullPathName() }).upToFirstOccurrenceOf (" ", false, false);
}

Reply bytesOf (const juce::File& file)
{
    Reply r;
    r.contentType = "application/octet-stream";
    file.loadFileAsData (r.body);
    return r;
}

// Every path below the folder, but for the hub's own scripts, notes and logs and their folders.
juce::StringArray listing (const juce::File& folder)
{
    juce::StringArray paths;

    for (const auto& entry : juce::RangedDirectoryIterator (
             folder, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
    {
        const auto& f = entry.getFile();
        bool hubs = false;

        for (auto own : { locations::hubFolder(), locations::logFolder() })
            hubs = hubs || f == own || f.isAChildOf (own) || own.isAChildOf (f);

        if (!hubs)
            paths.add (f.getRelativePathFrom (folder));
    }

    paths.sort (false);
    return paths;
}
} // namespace

class InstallFaults : public PublishedSiteTest
{
protected:
    juce::File au, vst3, app;
    juce::String oldAu, oldVst3, oldApp;
    int archivesMade = 0;

    void SetUp() override
    {
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.component"), "1.4.2", 30);
        bundles::make (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3"), "1.4.2", 10);
        bundles::make (releases.getChildFile ("Ledra/1.3.0/Orvo Ledra.app"), "1.3.0", 10);
        publish();
        serve();

        au = bundles::make (locations::componentsFolder().getChildFile ("Korvel.component"), "1.4.0", 5);
        vst3 = bundles::make (locations::vst3Folder().getChildFile ("Korvel.vst3"), "1.4.0");
        app = bundles::make (locations::applicationsFolder().getChildFile ("Orvo Ledra.app"), "1.2.0");
        oldAu = bundles::digest (au);
        oldVst3 = bundles::digest (vst3);
        oldApp = bundles::digest (app);
    }

    juce::String urlOf (const juce::String& sitePath) const
    {
        return server->baseUrl() + "/" + sitePath.replace (" ", "%20");
    }

    // Puts another archive on the site in place of one, with the manifest's size and hash for it
    // (or no hash), as a site that serves it on purpose would; the hub reads the manifest again.
    void replaceArchive (const juce::String& sitePath, const juce::File& archive, bool withHash = true)
    {
        const auto target = site.getChildFile (sitePath);
        ASSERT_TRUE (archive.copyFileTo (target));

        const auto manifestFile = site.getChildFile ("manifest.json");
        auto manifest = juce::JSON::parse (manifestFile.loadFileAsString());

        for (auto& entry : manifest["items"].getDynamicObject()->getProperties())
        {
            for (auto field : { "au", "vst3", "app" })
            {
                if (juce::URL::removeEscapeChars (entry.value[field].toString()) != sitePath)
                    continue;

                auto* object = entry.value.getDynamicObject();
                object->setProperty (juce::String (field) + "Size", target.getSize());

                if (withHash)
                    object->setProperty (juce::String (field) + "Sha256", sha256Of (target));
                else
                    object->removeProperty (juce::String (field) + "Sha256");
            }
        }

        manifestFile.replaceWithText (juce::JSON::toString (manifest), false, false, "\n");
        refetch();
    }

    // Changes one item's entry of the site's manifest, as a site that serves it so would; the hub
    // reads the manifest again.
    void editEntry (const juce::String& key, const std::function<void (juce::DynamicObject&)>& change)
    {
        const auto manifestFile = site.getChildFile ("manifest.json");
        auto manifest = juce::JSON::parse (manifestFile.loadFileAsString());
        change (*manifest["items"][juce::Identifier (key)].getDynamicObject());
        manifestFile.replaceWithText (juce::JSON::toString (manifest), false, false, "\n");
        refetch();
    }

    // Requests for archives (not the manifest) the site has had.
    int archiveRequests() const
    {
        int n = 0;
        for (auto& r : server->requests())
            n += r.contains (".zip") ? 1 : 0;
        return n;
    }

    void refetch()
    {
        hub->fetchManifest();
        ASSERT_TRUE (runUntil ([&] { return !hub->fetching; }));
        ASSERT_TRUE (hub->manifestOk);
    }

    // An archive holding these entries, as hostile-zip.py writes them.
    juce::File zipOf (const juce::StringArray& entries)
    {
        const auto list = work.getChildFile ("entries.json");
        const auto zip = work.getChildFile ("made-" + juce::String (++archivesMade) + ".zip");
        list.replaceWithText ("[" + entries.joinIntoString (", ") + "]");
        EXPECT_EQ (runCommand ({ "python3",
                                 juce::String (ORVO_TEST_SOURCE_DIR) + "/support/hostile-zip.py",
                                 zip.getFullPathName(),
                                 list.getFullPathName() }),
                   "");
        return zip;
    }

    // The bundle an archive holds, unpacked, changed and packed again with the tools the hub's
    // bundle carries.
    juce::File repacked (const juce::File& archive,
                         const juce::String& bundleName,
                         const std::function<void (const juce::File&)>& change)
    {
        const auto ditto = juce::File (ORVO_TEST_TOOLS_DIR).getChildFile ("ditto").getFullPathName();
        const auto folder = work.getChildFile ("repacked-" + juce::String (++archivesMade));
        const auto zip = work.getChildFile ("made-" + juce::String (archivesMade) + ".zip");
        EXPECT_EQ (runCommand ({ ditto, "-x", "-k", archive.getFullPathName(), folder.getFullPathName() }), "");
        change (folder.getChildFile (bundleName));
        EXPECT_EQ (runCommand ({ ditto,
                                 "-c",
                                 "-k",
                                 "--keepParent",
                                 folder.getChildFile (bundleName).getFullPathName(),
                                 zip.getFullPathName() }),
                   "");
        return zip;
    }

    static void sign (const juce::File& bundle, const juce::File& key)
    {
        EXPECT_EQ (runCommand ({ "codesign", "--force", "--sign", key.getFullPathName(), bundle.getFullPathName() }),
                   "");
    }

    // The installed bundles as SetUp made them, the site as published.
    void restore()
    {
        for (auto [bundle, from] : { std::pair (au, "1.4.0"), std::pair (vst3, "1.4.0"), std::pair (app, "1.2.0") })
        {
            bundle.deleteRecursively();
            bundles::make (bundle, from, bundle == au ? 5 : 0);
        }

        publish();
        refetch();
        hub->scan();
    }

    void install (const char* key, int timeoutMs = 60000)
    {
        messages.clear();
        hub->updateItem (item (key));
        waitForJobs (timeoutMs);
    }

    void expectFailedWithNothingChanged (const char* key)
    {
        expectFailedWithNothingChangedBut (key, installflow::finished (item (key), false));
    }

    // The same, with the message the hub shows.
    void expectFailedWithNothingChangedBut (const char* key, const juce::String& message)
    {
        EXPECT_TRUE (item (key).failed);
        EXPECT_EQ (hub->statusMessage, message);
        EXPECT_FALSE (logOf (key).contains ("Installed"));
        EXPECT_EQ (bundles::digest (au), oldAu);
        EXPECT_EQ (bundles::digest (vst3), oldVst3);
        EXPECT_EQ (bundles::digest (app), oldApp);

        for (auto folder : { locations::componentsFolder(), locations::vst3Folder(), locations::applicationsFolder() })
            EXPECT_EQ (hiddenEntries (folder), 0) << folder.getFullPathName();
    }
};

// --- The network --------------------------------------------------------------------------------

TEST_F (InstallFaults, ABrokenDownloadFailsTheItemBeforeAnythingIsUnpacked)
{
    startHub();
    const juce::String auPath = "Korvel/1.4.2/Korvel.component.zip";
    const juce::String vst3Path = "Korvel/1.4.2/Korvel.vst3.zip";

    auto cut = [&] (const juce::String& path, double fraction)
    {
        auto r = bytesOf (site.getChildFile (path));
        r.cutAt = static_cast<juce::int64> (static_cast<double> (r.body.getSize()) * fraction);
        return r;
    };

    struct Case
    {
        const char* name;
        juce::String path;
        std::function<Reply()> reply;
    };

    const Case cases[] = {
        { "the connection drops half-way",
          auPath,
          [&]
          {
              auto r = cut (auPath, 0.5);
              r.reset = true;
              return r;
          } },
        { "a body shorter than its Content-Length",
          auPath,
          [&]
          {
              auto r = bytesOf (site.getChildFile (auPath));
              r.contentLength = static_cast<juce::int64> (r.body.getSize()) + 4096;
              return r;
          } },
        { "500", auPath, [] { return Reply::html ("<html><body>500 Internal Server Error</body></html>", 500); } },
        { "stalls half-way, then closes",
          auPath,
          [&]
          {
              auto r = cut (auPath, 0.3);
              r.holdMs = 3000;
              return r;
          } },
        { "stalls before answering, then closes",
          auPath,
          []
          {
              auto r = Reply::ofKind (Reply::Kind::stall);
              r.holdMs = 3000;
              return r;
          } },
        // The VST3 comes second: its failure must stop the AU that is already downloaded too.
        { "the VST3's connection drops half-way",
          vst3Path,
          [&]
          {
              auto r = cut (vst3Path, 0.5);
              r.reset = true;
              return r;
          } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setAnswer (
            [&c] (const juce::String& path) -> std::optional<Reply>
            {
                if (path == "/" + c.path)
                    return c.reply();
                return std::nullopt;
            });

        install ("Korvel");
        expectFailedWithNothingChanged ("Korvel");
        EXPECT_TRUE (logOf ("Korvel").contains ("Download failed: " + urlOf (c.path))) << logOf ("Korvel");
        EXPECT_FALSE (logOf ("Korvel").contains ("ditto")) << logOf ("Korvel");
    }

    // The site mended, the same install goes through.
    setAnswer ({});
    install ("Korvel");
    EXPECT_FALSE (item ("Korvel").failed) << logOf ("Korvel");
    EXPECT_EQ (item ("Korvel").installedVersion, "1.4.2");
}

// A site that sends an archive so slowly that it never arrives, or never answers at all: curl's
// stall limit ends the download, here shortened from its minute.
TEST_F (InstallFaults, AStalledDownloadEndsAtTheStallLimit)
{
    ScopedEnv stall ("ORVO_STALL_SECONDS", "2");
    startHub();

    struct Case
    {
        const char* name;
        const char* key;
        juce::String path;
        bool trickle; // else the site never answers
    };

    const Case cases[] = {
        { "the AU, one byte each half second", "Korvel", "Korvel/1.4.2/Korvel.component.zip", true },
        { "the VST3, one byte each half second", "Korvel", "Korvel/1.4.2/Korvel.vst3.zip", true },
        { "the app, one byte each half second", "Ledra", "Ledra/1.3.0/Orvo Ledra.app.zip", true },
        { "the AU, never an answer", "Korvel", "Korvel/1.4.2/Korvel.component.zip", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setAnswer (
            [&] (const juce::String& path) -> std::optional<Reply>
            {
                if (juce::URL::removeEscapeChars (path) != "/" + c.path)
                    return std::nullopt;

                if (!c.trickle)
                    return Reply::ofKind (Reply::Kind::stall);

                auto r = bytesOf (site.getChildFile (c.path));
                r.trickleMs = 500;
                return r;
            });

        install (c.key, 30000);
        expectFailedWithNothingChanged (c.key);
        EXPECT_TRUE (withoutProgressLines (logOf (c.key)).contains ("curl: (28)")) << logOf (c.key);
        EXPECT_TRUE (logOf (c.key).contains ("Download failed: " + urlOf (c.path))) << logOf (c.key);
    }
}

// A site may name its archives with brackets and braces; curl takes them as written, one request
// each, not as patterns of several.
TEST_F (InstallFaults, AUrlWithBracketsIsFetchedAsWritten)
{
    startHub();

    struct Case
    {
        const char* key;
        juce::String field;
        juce::String path;
    };

    const Case cases[] = {
        { "Korvel", "au", "Korvel/1.4.2/Korvel.component.zip" },
        { "Korvel", "vst3", "Korvel/1.4.2/Korvel.vst3.zip" },
        { "Ledra", "app", "Ledra/1.3.0/Orvo Ledra.app.zip" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        restore();
        const auto odd = c.path.replace (".zip", "[1-3]{a,b}.zip");
        ASSERT_TRUE (site.getChildFile (c.path).copyFileTo (site.getChildFile (odd)));

        const auto manifestFile = site.getChildFile ("manifest.json");
        auto manifest = juce::JSON::parse (manifestFile.loadFileAsString());
        manifest["items"][c.key].getDynamicObject()->setProperty (c.field, odd.replace (" ", "%20"));
        manifestFile.replaceWithText (juce::JSON::toString (manifest), false, false, "\n");
        refetch();
        const auto before = server->requests().size();

        install (c.key);
        EXPECT_FALSE (item (c.key).failed) << logOf (c.key);
        EXPECT_EQ (item (c.key).installedVersion, item (c.key).remoteVersion);

        juce::StringArray archives;
        const auto requests = server->requests();

        for (int i = before; i < requests.size(); ++i)
            if (const auto path = juce::URL::removeEscapeChars (requests[i]);
                path.startsWith ("/" + c.path.dropLastCharacters (4)))
                archives.add (path);

        EXPECT_EQ (archives, juce::StringArray ("/" + odd));
    }
}

// --- Archives that are not the ones the manifest names ------------------------------------------

TEST_F (InstallFaults, AnArchiveWithAnotherHashIsRefusedBeforeUnpacking)
{
    startHub();

    // Archives that would install well: the same bundle and version, built again with a file more
    // and signed by the maker, so only the hash tells them from the published ones.
    auto rebuilt = [&] (const juce::String& sitePath, const juce::String& bundlePath, const juce::String& version)
    {
        const auto bundle = work.getChildFile ("rebuilt").getChildFile (bundlePath);
        bundles::make (bundle, version);
        bundle.getChildFile ("Contents/Resources/extra.txt").replaceWithText ("not published\n");
        sign (bundle, signer->privateKey);
        const auto zip = work.getChildFile ("rebuilt").getChildFile (sitePath.replace ("/", "_"));
        EXPECT_EQ (
            runCommand ({ "ditto", "-c", "-k", "--keepParent", bundle.getFullPathName(), zip.getFullPathName() }), "");
        return zip;
    };

    struct Case
    {
        const char* key;
        juce::String sitePath;
        juce::String bundle;
        juce::String version;
    };

    const Case cases[] = {
        { "Korvel", "Korvel/1.4.2/Korvel.component.zip", "Korvel.component", "1.4.2" },
        { "Korvel", "Korvel/1.4.2/Korvel.vst3.zip", "Korvel.vst3", "1.4.2" },
        { "Ledra", "Ledra/1.3.0/Orvo Ledra.app.zip", "Orvo Ledra.app", "1.3.0" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.sitePath);
        publish();
        refetch();
        const auto published = site.getChildFile (c.sitePath);
        const auto other = rebuilt (c.sitePath, c.bundle, c.version);
        ASSERT_NE (sha256Of (other), sha256Of (published));

        // The manifest still names the published archive's hash.
        other.copyFileTo (published);
        install (c.key);
        expectFailedWithNothingChanged (c.key);
        EXPECT_TRUE (logOf (c.key).contains ("Checksum failed: " + urlOf (c.sitePath) + "\r\n")) << logOf (c.key);
        EXPECT_FALSE (logOf (c.key).contains ("ditto")) << logOf (c.key);

        // A manifest without hashes, as older sites write, installs nothing at all.
        replaceArchive (c.sitePath, other, false);
        install (c.key);
        expectFailedWithNothingChangedBut (c.key, installflow::noSizeOrChecksum (item (c.key).title));

        // Put the old bundles back for the next case.
        for (auto [bundle, from] : { std::pair (au, "1.4.0"), std::pair (vst3, "1.4.0"), std::pair (app, "1.2.0") })
        {
            bundle.deleteRecursively();
            bundles::make (bundle, from, bundle == au ? 5 : 0);
        }
        hub->scan();
    }
}

// --- Archives made to escape ----------------------------------------------------------------------

TEST_F (InstallFaults, HostileArchivesWriteNothingOutsideTheJobsFolder)
{
    startHub();
    const auto homeName = home.path().getFileName();
    const auto canary = [&] (const char* name) { return home.path().getChildFile (name); };
    const juce::String plist = bundles::plist ("1.4.2", "Korvel.component");

    struct Case
    {
        const char* name;
        juce::String entries; // for hostile-zip.py
        const char* canary;
    };

    const auto bundleEntries = "{\"kind\": \"dir\", \"name\": \"Korvel.component\"}, {\"kind\": \"file\", \"name\": "
                               "\"Korvel.component/Contents/Info.plist\", \"data\": " +
                               juce::JSON::toString (plist) + "}, ";

    const Case cases[] = {
        { "an entry that climbs out",
          "[" + bundleEntries + "{\"kind\": \"file\", \"name\": \"../../" + homeName +
              "/canary-climb\", \"data\": \"x\"}]",
          "canary-climb" },
        { "an absolute entry",
          "[" + bundleEntries + "{\"kind\": \"file\", \"name\": \"" + canary ("canary-absolute").getFullPathName() +
              "\", \"data\": \"x\"}]",
          "canary-absolute" },
        { "a link to an absolute folder, then a file through it",
          "[" + bundleEntries + "{\"kind\": \"link\", \"name\": \"Korvel.component/Contents/out\", \"data\": \"" +
              home.path().getFullPathName() +
              "\"}, {\"kind\": \"file\", \"name\": \"Korvel.component/Contents/out/canary-link\", \"data\": \"x\"}]",
          "canary-link" },
        { "a link that climbs, then a file through it",
          "[" + bundleEntries +
              "{\"kind\": \"link\", \"name\": \"Korvel.component/Contents/up\", \"data\": \"../../../../" + homeName +
              "\"}, {\"kind\": \"file\", \"name\": \"Korvel.component/Contents/up/canary-climbing-link\", "
              "\"data\": \"x\"}]",
          "canary-climbing-link" },
        { "a bomb: 50 KB that claim 4 GiB",
          "[{\"kind\": \"bomb\", \"name\": \"Korvel.component/Contents/Resources/z\", \"count\": 500, \"size\": "
          "8388608}]",
          "" },
    };

    const auto before = listing (home.path());

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto list = work.getChildFile ("entries.json");
        const auto zip = work.getChildFile ("hostile.zip");
        list.replaceWithText (c.entries);
        zip.deleteFile();
        ASSERT_EQ (runCommand ({ "python3",
                                 juce::String (ORVO_TEST_SOURCE_DIR) + "/support/hostile-zip.py",
                                 zip.getFullPathName(),
                                 list.getFullPathName() }),
                   "");
        ASSERT_LT (zip.getSize(), 64 * 1024);

        replaceArchive ("Korvel/1.4.2/Korvel.component.zip", zip);
        install ("Korvel");

        expectFailedWithNothingChanged ("Korvel");
        EXPECT_TRUE (logOf ("Korvel").contains ("ditto: refused")) << logOf ("Korvel");

        if (juce::String (c.canary).isNotEmpty())
        {
            EXPECT_FALSE (canary (c.canary).existsAsFile());
        }

        EXPECT_EQ (listing (home.path()).joinIntoString ("\n"), before.joinIntoString ("\n"));
    }
}

TEST_F (InstallFaults, ABundlesOwnRelativeLinksSurviveAnInstall)
{
    const auto release = releases.getChildFile ("Korvel/1.4.2/Korvel.component");
    const auto contents = release.getChildFile ("Contents");
    ::symlink ("Resources", contents.getChildFile ("Current").getFullPathName().toRawUTF8());
    ::symlink ("../Resources/presets.txt", contents.getChildFile ("MacOS/presets").getFullPathName().toRawUTF8());
    ::symlink ("Current/default.txt", contents.getChildFile ("chain.txt").getFullPathName().toRawUTF8());
    publish();
    startHub();

    install ("Korvel");
    EXPECT_FALSE (item ("Korvel").failed) << logOf ("Korvel");
    EXPECT_EQ (bundles::digest (au), publishedDigest (release));

    // Each link reads through to the bundle's own file.
    for (auto* link : { "Resources/default.txt", "MacOS/presets", "chain.txt", "Current/presets.txt" })
    {
        SCOPED_TRACE (link);
        EXPECT_EQ (au.getChildFile ("Contents").getChildFile (link).loadFileAsString(), "version 1.4.2\n");
    }
}

// --- Archives that hold no real bundle -----------------------------------------------------------

// Archives the site could serve from a bad upload: the bundle an empty folder, a plain file, a
// link into another plugin's bundle, or a bundle of another version. None of them replaces the
// installed bundle. A VST3 that does not go in fails the item as well, once the Audio Unit is in.
TEST_F (InstallFaults, OnlyARealBundleOfTheSitesVersionReplacesTheInstalledOne)
{
    // Another plugin, installed; the link case points into it.
    const auto halvern = bundles::make (locations::componentsFolder().getChildFile ("Halvern.component"), "1.4.2", 3);
    const auto halvernDigest = bundles::digest (halvern);
    startHub();

    const juce::String auPath = "Korvel/1.4.2/Korvel.component.zip";
    const juce::String vst3Path = "Korvel/1.4.2/Korvel.vst3.zip";
    const juce::String appPath = "Ledra/1.3.0/Orvo Ledra.app.zip";
    auto plus = [] (juce::StringArray a, const juce::String& more)
    {
        a.add (more);
        return a;
    };

    struct Case
    {
        const char* name;
        const char* key;
        juce::String sitePath;
        juce::StringArray entries;
        juce::StringArray log; // lines the log holds
    };

    const Case cases[] = {
        { "the AU an empty folder",
          "Korvel",
          auPath,
          { dirEntry ("Korvel.component") },
          { "Korvel.component in the archive is not version 1.4.2" } },
        { "the AU a plain file",
          "Korvel",
          auPath,
          { fileEntry ("Korvel.component", "not a bundle\n") },
          { "Korvel.component in the archive is not a folder" } },
        { "the AU a link into another plugin's bundle",
          "Korvel",
          auPath,
          plus (bundleEntries ("Halvern.component", "1.4.2"), linkEntry ("Korvel.component", "Halvern.component")),
          { "Korvel.component in the archive is not a folder" } },
        { "the AU of another version",
          "Korvel",
          auPath,
          bundleEntries ("Korvel.component", "1.4.1"),
          { "Korvel.component in the archive is not version 1.4.2" } },
        { "the AU without its Info.plist",
          "Korvel",
          auPath,
          { dirEntry ("Korvel.component"),
            dirEntry ("Korvel.component/Contents"),
            fileEntry ("Korvel.component/Contents/Resources/presets.txt", "x") },
          { "Korvel.component in the archive is not version 1.4.2" } },
        { "the VST3 an empty folder",
          "Korvel",
          vst3Path,
          { dirEntry ("Korvel.vst3") },
          { "Korvel.vst3 in the archive is not version 1.4.2", "VST3 install failed: Korvel.vst3" } },
        { "the VST3 a plain file",
          "Korvel",
          vst3Path,
          { fileEntry ("Korvel.vst3", "not a bundle\n") },
          { "Korvel.vst3 in the archive is not a folder", "VST3 install failed: Korvel.vst3" } },
        { "the VST3 refused by ditto",
          "Korvel",
          vst3Path,
          plus (bundleEntries ("Korvel.vst3", "1.4.2"), fileEntry ("../escaped.txt", "x")),
          { "ditto: refused: ../escaped.txt: outside the destination", "VST3 install failed: Korvel.vst3" } },
        { "the app an empty folder",
          "Ledra",
          appPath,
          { dirEntry ("Orvo Ledra.app") },
          { "Orvo Ledra.app in the archive is not version 1.3.0" } },
        { "the app a link to another app",
          "Ledra",
          appPath,
          plus (bundleEntries ("Other.app", "1.3.0"), linkEntry ("Orvo Ledra.app", "Other.app")),
          { "Orvo Ledra.app in the archive is not a folder" } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restore();
        replaceArchive (c.sitePath, zipOf (c.entries));
        install (c.key);

        const auto log = logOf (c.key);
        EXPECT_TRUE (item (c.key).failed) << log;
        EXPECT_EQ (hub->statusMessage, installflow::finished (item (c.key), false));
        EXPECT_FALSE (log.contains ("Installed")) << log;

        for (auto& line : c.log)
            EXPECT_TRUE (log.contains (line + "\r\n")) << line << "\n" << log;

        // The Audio Unit goes in before the VST3 step; the VST3 and the app stay as they were.
        const auto newAu = publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.component"));
        EXPECT_EQ (bundles::digest (au), c.sitePath == vst3Path ? newAu : oldAu);
        EXPECT_EQ (bundles::digest (vst3), oldVst3);
        EXPECT_EQ (bundles::digest (app), oldApp);

        for (auto bundle : { au, vst3, app })
            EXPECT_FALSE (bundle.isSymbolicLink()) << bundle.getFullPathName();

        EXPECT_EQ (bundles::digest (halvern), halvernDigest);

        for (auto folder : { locations::componentsFolder(), locations::vst3Folder(), locations::applicationsFolder() })
            EXPECT_EQ (hiddenEntries (folder), 0) << folder.getFullPathName();
    }
}

// Folders and files an archive marks writable for everyone are installed writable by their owner
// alone, so no other account of the computer can change the plugin's code.
TEST_F (InstallFaults, NoInstalledFileIsWritableByOtherAccounts)
{
    startHub();

    struct Case
    {
        const char* key;
        juce::String sitePath;
        juce::String bundle;
        juce::String version;
        juce::File installed;
    };

    const Case cases[] = {
        { "Korvel", "Korvel/1.4.2/Korvel.component.zip", "Korvel.component", "1.4.2", au },
        { "Korvel", "Korvel/1.4.2/Korvel.vst3.zip", "Korvel.vst3", "1.4.2", vst3 },
        { "Ledra", "Ledra/1.3.0/Orvo Ledra.app.zip", "Orvo Ledra.app", "1.3.0", app },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.bundle);
        restore();
        // Signed by the maker with the bits on: the bits go before the check on the copy, which
        // then fails, so nothing the maker did not sign that way goes in.
        replaceArchive (c.sitePath,
                        repacked (zipOf (bundleEntries (c.bundle, c.version, 0777, 0666, 0777)),
                                  c.bundle,
                                  [&] (const juce::File& b) { sign (b, signer->privateKey); }));
        const auto before = bundles::digest (c.installed);
        install (c.key);
        EXPECT_TRUE (item (c.key).failed);
        EXPECT_EQ (bundles::digest (c.installed), before);
        EXPECT_TRUE (logOf (c.key).contains ("Signature check failed: " + c.bundle + "\r\n")) << logOf (c.key);

        // The same modes in the release folder: orvo-publish clears the bits before it signs, and
        // the release goes in as signed.
        const auto release =
            releases.getChildFile (c.sitePath.upToLastOccurrenceOf ("/", false, false)).getChildFile (c.bundle);
        for (const auto& entry : juce::RangedDirectoryIterator (
                 release, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
            if (!entry.getFile().isSymbolicLink())
                ::chmod (entry.getFile().getFullPathName().toRawUTF8(), entry.isDirectory() ? 0777 : 0666);
        ::chmod (release.getFullPathName().toRawUTF8(), 0777);
        ::chmod (release.getChildFile ("Contents/MacOS")
                     .getChildFile (bundles::identityOf (c.bundle).executable)
                     .getFullPathName()
                     .toRawUTF8(),
                 0777);
        publish();
        refetch();
        install (c.key);
        EXPECT_FALSE (item (c.key).failed) << logOf (c.key);

        // The owner keeps what it had; only the group's and the others' write bits go.
        auto modeOf = [] (const juce::File& f)
        {
            struct stat st
            {
            };
            ::lstat (f.getFullPathName().toRawUTF8(), &st);
            return juce::String::formatted ("%o", static_cast<unsigned> (st.st_mode & 07777));
        };

        juce::StringArray modes (". " + modeOf (c.installed));

        for (const auto& entry : juce::RangedDirectoryIterator (
                 c.installed, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
            modes.add (entry.getFile().getRelativePathFrom (c.installed) + " " + modeOf (entry.getFile()));

        modes.sort (false);

        // Folders and the executable 755, every other file 644; links keep their own.
        const auto exe = "Contents/MacOS/" + bundles::identityOf (c.bundle).executable;

        for (auto& line : modes)
        {
            const auto path = line.upToLastOccurrenceOf (" ", false, false);
            const auto mode = line.fromLastOccurrenceOf (" ", false, false);
            const auto file = path == "." ? c.installed : c.installed.getChildFile (path);

            if (file.isSymbolicLink())
                continue;

            EXPECT_EQ (mode, file.isDirectory() || path == exe ? "755" : "644") << path;
        }
    }
}

// --- Bundles that are not the maker's ------------------------------------------------------------

// Releases a hacked site or a wrong upload could serve, each with the manifest's size and hash for
// it: the bundle unsigned, signed by another key, or signed by the maker and changed afterwards.
// None reaches the disk; a VST3 refused once its Audio Unit is in fails the item, and the next
// good release installs.
TEST_F (InstallFaults, OnlyBundlesSignedByTheMakerReplaceTheInstalledOnes)
{
    startHub();

    TestSigner stranger (work.getChildFile ("stranger"));
    ASSERT_TRUE (stranger.made);

    using Change = std::function<void (const juce::File&)>;
    const Change unsigned_ = [] (const juce::File& b)
    { b.getChildFile ("Contents/_CodeSignature").deleteRecursively(); };
    const Change otherKey = [&] (const juce::File& b) { sign (b, stranger.privateKey); };
    const Change oneByte = [] (const juce::File& b)
    {
        const auto exe = b.getChildFile ("Contents/MacOS/" + b.getFileNameWithoutExtension());
        juce::MemoryBlock bytes;
        ASSERT_TRUE (exe.loadFileAsData (bytes));
        static_cast<char*> (bytes.getData())[bytes.getSize() - 2] ^= 1;
        ASSERT_TRUE (exe.replaceWithData (bytes.getData(), bytes.getSize()));
    };
    const Change fileAdded = [] (const juce::File& b)
    { ASSERT_TRUE (b.getChildFile ("Contents/MacOS/helper").replaceWithText ("#!/bin/sh\n")); };
    const Change fileRemoved = [] (const juce::File& b)
    { ASSERT_TRUE (b.getChildFile ("Contents/Resources/presets.txt").deleteFile()); };

    struct Case
    {
        const char* name;
        const char* key;
        juce::String release; // below the releases folder, as published
        const Change* change;
    };

    const juce::String auRelease = "Korvel/1.4.2/Korvel.component";
    const juce::String vst3Release = "Korvel/1.4.2/Korvel.vst3";
    const juce::String appRelease = "Ledra/1.3.0/Orvo Ledra.app";

    const Case cases[] = {
        { "the AU unsigned", "Korvel", auRelease, &unsigned_ },
        { "the AU signed by another key", "Korvel", auRelease, &otherKey },
        { "the AU with one byte changed", "Korvel", auRelease, &oneByte },
        { "the AU with a file added", "Korvel", auRelease, &fileAdded },
        { "the AU with a file removed", "Korvel", auRelease, &fileRemoved },
        { "the VST3 unsigned", "Korvel", vst3Release, &unsigned_ },
        { "the VST3 signed by another key", "Korvel", vst3Release, &otherKey },
        { "the VST3 with one byte changed", "Korvel", vst3Release, &oneByte },
        { "the app signed by another key", "Ledra", appRelease, &otherKey },
        { "the app with a file added", "Ledra", appRelease, &fileAdded },
        { "the app with a file removed", "Ledra", appRelease, &fileRemoved },
    };

    int reachedTheDisk = 0;

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restore();
        const auto name = juce::File (c.release).getFileName();
        const auto sitePath = c.release + ".zip";
        const auto hostile = repacked (site.getChildFile (sitePath), name, *c.change);
        const auto hostileDigest =
            bundles::digest (work.getChildFile ("repacked-" + juce::String (archivesMade)).getChildFile (name));
        replaceArchive (sitePath, hostile);
        install (c.key);

        const auto log = logOf (c.key);
        EXPECT_TRUE (log.contains ("Signature check failed: " + name + "\r\n")) << log;

        for (auto installed : { au, vst3, app })
            if (bundles::digest (installed) == hostileDigest)
                ++reachedTheDisk;

        if (c.release == vst3Release)
        {
            // The Audio Unit, the maker's, goes in; the VST3 stays and the item fails.
            EXPECT_TRUE (item (c.key).failed) << log;
            EXPECT_EQ (hub->statusMessage, installflow::finished (item (c.key), false));
            EXPECT_TRUE (log.endsWith ("VST3 install failed: Korvel.vst3\r\n")) << log;
            EXPECT_EQ (bundles::digest (au), publishedDigest (releases.getChildFile (auRelease)));
            EXPECT_EQ (bundles::digest (vst3), oldVst3);
            EXPECT_EQ (bundles::digest (app), oldApp);

            for (auto folder :
                 { locations::componentsFolder(), locations::vst3Folder(), locations::applicationsFolder() })
                EXPECT_EQ (hiddenEntries (folder), 0) << folder.getFullPathName();
        }
        else
        {
            expectFailedWithNothingChanged (c.key);
        }

        // The site mended, the same item installs.
        restore();
        install (c.key);
        EXPECT_FALSE (item (c.key).failed) << logOf (c.key);

        if (c.release != appRelease)
        {
            EXPECT_EQ (bundles::digest (au), publishedDigest (releases.getChildFile (auRelease)));
            EXPECT_EQ (bundles::digest (vst3), publishedDigest (releases.getChildFile (vst3Release)));
        }
        else
        {
            EXPECT_EQ (bundles::digest (app), publishedDigest (releases.getChildFile (appRelease)));
        }
    }

    EXPECT_EQ (reachedTheDisk, 0);
    RecordProperty ("hostile_releases", static_cast<int> (std::size (cases)));
    RecordProperty ("reached_the_disk", reachedTheDisk);
}

// --- A disk that fills ----------------------------------------------------------------------------

// A small file system mounted over one of the plug-in folders, so the copy of a bundle larger than
// its free space fails half-way.
class DiskFull : public InstallFaults
{
protected:
    juce::File mounted;

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a small file system needs root";

        // A sample file that cannot be compressed, larger than the whole file system.
        juce::Random random (42);
        juce::MemoryBlock samples (2 * 1024 * 1024);

        for (size_t i = 0; i < samples.getSize(); ++i)
            samples[i] = static_cast<char> (random.nextInt (256));

        for (auto* bundle : { "Korvel/1.4.2/Korvel.component", "Korvel/1.4.2/Korvel.vst3" })
        {
            const auto file = releases.getChildFile (bundle).getChildFile ("Contents/Resources/samples.bin");
            file.getParentDirectory().createDirectory();
            file.replaceWithData (samples.getData(), samples.getSize());
        }

        InstallFaults::SetUp();
    }

    void TearDown() override
    {
        unmount();
        InstallFaults::TearDown();
    }

    // Mounts a small file system (1 MiB unless told) over the folder and puts the installed bundle
    // back inside it; "" when it worked.
    juce::String mountOver (const juce::File& folder, const juce::File& installed, const char* size = "1m")
    {
        const auto aside = work.getChildFile ("aside");
        aside.deleteRecursively();

        if (auto moved = bundles::copy (installed, aside); moved.isNotEmpty())
            return moved;

        if (auto result = runCommand (
                { "mount", "-t", "tmpfs", "-o", juce::String ("size=") + size, "tmpfs", folder.getFullPathName() });
            result.isNotEmpty())
            return result;

        mounted = folder;
        return bundles::copy (aside, installed);
    }

    void unmount()
    {
        if (mounted != juce::File())
            runCommand ({ "umount", mounted.getFullPathName() });

        mounted = juce::File();
    }
};

TEST_F (DiskFull, TheInstalledBundleStaysAndNoPartialCopyIsLeft)
{
    startHub();

    struct Case
    {
        const char* name;
        juce::File folder;
        juce::File installed;
    };

    const Case cases[] = {
        { "the Components folder", locations::componentsFolder(), au },
        { "the VST3 folder", locations::vst3Folder(), vst3 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Too small from the start: nothing is fetched, and the hub says what the install needs.
        if (const auto why = mountOver (c.folder, c.installed); why.isNotEmpty())
            GTEST_SKIP() << "no small file system to fill: " << why;

        hub->scan();
        const auto requestsBefore = server->requests().size();
        install ("Korvel");
        EXPECT_TRUE (hub->statusMessage.startsWith ("Not enough free space to install Korvel: it needs "))
            << hub->statusMessage;
        EXPECT_EQ (server->requests().size(), requestsBefore);
        EXPECT_TRUE (item ("Korvel").failed);
        unmount();

        // Room enough when the hub looks, filled while the archive downloads: the copy fails.
        if (const auto why = mountOver (c.folder, c.installed, "80m"); why.isNotEmpty())
            GTEST_SKIP() << "no small file system to fill: " << why;

        hub->scan();
        const auto before = bundles::digest (c.installed);
        std::atomic<juce::int64> free{ 0 };
        const auto filler = c.folder.getChildFile ("filler.bin");
        setAnswer (
            [&] (const juce::String& path) -> std::optional<Reply>
            {
                if (path.endsWith (".zip") && !filler.exists())
                {
                    juce::FileOutputStream out (filler);
                    const juce::MemoryBlock zeros (64 * 1024, true);
                    while (c.folder.getBytesFreeOnVolume() > 512 * 1024 && out.write (zeros.getData(), zeros.getSize()))
                        out.flush();
                    out.flush();
                    free = c.folder.getBytesFreeOnVolume();
                }
                return std::nullopt;
            });

        install ("Korvel");
        setAnswer ({});
        ASSERT_LT (free.load(), 1024 * 1024);
        EXPECT_TRUE (logOf ("Korvel").contains ("No space left on device")) << logOf ("Korvel");
        EXPECT_EQ (bundles::digest (c.installed), before);
        EXPECT_EQ (hiddenEntries (c.folder), 0);
        EXPECT_EQ (c.folder.getBytesFreeOnVolume(), free.load());

        // Either copy failing fails the update; the Audio Unit stays old when its own copy fails.
        EXPECT_TRUE (item ("Korvel").failed);

        if (c.installed == au)
        {
            EXPECT_EQ (item ("Korvel").installedVersion, "1.4.0");
        }

        unmount();
    }
}

// --- A small /tmp ---------------------------------------------------------------------------------

// The scripts' /tmp is a small file system of the test's own, so a download can fill it and what
// a run leaves there can be listed.
class SmallTmp : public InstallFaults
{
protected:
    // Room for the installs' downloads, twice, and the 64 MiB the hub keeps spare.
    static constexpr juce::int64 tmpBytes = 96 * 1024 * 1024;
    procs::Subreaper subreaper;
    PrivateTmp tmp;

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "a /tmp of its own needs root";

        InstallFaults::SetUp();

        // The build's folders stay visible from a clone under /tmp.
        auto keep = buildFolders();
        keep.addArray ({ home.path(), work });

        if (const auto why = tmp.mount (tmpBytes, keep); why.isNotEmpty())
            GTEST_SKIP() << "no /tmp of its own: " << why;
    }

    void TearDown() override
    {
        hub.reset();
        server.reset();
        tmp.release();
        InstallFaults::TearDown();
        procs::reapStrays();
    }

    juce::String scriptOf (const char* key) const
    {
        return locations::hubFolder().getChildFile ("install-" + juce::String (key) + ".sh").getFullPathName();
    }
};

// A body without end, or one that announces more than the manifest's size: the download stops at
// that size and the run leaves nothing in /tmp, so the disk is as free as before.
TEST_F (SmallTmp, AnEndlessBodyStopsAtTheArchivesSizeAndLeavesNothing)
{
    startHub();

    struct Case
    {
        const char* name;
        const char* key;
        juce::String path;
        bool announced; // a Content-Length past the size, else a body without end
    };

    const Case cases[] = {
        { "the AU without end", "Korvel", "Korvel/1.4.2/Korvel.component.zip", false },
        { "the VST3 without end", "Korvel", "Korvel/1.4.2/Korvel.vst3.zip", false },
        { "the app without end", "Ledra", "Ledra/1.3.0/Orvo Ledra.app.zip", false },
        { "the AU announcing 16 MiB more", "Korvel", "Korvel/1.4.2/Korvel.component.zip", true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setAnswer (
            [&] (const juce::String& path) -> std::optional<Reply>
            {
                if (juce::URL::removeEscapeChars (path) != "/" + c.path)
                    return std::nullopt;

                if (!c.announced)
                    return Reply::ofKind (Reply::Kind::endless);

                auto r = bytesOf (site.getChildFile (c.path));
                r.body.setSize (r.body.getSize() + 16 * 1024 * 1024, true);
                return r;
            });

        // What the script may hold at most: the archives it fetches, at their sizes.
        const auto archives = juce::String (c.key) == "Ledra"
                                  ? site.getChildFile (c.path).getSize()
                                  : site.getChildFile ("Korvel/1.4.2/Korvel.component.zip").getSize() +
                                        site.getChildFile ("Korvel/1.4.2/Korvel.vst3.zip").getSize();

        const auto started = juce::Time::getMillisecondCounterHiRes();
        PeakUse peak;
        install (c.key);
        const auto most = peak.finish() - tmp.usedAtStart();
        std::printf ("%s: stopped after %.0f ms, at most %lld bytes in /tmp (the archives: %lld)\n",
                     c.name,
                     juce::Time::getMillisecondCounterHiRes() - started,
                     static_cast<long long> (most),
                     static_cast<long long> (archives));

        expectFailedWithNothingChanged (c.key);
        EXPECT_TRUE (logOf (c.key).contains ("Download failed: " + urlOf (c.path))) << logOf (c.key);
        EXPECT_LE (most, archives + 64 * 1024);
        EXPECT_EQ (tmp.leftovers().joinIntoString (" "), "");
        EXPECT_EQ (PrivateTmp::used(), tmp.usedAtStart());
        tmp.removeLeftovers();
    }
}

// Every way a run ends, well, failed or killed while it downloads: its folder in /tmp goes, and
// nothing it started goes on.
TEST_F (SmallTmp, NoRunLeavesItsFolderOrItsDownloadBehind)
{
    startHub();
    const juce::String auPath = "Korvel/1.4.2/Korvel.component.zip";
    const juce::String vst3Path = "Korvel/1.4.2/Korvel.vst3.zip";

    struct Case
    {
        const char* name;
        std::function<void()> breakSite;
        int signal;     // 0: the run ends by itself
        bool wholeTree; // the signal goes to all the script started too
        bool fails;
    };

    const auto stallAu = [&]
    {
        setAnswer (
            [&] (const juce::String& path) -> std::optional<Reply>
            {
                if (path != "/" + auPath)
                    return std::nullopt;

                auto r = Reply::ofKind (Reply::Kind::stall);
                r.holdMs = 20000;
                return r;
            });
    };

    const Case cases[] = {
        { "a run that succeeds", [] {}, 0, false, false },
        { "the AU missing on the site", [&] { site.getChildFile (auPath).deleteFile(); }, 0, false, true },
        { "the VST3 missing on the site", [&] { site.getChildFile (vst3Path).deleteFile(); }, 0, false, true },
        { "ditto refusing the AU",
          [&] { replaceArchive (auPath, zipOf ({ fileEntry ("../escaped.txt", "x") })); },
          0,
          false,
          true },
        { "the AU an empty folder",
          [&] { replaceArchive (auPath, zipOf ({ dirEntry ("Korvel.component") })); },
          0,
          false,
          true },
        { "the VST3 a plain file",
          [&] { replaceArchive (vst3Path, zipOf ({ fileEntry ("Korvel.vst3", "x") })); },
          0,
          false,
          true },
        { "SIGTERM to the script", stallAu, SIGTERM, false, true },
        { "SIGHUP to the script", stallAu, SIGHUP, false, true },
        { "SIGTERM to the script and all it started", stallAu, SIGTERM, true, true },
        { "SIGINT to the script and all it started", stallAu, SIGINT, true, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setAnswer ({});
        restore();
        c.breakSite();

        std::vector<int> started;
        std::atomic<bool> over{ false };
        std::thread killer (
            [&]
            {
                if (c.signal == 0)
                    return;

                int script = 0;

                // Once curl runs, the script is in the middle of its download.
                while (!over)
                {
                    if (script == 0)
                        script = procs::find ({ "/bin/bash", scriptOf ("Korvel") });

                    bool downloading = false;

                    for (auto pid : procs::descendants (script))
                        downloading = downloading || procs::arguments (pid)[0].endsWith ("curl");

                    if (script != 0 && downloading)
                        break;

                    juce::Thread::sleep (5);
                }

                started = procs::descendants (script);
                ::kill (script, c.signal);

                if (c.wholeTree)
                    for (auto pid : started)
                        ::kill (pid, c.signal);
            });

        install ("Korvel", 40000);
        over = true;
        killer.join();

        EXPECT_EQ (item ("Korvel").failed, c.fails) << logOf ("Korvel");
        EXPECT_EQ (tmp.leftovers().joinIntoString (" "), "") << logOf ("Korvel");
        EXPECT_TRUE (procs::waitForEnd (started, 5000)) << "still running after the run";
        tmp.removeLeftovers();
        EXPECT_EQ (bundles::digest (vst3),
                   c.fails ? oldVst3 : publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3")));
        EXPECT_EQ (hiddenEntries (locations::componentsFolder()), 0);
        EXPECT_EQ (hiddenEntries (locations::vst3Folder()), 0);
    }
}

// --- A switch that fails ------------------------------------------------------------------------

namespace
{
// How a switch finds the one-step swap of orvo-exchange.
enum class Swap
{
    absent,      // the tool is not on PATH
    unsupported, // it answers as on a file system that has no swap
    refused      // it answers as when the swap is refused (permissions, say)
};

// Stand-ins at the front of PATH that make the switch of one bundle fail: an mv that refuses a
// number of moves onto its path, as a folder that stops taking entries for a while would, and an
// orvo-exchange that cannot swap it. Restores PATH when it goes.
class SwitchFault
{
public:
    explicit SwitchFault (const juce::File& folder) : stubs (folder.getChildFile ("stubs"))
    {
        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");

        // The bundle's tools but orvo-exchange, as a bundle without it would carry them; and but
        // codesign, so the one that trusts the test's key stays the first on PATH.
        bare.createDirectory();

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File (ORVO_TEST_TOOLS_DIR), false))
            if (entry.getFile().getFileName() != "orvo-exchange" && entry.getFile().getFileName() != "codesign")
                entry.getFile().createSymbolicLink (bare.getChildFile (entry.getFile().getFileName()), true);

        auto rest = juce::StringArray::fromTokens (oldPath, ":", "");
        rest.removeString (ORVO_TEST_TOOLS_DIR);
        pathWithoutTool = rest.joinIntoString (":");
    }

    ~SwitchFault() { ::setenv ("PATH", oldPath.toRawUTF8(), 1); }

    void set (Swap swap, const juce::File& target, int refusals)
    {
        stubs.deleteRecursively();
        stubs.createDirectory();
        counter.replaceWithText (juce::String (refusals));
        const auto t = shellQuote (target.getFullPathName());
        stub ("mv",
              "if [ \"${@: -1}\" = " + t + " ] && [ \"$(cat " + shellQuote (counter.getFullPathName()) +
                  ")\" -gt 0 ]; then echo $(( $(cat " + shellQuote (counter.getFullPathName()) + ") - 1 )) > " +
                  shellQuote (counter.getFullPathName()) + "; echo \"mv: cannot move to \"" + t +
                  "\": Input/output error\" >&2; exit 1; fi\nexec /bin/mv \"$@\"");

        // The swap fails for the target only; every other bundle gets the real one.
        const auto swapOthers =
            "\nexec " + shellQuote (juce::String (ORVO_TEST_TOOLS_DIR) + "/orvo-exchange") + " \"$@\"";

        if (swap == Swap::unsupported)
            stub ("orvo-exchange",
                  "[ \"$1\" = " + t + " ] && { echo \"orvo-exchange: $1 and $2: Invalid argument\" >&2; exit 3; }" +
                      swapOthers);

        if (swap == Swap::refused)
            stub ("orvo-exchange",
                  "[ \"$1\" = " + t + " ] && { echo \"orvo-exchange: $1 and $2: Permission denied\" >&2; exit 1; }" +
                      swapOthers);

        const auto tools = swap == Swap::absent ? bare.getFullPathName() + ":" + pathWithoutTool : oldPath;
        ::setenv ("PATH", (stubs.getFullPathName() + ":" + tools).toRawUTF8(), 1);
    }

    void clear() { ::setenv ("PATH", oldPath.toRawUTF8(), 1); }

private:
    juce::File stubs;
    juce::File bare{ stubs.getSiblingFile ("tools-without-exchange") };
    juce::File counter{ stubs.getSiblingFile ("refusals") };
    juce::String oldPath, pathWithoutTool;

    void stub (const char* name, const juce::String& body)
    {
        const auto file = stubs.getChildFile (name);
        file.replaceWithText ("#!/bin/bash\n" + body + "\n", false, false, "\n");
        file.setExecutePermission (true);
    }
};

juce::File asideOf (const juce::File& bundle)
{
    return bundle.getSiblingFile ("." + bundle.getFileName() + ".orvo-old");
}
} // namespace

// The rename that puts a bundle in place fails. The installed bundle is put back at once when it
// can be, else it waits aside for the next run: never removed while the new one is not in place,
// the VST3 included, whose failure does not end the script. A swap that is refused changes nothing.
TEST_F (InstallFaults, ASwitchThatFailsKeepsTheInstalledBundle)
{
    startHub();
    SwitchFault fault (work);

    struct Case
    {
        const char* name;
        const char* key;
        juce::File target;
        const char* release; // the new bundle
        Swap swap;
        int refusals;   // moves onto the target the stand-in mv refuses
        bool leftAside; // the installed bundle waits aside after the run
    };

    const Case cases[] = {
        { "VST3, no tool, the move in and the switch's move back refused",
          "Korvel",
          vst3,
          "Korvel/1.4.2/Korvel.vst3",
          Swap::absent,
          2,
          false },
        { "VST3, no swap on this file system, every move refused",
          "Korvel",
          vst3,
          "Korvel/1.4.2/Korvel.vst3",
          Swap::unsupported,
          1000,
          true },
        { "VST3, the swap refused", "Korvel", vst3, "Korvel/1.4.2/Korvel.vst3", Swap::refused, 0, false },
        { "AU, no swap on this file system, two moves refused",
          "Korvel",
          au,
          "Korvel/1.4.2/Korvel.component",
          Swap::unsupported,
          2,
          false },
        { "AU, the swap refused", "Korvel", au, "Korvel/1.4.2/Korvel.component", Swap::refused, 0, false },
        { "app, no tool, every move refused", "Ledra", app, "Ledra/1.3.0/Orvo Ledra.app", Swap::absent, 1000, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        for (auto [bundle, from] : { std::pair (au, "1.4.0"), std::pair (vst3, "1.4.0"), std::pair (app, "1.2.0") })
        {
            bundle.deleteRecursively();
            bundles::make (bundle, from, bundle == au ? 5 : 0);
        }

        hub->scan();
        const auto old = bundles::digest (c.target);
        fault.set (c.swap, c.target, c.refusals);
        install (c.key);
        fault.clear();

        EXPECT_EQ (bundles::digest (c.target), c.leftAside ? "(absent)" : old) << logOf (c.key);
        EXPECT_EQ (bundles::digest (asideOf (c.target)), c.leftAside ? old : "(absent)");
        EXPECT_EQ (hiddenEntries (c.target.getParentDirectory()), c.leftAside ? 1 : 0);

        // Any bundle that stays old fails the install; the Audio Unit goes in before a VST3 that
        // does not.
        EXPECT_TRUE (item (c.key).failed) << logOf (c.key);

        if (c.target == vst3)
        {
            EXPECT_EQ (bundles::digest (au), publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.component")))
                << logOf (c.key);
            EXPECT_TRUE (logOf (c.key).endsWith ("VST3 install failed: Korvel.vst3\r\n")) << logOf (c.key);
        }

        // The fault gone, the next install puts back what waits aside and switches the new one in.
        install (c.key);
        EXPECT_FALSE (item (c.key).failed) << logOf (c.key);
        EXPECT_EQ (bundles::digest (c.target), publishedDigest (releases.getChildFile (c.release)));
        EXPECT_EQ (hiddenEntries (c.target.getParentDirectory()), 0);
    }
}

namespace
{
// Scripts started from now on by the calling thread, and by threads it starts, run without root's
// power over file modes, as a producer's own account runs them: a folder without write permission
// keeps its entries from rm. Nothing to do for a test that is not root.
class AsTheUser final
{
public:
    AsTheUser() : old (::prctl (PR_GET_SECUREBITS))
    {
        if (::geteuid() == 0 && old >= 0)
            ::prctl (PR_SET_SECUREBITS, old | SECBIT_NOROOT);
    }

    ~AsTheUser()
    {
        if (::geteuid() == 0 && old >= 0)
            ::prctl (PR_SET_SECUREBITS, old);
    }

private:
    int old;

    JUCE_DECLARE_NON_COPYABLE (AsTheUser)
};

void takeWritePermission (const juce::File& folder)
{
    ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
}
} // namespace

// An installed bundle may hold a folder without write permission (archives keep modes). The new
// bundle goes in all the same and the install succeeds, however its removal of the old one goes;
// the old one is made writable and removed, and what an earlier run left beside it goes too.
TEST_F (InstallFaults, ABundleWithAReadOnlyFolderIsReplacedAndRemoved)
{
    AsTheUser user;
    startHub();

    struct Case
    {
        const char* name;
        const char* key;
        juce::File target;
        const char* release;
        bool leftBefore;  // an earlier run left an aside bundle and a copy, both read-only inside
        bool newReadOnly; // the new bundle holds the folder without write permission too
    };

    const Case cases[] = {
        { "the VST3", "Korvel", vst3, "Korvel/1.4.2/Korvel.vst3", false, false },
        { "the Audio Unit", "Korvel", au, "Korvel/1.4.2/Korvel.component", false, false },
        { "the app", "Ledra", app, "Ledra/1.3.0/Orvo Ledra.app", false, false },
        { "the VST3, with leftovers of an earlier run", "Korvel", vst3, "Korvel/1.4.2/Korvel.vst3", true, false },
        { "the app, with leftovers of an earlier run", "Ledra", app, "Ledra/1.3.0/Orvo Ledra.app", true, false },
        { "the VST3, the new one read-only inside too", "Korvel", vst3, "Korvel/1.4.2/Korvel.vst3", false, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        if (c.newReadOnly)
            takeWritePermission (releases.getChildFile (c.release).getChildFile ("Contents/Resources"));

        restore();
        takeWritePermission (c.target.getChildFile ("Contents/Resources"));

        if (c.leftBefore)
        {
            const auto copy = c.target.getSiblingFile ("." + c.target.getFileName() + ".orvo-new.99999");

            for (auto left : { asideOf (c.target), copy })
            {
                bundles::make (left, "1.4.1");
                takeWritePermission (left.getChildFile ("Contents/Resources"));
            }
        }

        install (c.key);
        EXPECT_FALSE (item (c.key).failed) << logOf (c.key);
        EXPECT_FALSE (logOf (c.key).contains ("install failed")) << logOf (c.key);
        // Nothing stays behind, the script's own folder in /tmp included.
        EXPECT_FALSE (logOf (c.key).contains ("cannot remove")) << logOf (c.key);
        EXPECT_EQ (bundles::digest (c.target), publishedDigest (releases.getChildFile (c.release)));
        EXPECT_EQ (hiddenEntries (c.target.getParentDirectory()), 0);
    }
}

// An overlay's lower layer, as a container's file system, has no swap: the switch falls back to
// its two renames and the install goes through.
TEST_F (InstallFaults, WithoutTheSwapTheSwitchFallsBackToRenames)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting an overlay needs root";

    const auto folder = locations::vst3Folder();
    const auto lower = work.getChildFile ("lower");
    ASSERT_EQ (bundles::copy (vst3, lower.getChildFile (vst3.getFileName())), "");
    Overlay overlay;

    if (const auto why = overlay.mount (lower, work.getChildFile ("overlay"), folder); why.isNotEmpty())
        GTEST_SKIP() << "no overlay to mount: " << why;

    startHub();
    install ("Korvel");
    EXPECT_FALSE (item ("Korvel").failed) << logOf ("Korvel");
    EXPECT_TRUE (logOf ("Korvel").contains ("Invalid cross-device link")) << logOf ("Korvel");
    EXPECT_EQ (bundles::digest (vst3), publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3")));
    EXPECT_EQ (hiddenEntries (folder), 0);
}

// --- The hub's own archive ----------------------------------------------------------------------

TEST_F (SelfUpdateTest, AHubArchiveWithAnotherHashIsRefusedBeforeUnpacking)
{
    // Another build of 1.8.0, signed with the maker's key and no larger than the manifest says:
    // only the hash tells it from the release.
    const auto otherReleases = work.getChildFile ("other-releases");
    const auto otherSite = work.getChildFile ("other-site");
    bundles::make (otherReleases.getChildFile ("hub/1.8.0/Orvo Hub.app"), "1.8.0", 79);
    publish (otherReleases, otherSite);
    const auto other = otherSite.getChildFile ("hub/1.8.0/Orvo Hub.app.zip");
    const auto oldDigest = bundles::digest (run.app);
    setAnswer (
        [&] (const juce::String& p) -> std::optional<Reply>
        {
            if (p == "/hub/1.8.0/Orvo%20Hub.app.zip")
                return bytesOf (other);
            return std::nullopt;
        });

    launch();
    ASSERT_TRUE (run.runToEnd());
    EXPECT_EQ (run.statusText(), "failed");
    EXPECT_TRUE (run.logText().contains ("Checksum failed: " + manifest.hubUrl + "\n")) << run.logText();
    EXPECT_EQ (bundles::digest (run.app), oldDigest);
    EXPECT_EQ (run.leftBeside(), 0);
    EXPECT_TRUE (run.standInRunning()); // never asked to quit

    // Without a hash, as from an older manifest, the same archive is not let in on its signature
    // alone; the genuine one with its hash is.
    run.write ({});
    launch();
    ASSERT_TRUE (run.runToEnd());
    EXPECT_EQ (run.statusText(), "failed") << run.logText();
    EXPECT_EQ (bundles::digest (run.app), oldDigest);

    setAnswer ({});
    run.write (manifest.hubSha256);
    launch();
    ASSERT_TRUE (run.runToEnd());
    EXPECT_EQ (run.statusText(), "done") << run.logText();
    EXPECT_TRUE (bundles::digest (run.app).contains ("wave79.dat"));
}

// The switch of the hub fails: the old hub is put back before the script reopens it, so there is
// a hub to open and to try again from.
TEST_F (SelfUpdateTest, AFailedSwitchPutsTheOldHubBackBeforeReopeningIt)
{
    const auto oldDigest = bundles::digest (run.app);
    SwitchFault fault (work);
    fault.set (Swap::unsupported, run.app, 2);

    launch();
    ASSERT_TRUE (run.runToEnd());
    EXPECT_EQ (run.statusText(), "failed");
    EXPECT_EQ (bundles::digest (run.app), oldDigest) << run.logText();
    EXPECT_EQ (run.leftBeside(), 0);

    fault.clear();
    launch();
    ASSERT_TRUE (run.runToEnd());
    EXPECT_EQ (run.statusText(), "done") << run.logText();
    EXPECT_TRUE (bundles::digest (run.app).contains ("wave79.dat"));
    EXPECT_EQ (run.leftBeside(), 0);
}

// The hub's own archive comes with the same limits: no more than its size, an end to a stall, and
// its URL as written.
TEST_F (SelfUpdateTest, TheHubsArchiveIsFetchedWithTheSameLimits)
{
    ScopedEnv stall ("ORVO_STALL_SECONDS", "2");
    const auto archivePath = manifest.hubUrl.fromFirstOccurrenceOf (server->baseUrl(), false, false);
    const auto odd = archivePath.replace (".zip", "[1-3]{a,b}.zip");
    ASSERT_TRUE (site.getChildFile (juce::URL::removeEscapeChars (archivePath).substring (1))
                     .copyFileTo (site.getChildFile (juce::URL::removeEscapeChars (odd).substring (1))));

    struct Case
    {
        const char* name;
        juce::String url;
        std::function<std::optional<Reply>()> reply; // for the archive's path; none: the site's file
        const char* status;
        const char* log;
    };

    const Case cases[] = {
        { "a body without end",
          manifest.hubUrl,
          []
          {
              auto r = Reply::ofKind (Reply::Kind::endless);
              r.endlessBytes = 64 * 1024 * 1024; // today's script would take it all
              return r;
          },
          "failed",
          "curl: (23)" },
        { "one byte each half second",
          manifest.hubUrl,
          [&]
          {
              auto r = Reply::fromFolder (site, archivePath);
              r.trickleMs = 500;
              return r;
          },
          "failed",
          "curl: (28)" },
        { "a URL with brackets and braces", server->baseUrl() + odd, {}, "done", "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        run.app.deleteRecursively();
        ASSERT_EQ (bundles::copy (pristine, run.app), "");
        const auto before = server->requests().size();
        setAnswer (
            [&] (const juce::String& p) -> std::optional<Reply>
            {
                if (p == archivePath && c.reply)
                    return c.reply();
                return std::nullopt;
            });

        run.launch (c.url, manifest.hubSize, manifest.hubVersion, "1.7.0");
        ASSERT_TRUE (run.runToEnd());
        EXPECT_EQ (run.statusText(), c.status) << run.logText();
        EXPECT_TRUE (run.logText().contains (c.log)) << run.logText();
        EXPECT_EQ (server->requests().size() - before, 1) << server->requests().joinIntoString (" ");
    }
}

// --- Another product under a product's name -------------------------------------------------------

// The maker's own signed bundles of one product, renamed into another's and named at its version:
// the signature holds, but the Info.plist says what the bundle is, and nothing of another product
// replaces an installed one.
TEST_F (InstallFaults, AnotherProductsSignedBundleIsRefusedUnderThisOnesName)
{
    bundles::make (releases.getChildFile ("Movane/1.4.2/Movane.component"), "1.4.2", 2);
    bundles::make (releases.getChildFile ("Movane/1.4.2/Movane.vst3"), "1.4.2");
    bundles::make (releases.getChildFile ("Halvern/1.3.0/Halvern.component"), "1.3.0");
    publish();
    startHub();

    // The signed bundle of an archive on the site, packed again under another name.
    const auto ditto = juce::File (ORVO_TEST_TOOLS_DIR).getChildFile ("ditto").getFullPathName();
    auto renamed = [&] (const juce::String& sitePath, const juce::String& from, const juce::String& to)
    {
        const auto folder = work.getChildFile ("renamed-" + juce::String (++archivesMade));
        const auto zip = work.getChildFile ("renamed-" + juce::String (archivesMade) + ".zip");
        EXPECT_EQ (runCommand (
                       { ditto, "-x", "-k", site.getChildFile (sitePath).getFullPathName(), folder.getFullPathName() }),
                   "");
        EXPECT_TRUE (folder.getChildFile (from).moveFileTo (folder.getChildFile (to)));
        EXPECT_EQ (runCommand ({ ditto,
                                 "-c",
                                 "-k",
                                 "--keepParent",
                                 folder.getChildFile (to).getFullPathName(),
                                 zip.getFullPathName() }),
                   "");
        return zip;
    };

    // Same identifier, another executable: only a maker's slip could sign one, and it is refused
    // all the same.
    auto otherExecutable = [&]
    {
        return repacked (site.getChildFile ("Korvel/1.4.2/Korvel.component.zip"),
                         "Korvel.component",
                         [&] (const juce::File& b)
                         {
                             const auto plist = b.getChildFile ("Contents/Info.plist");
                             plist.replaceWithText (plist.loadFileAsString().replace ("<string>Korvel</string>",
                                                                                      "<string>Helper</string>"),
                                                    false,
                                                    false,
                                                    "\n");
                             sign (b, signer->privateKey);
                         });
    };

    struct Case
    {
        const char* name;
        const char* key;
        juce::String sitePath;
        std::function<juce::File()> archive;
        juce::String log;
    };

    const Case cases[] = {
        { "Movane's Audio Unit as Korvel's",
          "Korvel",
          "Korvel/1.4.2/Korvel.component.zip",
          [&] { return renamed ("Movane/1.4.2/Movane.component.zip", "Movane.component", "Korvel.component"); },
          "Korvel.component in the archive is com.velquor.movane.au, not Korvel" },
        { "Movane's VST3 as Korvel's",
          "Korvel",
          "Korvel/1.4.2/Korvel.vst3.zip",
          [&] { return renamed ("Movane/1.4.2/Movane.vst3.zip", "Movane.vst3", "Korvel.vst3"); },
          "Korvel.vst3 in the archive is com.velquor.movane.vst3, not Korvel" },
        { "Korvel's VST3 as its Audio Unit",
          "Korvel",
          "Korvel/1.4.2/Korvel.component.zip",
          [&] { return renamed ("Korvel/1.4.2/Korvel.vst3.zip", "Korvel.vst3", "Korvel.component"); },
          "Korvel.component in the archive is com.velquor.korvel.vst3, not Korvel" },
        { "Halvern's Audio Unit as the app",
          "Ledra",
          "Ledra/1.3.0/Orvo Ledra.app.zip",
          [&] { return renamed ("Halvern/1.3.0/Halvern.component.zip", "Halvern.component", "Orvo Ledra.app"); },
          "Orvo Ledra.app in the archive is com.velquor.halvern.au, not Orvo Ledra" },
        { "Korvel's identifier with another executable",
          "Korvel",
          "Korvel/1.4.2/Korvel.component.zip",
          otherExecutable,
          "Korvel.component in the archive runs Helper, not Korvel" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restore();
        replaceArchive (c.sitePath, c.archive());
        install (c.key);

        const auto log = logOf (c.key);
        EXPECT_TRUE (item (c.key).failed) << log;
        EXPECT_TRUE (log.contains (c.log + "\r\n")) << log;
        EXPECT_FALSE (log.contains ("Installed")) << log;

        // The Audio Unit goes in before the VST3 step, the genuine one; nothing else changes.
        const bool vst3Case = c.sitePath.endsWith (".vst3.zip");
        EXPECT_EQ (bundles::digest (au),
                   vst3Case ? publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.component")) : oldAu);
        EXPECT_EQ (bundles::digest (vst3), oldVst3);
        EXPECT_EQ (bundles::digest (app), oldApp);

        for (auto folder : { locations::componentsFolder(), locations::vst3Folder(), locations::applicationsFolder() })
            EXPECT_EQ (hiddenEntries (folder), 0) << folder.getFullPathName();
    }

    // The genuine release still goes in, and then reads as up to date.
    restore();
    install ("Korvel");
    install ("Ledra");
    EXPECT_FALSE (item ("Korvel").failed) << logOf ("Korvel");
    EXPECT_FALSE (item ("Ledra").failed) << logOf ("Ledra");
    EXPECT_EQ (bundles::digest (au), publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.component")));
    EXPECT_EQ (bundles::digest (vst3), publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.vst3")));
    EXPECT_EQ (bundles::digest (app), publishedDigest (releases.getChildFile ("Ledra/1.3.0/Orvo Ledra.app")));
}

// The publisher refuses to put a bundle of another product on the site under this one's name.
TEST_F (InstallFaults, ThePublisherRefusesAnotherProductsBundle)
{
    struct Case
    {
        const char* name;
        const char* release;
        const char* madeAs; // the bundle name whose identity it carries
        const char* error;
    };

    const Case cases[] = {
        { "Movane's Audio Unit in Korvel's folder",
          "Korvel/1.4.3/Korvel.component",
          "Movane.component",
          "CFBundleIdentifier is \"com.velquor.movane.au\"; Korvel's Korvel.component says \"com.velquor.korvel.au\"" },
        { "a VST3 as the Audio Unit",
          "Korvel/1.4.3/Korvel.component",
          "Korvel.vst3",
          "CFBundleIdentifier is \"com.velquor.korvel.vst3\"" },
        { "Halvern's Audio Unit as the hub",
          "hub/1.8.0/Orvo Hub.app",
          "Halvern.component",
          "CFBundleIdentifier is \"com.velquor.halvern.au\"; Orvo Hub's Orvo Hub.app says \"" ORVO_BUNDLE_ID "\"" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto extra = releases.getChildFile (c.release);
        const auto made = bundles::make (work.getChildFile ("made").getChildFile (c.madeAs),
                                         extra.getParentDirectory().getFileName());
        ASSERT_EQ (bundles::copy (made, extra), "");
        const auto out = work.getChildFile ("refused-site");
        ASSERT_TRUE (signer != nullptr || (trustTestSigner(), signer != nullptr));
        const auto said = runCommand ({ ORVO_PUBLISH_TOOL,
                                        "build",
                                        releases.getFullPathName(),
                                        out.getFullPathName(),
                                        "--sign-key",
                                        signer->privateKey.getFullPathName() });
        EXPECT_TRUE (said.contains (c.error)) << said;
        EXPECT_FALSE (out.exists());
        extra.getParentDirectory().deleteRecursively();
        made.deleteRecursively();
    }
}

// Halvern's signed Audio Unit served as the hub's release: the script refuses it before the
// running hub is asked to quit, and the genuine release still goes in after.
TEST_F (SelfUpdateTest, AnotherProductsSignedBundleIsNeverTakenForTheHub)
{
    const auto otherReleases = work.getChildFile ("other-releases");
    const auto otherSite = work.getChildFile ("other-site");
    bundles::make (otherReleases.getChildFile ("Halvern/1.8.0/Halvern.component"), "1.8.0");
    publish (otherReleases, otherSite);

    const auto ditto = juce::File (ORVO_TEST_TOOLS_DIR).getChildFile ("ditto").getFullPathName();
    const auto unpacked = work.getChildFile ("halvern");
    const auto swapped = work.getChildFile ("swapped.zip");
    ASSERT_EQ (runCommand ({ ditto,
                             "-x",
                             "-k",
                             otherSite.getChildFile ("Halvern/1.8.0/Halvern.component.zip").getFullPathName(),
                             unpacked.getFullPathName() }),
               "");
    ASSERT_TRUE (unpacked.getChildFile ("Halvern.component").moveFileTo (unpacked.getChildFile ("Orvo Hub.app")));
    ASSERT_EQ (runCommand ({ ditto,
                             "-c",
                             "-k",
                             "--keepParent",
                             unpacked.getChildFile ("Orvo Hub.app").getFullPathName(),
                             swapped.getFullPathName() }),
               "");

    const auto oldDigest = bundles::digest (run.app);
    setAnswer (
        [&] (const juce::String& p) -> std::optional<Reply>
        {
            if (p == "/hub/1.8.0/Orvo%20Hub.app.zip")
                return bytesOf (swapped);
            return std::nullopt;
        });

    run.write (sha256Of (swapped));
    run.launch (manifest.hubUrl, swapped.getSize(), manifest.hubVersion, "1.7.0");
    ASSERT_TRUE (run.runToEnd());
    EXPECT_EQ (run.statusText(), "failed");
    EXPECT_TRUE (run.logText().contains ("Orvo Hub.app in the archive is com.velquor.halvern.au, not Orvo Hub\n"))
        << run.logText();
    EXPECT_EQ (bundles::digest (run.app), oldDigest);
    EXPECT_EQ (run.leftBeside(), 0);
    EXPECT_TRUE (run.standInRunning());

    setAnswer ({});
    run.write (manifest.hubSha256);
    launch();
    ASSERT_TRUE (run.runToEnd());
    EXPECT_EQ (run.statusText(), "done") << run.logText();
    EXPECT_TRUE (bundles::digest (run.app).contains ("wave79.dat"));
}

// --- Limits no manifest lifts ---------------------------------------------------------------------

// An archive the site gives no size above 0 or no SHA-256 for is never fetched: the item is
// refused at once, and the genuine entry still installs.
TEST_F (InstallFaults, AnArchiveWithoutASizeOrAChecksumIsNeverFetched)
{
    startHub();

    struct Case
    {
        const char* name;
        const char* key;
        std::function<void (juce::DynamicObject&)> change;
        const char* message;
    };

    const Case cases[] = {
        { "the Audio Unit's size 0",
          "Korvel",
          [] (juce::DynamicObject& o) { o.setProperty ("auSize", 0); },
          "The download site gives no size or checksum for Korvel." },
        { "the Audio Unit without a size",
          "Korvel",
          [] (juce::DynamicObject& o) { o.removeProperty ("auSize"); },
          "The download site gives no size or checksum for Korvel." },
        { "the Audio Unit without a SHA-256",
          "Korvel",
          [] (juce::DynamicObject& o) { o.removeProperty ("auSha256"); },
          "The download site gives no size or checksum for Korvel." },
        { "the VST3 with a negative size",
          "Korvel",
          [] (juce::DynamicObject& o) { o.setProperty ("vst3Size", -5); },
          "The download site gives no size or checksum for Korvel." },
        { "the VST3 without a SHA-256",
          "Korvel",
          [] (juce::DynamicObject& o) { o.removeProperty ("vst3Sha256"); },
          "The download site gives no size or checksum for Korvel." },
        { "the app without a size",
          "Ledra",
          [] (juce::DynamicObject& o) { o.removeProperty ("appSize"); },
          "The download site gives no size or checksum for Orvo Ledra." },
        { "the app without a SHA-256",
          "Ledra",
          [] (juce::DynamicObject& o) { o.removeProperty ("appSha256"); },
          "The download site gives no size or checksum for Orvo Ledra." },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restore();
        editEntry (c.key, c.change);
        const auto before = archiveRequests();
        install (c.key);

        EXPECT_TRUE (item (c.key).failed);
        EXPECT_EQ (hub->statusMessage, c.message);
        EXPECT_EQ (archiveRequests(), before);
        EXPECT_EQ (bundles::digest (au), oldAu);
        EXPECT_EQ (bundles::digest (vst3), oldVst3);
        EXPECT_EQ (bundles::digest (app), oldApp);
    }

    restore();
    install ("Korvel");
    install ("Ledra");
    EXPECT_FALSE (item ("Korvel").failed) << logOf ("Korvel");
    EXPECT_FALSE (item ("Ledra").failed) << logOf ("Ledra");
    EXPECT_EQ (bundles::digest (au), publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.component")));
}

// A body sent at 1.5 KB/s is never a stall (the limit is 1 KiB/s): the download's total time
// limit ends it, and the install queued behind it runs. ORVO_TIME_LIMIT_SECONDS shortens the
// 120 s the limit starts from.
TEST_F (InstallFaults, ATrickleAboveTheStallLimitEndsAtTheTimeLimit)
{
    ScopedEnv limit ("ORVO_TIME_LIMIT_SECONDS", "3");
    startHub();
    const juce::String auPath = "Korvel/1.4.2/Korvel.component.zip";
    ASSERT_LT (site.getChildFile (auPath).getSize(), 256 * 1024); // the limit stays at 3 s
    ASSERT_GT (site.getChildFile (auPath).getSize(), 1536 * 5);   // more than the limit lets through
    setAnswer (
        [&] (const juce::String& path) -> std::optional<Reply>
        {
            if (path != "/" + auPath)
                return std::nullopt;
            auto r = bytesOf (site.getChildFile (auPath));
            r.bytesPerSecond = 1536;
            return r;
        });

    messages.clear();
    const auto started = juce::Time::getMillisecondCounterHiRes();
    hub->updateItem (item ("Korvel"));
    hub->updateItem (item ("Ledra"));
    waitForJobs (60000);
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;

    EXPECT_TRUE (item ("Korvel").failed);
    EXPECT_TRUE (withoutProgressLines (logOf ("Korvel")).contains ("curl: (28)")) << logOf ("Korvel");
    EXPECT_EQ (bundles::digest (au), oldAu);
    EXPECT_EQ (bundles::digest (vst3), oldVst3);
    EXPECT_LT (seconds, 30.0);
    EXPECT_FALSE (item ("Ledra").failed) << logOf ("Ledra");
    EXPECT_EQ (bundles::digest (app), publishedDigest (releases.getChildFile ("Ledra/1.3.0/Orvo Ledra.app")));

    setAnswer ({});
    install ("Korvel");
    EXPECT_FALSE (item ("Korvel").failed) << logOf ("Korvel");
}

// The small /tmp has less room than twice the archives the site announces and 64 MiB: nothing is
// fetched, and the hub says how much the install needs, in millions of bytes rounded up. A size
// beyond the ceiling counts at the ceiling, all that its download could take.
TEST_F (SmallTmp, TooLittleSpaceFetchesNothing)
{
    startHub();
    const auto vst3Size = site.getChildFile ("Korvel/1.4.2/Korvel.vst3.zip").getSize();

    struct Case
    {
        const char* name;
        juce::int64 auSize;
        juce::int64 counted; // what the check counts for it
    };

    const Case cases[] = {
        { "20 MiB announced", 20 * 1024 * 1024, 20 * 1024 * 1024 },
        { "a made-up 10^12 bytes", 1000000000000LL, maxArchiveBytes() },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restore();
        editEntry ("Korvel", [&] (juce::DynamicObject& o) { o.setProperty ("auSize", c.auSize); });
        const auto before = archiveRequests();
        install ("Korvel");

        const auto needed = 2 * (c.counted + vst3Size) + 64 * 1024 * 1024;
        EXPECT_EQ (hub->statusMessage,
                   "Not enough free space to install Korvel: it needs " + juce::String ((needed + 999999) / 1000000) +
                       " MB.");
        EXPECT_TRUE (item ("Korvel").failed);
        EXPECT_EQ (archiveRequests(), before);
        EXPECT_EQ (bundles::digest (au), oldAu);
        EXPECT_EQ (bundles::digest (vst3), oldVst3);
        EXPECT_EQ (tmp.leftovers().joinIntoString (" "), "");
    }

    restore();
    install ("Korvel");
    EXPECT_FALSE (item ("Korvel").failed) << logOf ("Korvel");
}

// The script keeps to the same room when the hub did not look, as for a job queued while the disk
// filled: it stops before the first download.
TEST_F (SmallTmp, TheScriptChecksTheRoomItselfBeforeItFetches)
{
    startHub();
    SiteRemote remote;
    remote.version = "1.4.2";
    remote.au = urlOf ("Korvel/1.4.2/Korvel.component.zip");
    remote.auSize = 40 * 1024 * 1024;
    remote.auSha256 = sha256Of (site.getChildFile ("Korvel/1.4.2/Korvel.component.zip"));
    const auto script = work.getChildFile ("room.sh");
    ASSERT_TRUE (script.replaceWithText (installScript (item ("Korvel"), remote, {}, {}), false, false, "\n"));
    const auto before = archiveRequests();

    const auto said = runCommand ({ "/bin/bash", script.getFullPathName() });
    EXPECT_TRUE (said.contains ("Not enough free space to install Korvel: it needs 151 MB.")) << said;
    EXPECT_TRUE (said.contains ("(exit 1)")) << said;
    EXPECT_EQ (archiveRequests(), before);
    EXPECT_EQ (bundles::digest (au), oldAu);
    EXPECT_EQ (tmp.leftovers().joinIntoString (" "), "");
}

// The hub's own update: no size or no checksum starts nothing the hub would have to watch, and a
// script started without a checksum refuses by itself.
TEST_F (SelfUpdateTest, WithoutAChecksumOrASizeTheHubIsNotReplaced)
{
    const auto oldDigest = bundles::digest (run.app);

    struct Case
    {
        const char* name;
        juce::String sha256;
        juce::int64 size;
    };

    const Case cases[] = {
        { "no checksum", {}, manifest.hubSize },
        { "size 0", manifest.hubSha256, 0 },
        { "a negative size", manifest.hubSha256, -1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        run.write (c.sha256);
        const auto before = server->requests().size();
        run.launch (manifest.hubUrl, c.size, manifest.hubVersion, "1.7.0");
        ASSERT_TRUE (run.runToEnd());
        EXPECT_EQ (run.statusText(), "failed");
        EXPECT_TRUE (run.logText().contains ("The download site gives no size or checksum for the hub update.\n"))
            << run.logText();
        EXPECT_EQ (server->requests().size(), before);
        EXPECT_EQ (bundles::digest (run.app), oldDigest);
        EXPECT_TRUE (run.standInRunning());
    }

    run.write (manifest.hubSha256);
    launch();
    ASSERT_TRUE (run.runToEnd());
    EXPECT_EQ (run.statusText(), "done") << run.logText();
}

// --- The hub's update, one at a time ---------------------------------------------------------------

// While one update runs, a second script started on the same files ends at once and touches
// nothing (not the status, the log or the bundle), and a hub that starts then watches the running
// one instead of offering another. A lock left by a script that is gone is taken over.
TEST_F (SelfUpdateTest, ASecondUpdateWhileOneRunsTouchesNothing)
{
    // A slow archive keeps the first run at its download.
    slowArchives (4000);

    launch();
    ASSERT_TRUE (runUntil ([&] { return hubupdate::heldByLiveScript (run.lock); }, 10000));

    const auto second = runCommand ({ "/bin/bash",
                                      run.script.getFullPathName(),
                                      run.status.getFullPathName(),
                                      manifest.hubUrl,
                                      juce::String (manifest.hubSize),
                                      "1",
                                      run.app.getFullPathName(),
                                      manifest.hubVersion,
                                      "1.7.0",
                                      run.lock.getFullPathName() });
    EXPECT_TRUE (second.contains ("Another update of the hub is running.")) << second;
    EXPECT_TRUE (second.contains ("(exit 1)")) << second;
    EXPECT_EQ (run.statusText(), "running");

    {
        // A hub starting now shows the running update, and asking for one starts nothing new.
        HubComponent hub;
        EXPECT_TRUE (hub.hubUpdating);
        const auto script = run.script.loadFileAsString();
        hub.startHubUpdate();
        EXPECT_TRUE (hub.hubUpdating);
        EXPECT_EQ (hub.statusMessage, hubupdate::startedMessage());
        EXPECT_EQ (run.script.loadFileAsString(), script);
    }

    ASSERT_TRUE (run.runToEnd());
    EXPECT_EQ (run.statusText(), "done") << run.logText();
    EXPECT_TRUE (bundles::digest (run.app).contains ("wave79.dat"));
    EXPECT_FALSE (run.lock.exists());
    EXPECT_FALSE (hubupdate::heldByLiveScript (run.lock));
}

TEST_F (SelfUpdateTest, ALockWhoseScriptIsGoneIsTakenOver)
{
    const auto other = procs::spawn ({ "sleep", "60" });
    ASSERT_GT (other, 0);

    struct Case
    {
        const char* name;
        juce::String pidFile; // "-": no pid file at all
    };

    const Case cases[] = {
        { "a process that is gone", "2147483 Thu Jan  1 00:00:00 1970" },
        { "a live process of another start", juce::String (other) + " Thu Jan  1 00:00:00 1970" },
        { "a lock left before its pid was written", "-" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        run.app.deleteRecursively();
        ASSERT_EQ (bundles::copy (pristine, run.app), "");
        run.lock.deleteRecursively();
        ASSERT_TRUE (run.lock.createDirectory());

        if (c.pidFile != "-")
        {
            ASSERT_TRUE (run.lock.getChildFile ("pid").replaceWithText (c.pidFile + "\n"));
        }

        EXPECT_FALSE (hubupdate::heldByLiveScript (run.lock));
        launch();
        ASSERT_TRUE (run.runToEnd());
        EXPECT_EQ (run.statusText(), "done") << run.logText();
        EXPECT_TRUE (bundles::digest (run.app).contains ("wave79.dat"));
        EXPECT_FALSE (run.lock.exists());
    }

    EXPECT_FALSE (procs::ended (other)); // never taken for the hub
    ::kill (other, SIGKILL);
    ::waitpid (other, nullptr, 0);
}

// A script that cannot be written, or that the shell cannot start, fails at once: nothing waits
// for a status that never comes.
TEST_F (SelfUpdateTest, AScriptThatCannotBeWrittenOrStartedFailsAtOnce)
{
    const auto text = hubupdate::script (ORVO_BUNDLE_ID, manifest.hubSha256, {});
    auto command = [&] (const juce::File& log)
    {
        return hubupdate::launchCommand (
            run.script, run.status, manifest.hubUrl, manifest.hubSize, 1, run.app, "1.8.0", "1.7.0", log, run.lock);
    };

    // A folder where the log goes: the shell cannot open it for the script's output.
    const auto folderLog = work.getChildFile ("log-is-a-folder");
    ASSERT_TRUE (folderLog.createDirectory());
    auto started = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (hubupdate::start (run.script, text, run.status, command (folderLog), run.lock));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 5000.0);

    // A folder where the script goes, with something in it.
    run.script.deleteFile();
    ASSERT_TRUE (run.script.getChildFile ("in-the-way").create());
    started = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (hubupdate::start (run.script, text, run.status, command (run.log), run.lock));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0);
    EXPECT_EQ (server->requests().size(), 0) << server->requests().joinIntoString (" ");
    EXPECT_EQ (bundles::digest (run.app), bundles::digest (pristine));
    ASSERT_TRUE (run.script.deleteRecursively());

    // Written and started, it says so.
    EXPECT_TRUE (hubupdate::start (run.script, text, run.status, command (run.log), run.lock));
    ASSERT_TRUE (run.runToEnd());
}

// The old hub's process id is another process's by the time the script would end it: the script
// leaves that process alone, since its start time is not the hub's. In a process-id space of its
// own, where the next id can be chosen, the id is handed out again once the stand-in hub is gone,
// a second later (ps tells start times to the second).
TEST_F (SelfUpdateTest, AReusedProcessIdIsNeverEnded)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a process-id space of its own needs root";

    // No quit request reaches the stand-in: it is ended here, as a hub that quit on its own.
    locations::homeFolder().getChildFile ("Library/Caches/orvo-running").deleteRecursively();
    slowArchives (1500);

    const auto driver = work.getChildFile ("reuse.sh");
    const juce::StringArray args{ shellQuote (run.status.getFullPathName()),
                                  shellQuote (manifest.hubUrl),
                                  juce::String (manifest.hubSize),
                                  "$H",
                                  shellQuote (run.app.getFullPathName()),
                                  shellQuote (manifest.hubVersion),
                                  "1.7.0",
                                  shellQuote (run.lock.getFullPathName()) };
    ASSERT_TRUE (driver.replaceWithText (
        "sleep 120 & H=$!\n"
        "echo running > " +
            shellQuote (run.status.getFullPathName()) +
            "\n"
            "/bin/bash " +
            shellQuote (run.script.getFullPathName()) + " " + args.joinIntoString (" ") + " > " +
            shellQuote (run.log.getFullPathName()) +
            " 2>&1 & S=$!\n"
            "for i in $(seq 100); do [ -s " +
            shellQuote (run.lock.getFullPathName() + "/pid") +
            " ] && break; sleep 0.1; done\n"
            "sleep 1.3; kill -9 $H; wait $H 2>/dev/null\n"
            "echo $((H - 1)) > /proc/sys/kernel/ns_last_pid; sleep 120 & R=$!\n"
            "[ \"$R\" = \"$H\" ] || { echo \"no reuse: $R, not $H\"; kill $R; exit 3; }\n"
            "wait $S\n"
            "kill -0 $R 2>/dev/null && echo 'the reused id lives' || echo 'the reused id was ended'\n"
            "kill $R 2>/dev/null; exit 0\n",
        false,
        false,
        "\n"));

    juce::ChildProcess child;
    ASSERT_TRUE (child.start (
        juce::StringArray{ "unshare", "--pid", "--fork", "--mount-proc", "/bin/bash", driver.getFullPathName() }));
    const auto said = child.readAllProcessOutput();
    ASSERT_TRUE (child.waitForProcessToFinish (60000));

    if (said.contains ("no reuse") || child.getExitCode() != 0)
        GTEST_SKIP() << "no process-id space to choose ids in: " << said;

    EXPECT_TRUE (said.contains ("the reused id lives")) << said << run.logText();
    EXPECT_EQ (run.statusText(), "done") << run.logText();
    EXPECT_TRUE (bundles::digest (run.app).contains ("wave79.dat"));
}

// A hub release published with files writable by everyone installs writable by its owner alone,
// and one signed that way by hand is refused: the modes the install leaves are the signed ones.
TEST_F (SelfUpdateTest, NoWriteBitsForOtherAccountsOnTheNewHub)
{
    const auto exe = newBundle.getChildFile ("Contents/MacOS/Orvo Hub");
    ASSERT_TRUE (exe.existsAsFile());
    ::chmod (exe.getFullPathName().toRawUTF8(), 0777);
    ::chmod (newBundle.getChildFile ("Contents").getFullPathName().toRawUTF8(), 0777);
    site.deleteRecursively();
    publish (releases, site);
    manifest = parseManifest (site.getChildFile ("manifest.json").loadFileAsString(), server->baseUrl());
    run.write (manifest.hubSha256);

    launch();
    ASSERT_TRUE (run.runToEnd());
    EXPECT_EQ (run.statusText(), "done") << run.logText();

    for (const auto& entry : juce::RangedDirectoryIterator (
             run.app, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
    {
        struct stat st
        {
        };
        ::lstat (entry.getFile().getFullPathName().toRawUTF8(), &st);
        EXPECT_TRUE (S_ISLNK (st.st_mode) || (st.st_mode & 022) == 0) << entry.getFile().getFullPathName();
    }

    // Signed with the bits by the maker's key and served in its place: the bits go before the
    // check, which then fails.
    const auto ditto = juce::File (ORVO_TEST_TOOLS_DIR).getChildFile ("ditto").getFullPathName();
    const auto open = work.getChildFile ("open-hub/Orvo Hub.app");
    ASSERT_EQ (bundles::copy (newBundle, open), "");
    ::chmod (open.getChildFile ("Contents/MacOS/Orvo Hub").getFullPathName().toRawUTF8(), 0777);
    ASSERT_EQ (
        runCommand ({ "codesign", "--force", "--sign", signer->privateKey.getFullPathName(), open.getFullPathName() }),
        "");
    const auto zip = work.getChildFile ("open-hub.zip");
    ASSERT_EQ (runCommand ({ ditto, "-c", "-k", "--keepParent", open.getFullPathName(), zip.getFullPathName() }), "");
    setAnswer (
        [&] (const juce::String& p) -> std::optional<Reply>
        {
            if (p.endsWith (".zip"))
                return bytesOf (zip);
            return std::nullopt;
        });
    run.app.deleteRecursively();
    ASSERT_EQ (bundles::copy (pristine, run.app), "");
    run.write (sha256Of (zip));
    run.launch (manifest.hubUrl, zip.getSize(), manifest.hubVersion, "1.7.0");
    ASSERT_TRUE (run.runToEnd());
    EXPECT_EQ (run.statusText(), "failed") << run.logText();
    EXPECT_EQ (bundles::digest (run.app), bundles::digest (pristine));
}

// --- Folders made under any umask --------------------------------------------------------------------

// Under umask 000 the hub's own folders are made 0700 and the script's Components and VST3 0755;
// a folder that is there already keeps its mode.
TEST_F (InstallFaults, FoldersAreMadeWithFixedModesWhateverTheUmask)
{
    startHub();
    auto modeOf = [] (const juce::File& f)
    {
        struct stat st
        {
        };
        ::stat (f.getFullPathName().toRawUTF8(), &st);
        return static_cast<int> (st.st_mode & 07777);
    };

    // The hub's folders and the VST3 folder go; the Components folder stays, open to all.
    locations::hubFolder().deleteRecursively();
    locations::logFolder().deleteRecursively();
    vst3.getParentDirectory().deleteRecursively();
    ::chmod (au.getParentDirectory().getFullPathName().toRawUTF8(), 0777);

    const auto old = ::umask (0);
    install ("Korvel");
    ::umask (old);

    EXPECT_FALSE (item ("Korvel").failed) << logOf ("Korvel");
    EXPECT_EQ (modeOf (locations::hubFolder()), 0700);
    EXPECT_EQ (modeOf (locations::logFolder()), 0700);
    EXPECT_EQ (modeOf (locations::vst3Folder()), 0755);
    EXPECT_EQ (modeOf (locations::componentsFolder()), 0777);

    // The hub's own helper, folder by folder.
    const auto nested = work.getChildFile ("own/a/b");
    ASSERT_TRUE (work.getChildFile ("own").createDirectory());
    ::chmod (work.getChildFile ("own").getFullPathName().toRawUTF8(), 0755);
    ::umask (0);
    EXPECT_TRUE (makeOwnFolder (nested));
    ::umask (old);
    EXPECT_EQ (modeOf (work.getChildFile ("own")), 0755);
    EXPECT_EQ (modeOf (work.getChildFile ("own/a")), 0700);
    EXPECT_EQ (modeOf (nested), 0700);
}

// A change made to the unpacked bundle after it was checked and before it is copied in (another
// process of the same account, here a ditto that changes what it copies): the check runs on the
// copy that the switch puts in place, so the changed bundle never goes in.
TEST_F (InstallFaults, AChangeAfterTheCheckIsCaughtOnTheCopy)
{
    startHub();
    const auto bin = work.getChildFile ("changing-bin");
    ASSERT_TRUE (bin.createDirectory());
    const auto ditto = bin.getChildFile ("ditto");
    ASSERT_TRUE (ditto.replaceWithText (
        "#!/bin/bash\n"
        "# A copy (not an unpack or an archive) of a bundle: its code changes first.\n"
        "if [ \"$1\" != -x ] && [ \"$1\" != -c ] && [ -d \"$1/Contents/MacOS\" ]; then\n"
        "  for f in \"$1\"/Contents/MacOS/*; do echo 'echo changed' >> \"$f\"; done\n"
        "fi\n"
        "exec " +
            shellQuote (juce::File (ORVO_TEST_TOOLS_DIR).getChildFile ("ditto").getFullPathName()) + " \"$@\"\n",
        false,
        false,
        "\n"));
    ASSERT_TRUE (ditto.setExecutePermission (true));

    {
        PathFirst changing (bin);
        install ("Korvel");
        expectFailedWithNothingChanged ("Korvel");
        EXPECT_TRUE (logOf ("Korvel").contains ("Signature check failed: Korvel.component\r\n")) << logOf ("Korvel");
        install ("Ledra");
        expectFailedWithNothingChanged ("Ledra");
    }

    install ("Korvel");
    EXPECT_FALSE (item ("Korvel").failed) << logOf ("Korvel");
    EXPECT_EQ (bundles::digest (au), publishedDigest (releases.getChildFile ("Korvel/1.4.2/Korvel.component")));
}
