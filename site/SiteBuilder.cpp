#include "site/SiteBuilder.h"

#include "logic/ManifestFetch.h"
#include "site/Ditto.h"
#include "site/Signer.h"
#include "site/SiteManifest.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cstdio>
#include <sys/stat.h>

namespace
{
juce::Result fail (const juce::File& file, const juce::String& why)
{
    return juce::Result::fail (file.getFullPathName() + ": " + why);
}

// Where a site is built: the tools, the folder the site fills and a scratch folder beside it.
struct SiteWork
{
    const juce::File& ditto;
    const Signer& signer;
    const ListSigning& list;
    juce::File site;
    juce::File scratch;
};

// Clears the group's and the others' write bits of the folder and of everything below it; links are
// left alone (their own modes mean nothing).
juce::Result writableByOwnerOnly (const juce::File& bundle)
{
    auto clear = [] (const juce::File& f)
    {
        struct stat st
        {
        };
        return ::lstat (f.getFullPathName().toRawUTF8(), &st) == 0 &&
               (S_ISLNK (st.st_mode) || ::chmod (f.getFullPathName().toRawUTF8(), st.st_mode & 07755) == 0);
    };

    if (!clear (bundle))
        return fail (bundle, "cannot be made writable by its owner alone");

    for (const auto& entry : juce::RangedDirectoryIterator (
             bundle, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
        if (!clear (entry.getFile()))
            return fail (entry.getFile(), "cannot be made writable by its owner alone");

    return juce::Result::ok();
}

// Signs a copy of one bundle and zips that into the site under KEY/VERSION/, giving its URL, size
// and SHA-256. The release folder is left as it is: only the signed copy enters the archive.
juce::Result publishBundle (const SiteWork& work,
                            const juce::String& key,
                            const Release& release,
                            const juce::File& bundle,
                            juce::String& url,
                            juce::int64& size,
                            juce::String& sha256)
{
    if (bundle == juce::File())
        return juce::Result::ok();

    const auto signedCopy =
        work.scratch.getChildFile (key).getChildFile (release.version).getChildFile (bundle.getFileName());

    if (!signedCopy.getParentDirectory().createDirectory())
        return fail (signedCopy.getParentDirectory(), "cannot be created");

    if (auto copied = copyBundle (work.ditto, bundle, signedCopy); copied.failed())
        return copied;

    // Writable by its owner alone before it is signed: the signed modes are what an install
    // leaves, and the hub refuses what other accounts could change.
    if (auto locked = writableByOwnerOnly (signedCopy); locked.failed())
        return locked;

    if (auto signedOk = signBundle (work.signer, signedCopy); signedOk.failed())
        return signedOk;

    const auto folder = work.site.getChildFile (key).getChildFile (release.version);

    if (!folder.createDirectory())
        return fail (folder, "cannot be created");

    const auto name = bundle.getFileName() + ".zip";
    const auto zip = folder.getChildFile (name);

    if (auto zipped = zipWithParent (work.ditto, signedCopy, zip); zipped.failed())
        return zipped;

    url = sitePath ({ key, release.version, name });
    size = zip.getSize();
    sha256 = juce::SHA256 (zip).toHexString();
    return juce::Result::ok();
}

// One release's archives, each bundle signed, zipped and described as publishBundle does.
juce::Result publishRelease (const SiteWork& work, const juce::String& key, const Release& release, PublishedItem& out)
{
    out.version = release.version;

    auto result = publishBundle (work, key, release, release.au, out.au, out.auSize, out.auSha256);

    if (result.wasOk())
        result = publishBundle (work, key, release, release.vst3, out.vst3, out.vst3Size, out.vst3Sha256);

    if (result.wasOk())
        result = publishBundle (work, key, release, release.app, out.app, out.appSize, out.appSha256);

    return result;
}

juce::Result fillSite (const ReleaseSet& releases, int keep, const SiteWork& work)
{
    std::vector<PublishedItem> items;

    for (auto& item : releases.items)
    {
        PublishedItem published;
        published.key = item.key;
        published.notes = item.notes;

        if (auto result = publishRelease (work, item.key, item.newest, published); result.failed())
            return result;

        // A release without bundles (the script's) has nothing a hub could go back to.
        const bool hasArchives = published.au.isNotEmpty() || published.app.isNotEmpty();

        for (size_t i = 0; hasArchives && i < item.earlier.size() && static_cast<int> (i) + 1 < keep; ++i)
        {
            PublishedItem older;

            if (auto result = publishRelease (work, item.key, item.earlier[i], older); result.failed())
                return result;

            published.earlier.push_back (older);
        }

        items.push_back (published);
    }

    std::optional<PublishedHub> hub;

    if (releases.hub.has_value())
    {
        PublishedHub published;
        published.version = releases.hub->newest.version;

        if (auto result = publishBundle (work,
                                         hubReleaseKey,
                                         releases.hub->newest,
                                         releases.hub->newest.app,
                                         published.url,
                                         published.size,
                                         published.sha256);
            result.failed())
            return result;

        hub = published;
    }

    return writeLists (work.site, manifestJson (items, hub, work.list.dates), work.list.seed);
}
} // namespace

juce::Result writeLists (const juce::File& folder, const juce::String& json, const ManifestKey& seed)
{
    const auto manifest = folder.getChildFile ("manifest.json");

    // The hub treats a longer body as no answer at all.
    if (json.getNumBytesAsUTF8() > maxManifestBytes)
        return fail (manifest,
                     "would be " + juce::String (json.getNumBytesAsUTF8()) + " bytes; the hub reads at most " +
                         juce::String (maxManifestBytes));

    const juce::MemoryBlock bytes (json.toRawUTF8(), json.getNumBytesAsUTF8());
    const auto signedForm = signManifest (bytes, seed);
    const auto signedFile = folder.getChildFile ("manifest.json.signed");

    if (signedForm.isEmpty())
        return fail (signedFile, "cannot be signed (libsodium did not start)");

    for (auto& [file, data] : { std::pair (manifest, &bytes), std::pair (signedFile, &signedForm) })
    {
        juce::TemporaryFile temporary (file);

        if (!temporary.getFile().replaceWithData (data->getData(), data->getSize()) ||
            !temporary.overwriteTargetFileWithTemporary())
            return fail (file, "cannot be written");
    }

    return juce::Result::ok();
}

juce::Result buildSite (const ReleaseSet& releases,
                        const juce::File& ditto,
                        const Signer& signer,
                        const ListSigning& list,
                        const juce::File& out,
                        int keep)
{
    if (keep < 1)
        return juce::Result::fail ("--keep counts the releases published of each product, the newest among them: "
                                   "1 or more");

    if (!signer.isSet())
        return juce::Result::fail (
            "every bundle is published signed, and no signing key was given: pass --sign-key KEY.pem "
            "(or set ORVO_SIGNING_IDENTITY on a Mac)");

    if (out.exists() && (!out.isDirectory() || out.getNumberOfChildFiles (juce::File::findFilesAndDirectories) > 0))
        return fail (out, "already exists and is not an empty folder; publish into a new one");

    const auto parent = out.getParentDirectory();

    if (!parent.createDirectory())
        return fail (parent, "cannot be created");

    const auto staging = parent.getNonexistentChildFile ("." + out.getFileName() + ".partial", {}, false);

    if (!staging.createDirectory())
        return fail (staging, "cannot be created");

    const auto scratch = parent.getNonexistentChildFile ("." + out.getFileName() + ".signing", {}, false);
    auto result = fillSite (releases, keep, { ditto, signer, list, staging, scratch });
    scratch.deleteRecursively();

    // rename() puts a folder in place of a missing or empty one in one step.
    if (result.wasOk() && std::rename (staging.getFullPathName().toRawUTF8(), out.getFullPathName().toRawUTF8()) != 0)
        result = fail (out, "cannot be put in place");

    if (result.failed())
        staging.deleteRecursively();

    return result;
}
