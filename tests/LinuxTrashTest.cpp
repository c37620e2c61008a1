/*
 * Moves files, bundles and links to the Trash inside a temporary home and reads the result back
 * from disk. Each test takes a digest or the text of an entry first, calls platform::moveToTrash,
 * then looks for the same content under files/ and for the matching .trashinfo under info/. The
 * parameterized suites vary the original name, the names already taken and the folder that cannot
 * be made. The refusals are checked from both sides: the entry must stay intact where it was, and
 * no info file may be left claiming a name for it.
 */
#include "platform/Platform.h"
#include "support/Bundles.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The Linux Trash as a freedesktop file manager reads it back: the entry under files/, its
// info file under info/, made in a home that has neither yet.
namespace
{
// The home folder is asked for on each call, so the path follows the home the running test has set
// up.
juce::File trashFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash");
}

juce::File trashed (const juce::String& name)
{
    return trashFolder().getChildFile ("files").getChildFile (name);
}

// The suffix goes after the whole name, extension included: Korvel.component has
// Korvel.component.trashinfo.
juce::File infoOf (const juce::String& name)
{
    return trashFolder().getChildFile ("info").getChildFile (name + ".trashinfo");
}

// The value of KEY= in the info file, "" when it has no such line.
juce::String infoValue (const juce::String& name, const juce::String& key)
{
    // A missing info file loads as an empty string, so it gives "" just as a missing key does.
    juce::StringArray lines;
    lines.addLines (infoOf (name).loadFileAsString());

    // Matching the key together with its "=" keeps a longer key that merely starts the same from
    // being taken. The cut is at the first "=", so a later one would stay in the value.
    for (auto& line : lines)
        if (line.startsWith (key + "="))
            return line.fromFirstOccurrenceOf ("=", false, false);

    return {};
}

// The permission bits, with setuid, setgid and sticky, of the entry itself: lstat does not follow
// a link. A failure gives -1, which equals no real mode.
int modeOf (const juce::File& f)
{
    // This declares a zeroed variable, not a type; the struct keyword tells the stat type from the
    // function of the same name.
    struct stat st
    {
    };
    return ::lstat (f.getFullPathName().toRawUTF8(), &st) == 0 ? static_cast<int> (st.st_mode & 07777) : -1;
}

juce::String linkTarget (const juce::File& f)
{
    // readlink adds no terminator and reports the length, so the string is built from n bytes.
    // Something that is not a link, or is not there, gives "". A target longer than 1023 bytes
    // would be cut short.
    char target[1024] = {};
    const auto n = ::readlink (f.getFullPathName().toRawUTF8(), target, sizeof (target) - 1);
    return n > 0 ? juce::String (target, static_cast<size_t> (n)) : juce::String();
}

class LinuxTrash : public ::testing::Test
{
protected:
    TempHome home;
};

TEST_F (LinuxTrash, MakesTheMissingFoldersPrivateAndWritesTheInfoFileManagersRead)
{
    const auto bundle = bundles::make (home.path().getChildFile ("Plug-Ins/Korvel.component"), "1.0.0");
    const auto before = bundles::digest (bundle);
    // Without this the modes below could be those of folders that were there before the call.
    ASSERT_FALSE (home.path().getChildFile (".local").exists());

    ASSERT_TRUE (platform::moveToTrash (bundle));

    EXPECT_FALSE (bundle.exists());
    EXPECT_EQ (bundles::digest (trashed ("Korvel.component")), before);

    // Each level must be exactly 0700. Folders made with the usual 0777 under a umask of 022 would
    // come out as 0755 and fail here.
    for (auto* folder :
         { ".local", ".local/share", ".local/share/Trash", ".local/share/Trash/files", ".local/share/Trash/info" })
        EXPECT_EQ (modeOf (home.path().getChildFile (folder)), 0700) << folder;

    juce::StringArray lines;
    lines.addLines (infoOf ("Korvel.component").loadFileAsString());
    // A final newline would otherwise count as a further, empty line.
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 3) << lines.joinIntoString ("|");
    // Just the header's place is fixed here; Path and DeletionDate are looked up by key and may
    // come in either order.
    EXPECT_EQ (lines[0], "[Trash Info]");
    EXPECT_EQ (juce::URL::removeEscapeChars (infoValue ("Korvel.component", "Path")), bundle.getFullPathName());

    // Local time, no zone: 2024-05-01T09:30:00.
    const auto date = infoValue ("Korvel.component", "DeletionDate");
    // Ten characters of date, the T and eight of time make 19; a zone suffix would make it longer.
    ASSERT_EQ (date.length(), 19) << date;
    EXPECT_TRUE (date.containsOnly ("0123456789-T:")) << date;
    // Picks out the separators at positions 4, 7, 10, 13 and 16, which for the example above are
    // "-", "-", "T", ":" and ":".
    EXPECT_EQ (date.substring (4, 5) + date.substring (7, 8) + date.substring (10, 11) + date.substring (13, 14) +
                   date.substring (16, 17),
               "--T::")
        << date;
    // No access for group or others. A missing info file fails as well, since -1 & 077 is not 0.
    EXPECT_EQ (modeOf (infoOf ("Korvel.component")) & 077, 0);
}

TEST_F (LinuxTrash, FoldersAlreadyThereAreLeftAsTheyAre)
{
    const auto files = trashFolder().getChildFile ("files");
    ASSERT_TRUE (files.createDirectory());
    // Set by chmod so that the umask has no say, and different from the 0700 a newly made folder
    // gets.
    ASSERT_EQ (::chmod (files.getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_TRUE (trashFolder().getChildFile ("info").createDirectory());
    const auto file = home.path().getChildFile ("notes.txt");
    ASSERT_TRUE (file.replaceWithText ("kept"));

    ASSERT_TRUE (platform::moveToTrash (file));
    EXPECT_EQ (trashed ("notes.txt").loadFileAsString(), "kept");
    EXPECT_EQ (modeOf (files), 0755);
}

struct PathRow
{
    const char* name;
    const char* fileName;
    // The last path component as it must appear in the info file, with upper-case hex digits.
    const char* escaped;
};

std::ostream& operator<< (std::ostream& os, const PathRow& row)
{
    return os << row.name;
}

class TrashInfoPath : public LinuxTrash, public ::testing::WithParamInterface<PathRow>
{
};

// The info file is read line by line as KEY=VALUE: every byte that could end the line, start a
// URL's query or read as an escape itself must be escaped.
TEST_P (TrashInfoPath, EscapesTheOriginalPathAsAUrl)
{
    const auto& row = GetParam();
    // The utf8 row holds bytes above 127, which the plain const char* constructor is not meant
    // for.
    const auto name = juce::String::fromUTF8 (row.fileName);
    // The space in the folder's name shows that the whole path is escaped and not just its last
    // part, while the slashes stay as they are.
    const auto file = home.path().getChildFile ("From Here").getChildFile (name);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("x"));

    ASSERT_TRUE (platform::moveToTrash (file));
    ASSERT_TRUE (trashed (name).existsAsFile());

    const auto path = infoValue (name, "Path");
    // The front of the path depends on the temporary home, so just its end is compared with fixed
    // text.
    EXPECT_TRUE (path.endsWith (juce::String ("/From%20Here/") + row.escaped)) << path;
    EXPECT_TRUE (path.startsWith ("/")) << path;
    EXPECT_EQ (juce::URL::removeEscapeChars (path), file.getFullPathName());
}

// In "50% off#1?.txt" the percent sign becomes %25, the space %20, the hash %23 and the question
// mark %3F. The plus needs %2B because removeEscapeChars reads a bare one as a space. Text outside
// ASCII is escaped byte by byte, so an accented e stored as c3 a9 becomes %C3%A9.
INSTANTIATE_TEST_SUITE_P (LinuxTrash,
                          TrashInfoPath,
                          ::testing::Values (PathRow{ "space", "Orvo Ledra.app", "Orvo%20Ledra.app" },
                                             PathRow{ "percentHashQuery", "50% off#1?.txt", "50%25%20off%231%3F.txt" },
                                             PathRow{ "plusEqualsAmpersand", "a+b=c&d", "a%2Bb%3Dc%26d" },
                                             PathRow{ "newline", "two\nlines", "two%0Alines" },
                                             PathRow{ "utf8", "\xc3\xa9t\xc3\xa9.vst3", "%C3%A9t%C3%A9.vst3" },
                                             PathRow{ "unreservedStayAsTheyAre", "keep-_.~", "keep-_.~" }),
                          [] (const auto& p) { return std::string (p.param.name); });

struct ClashRow
{
    const char* name;
    const char* fileName;
    std::vector<const char*> entries; // already in files/
    std::vector<const char*> infos;   // already in info/, without .trashinfo
    // The name the entry must get under files/, and under info/ before the suffix.
    const char* expected;
};

std::ostream& operator<< (std::ostream& os, const ClashRow& row)
{
    return os << row.name;
}

class TrashNameClash : public LinuxTrash, public ::testing::WithParamInterface<ClashRow>
{
};

// A name in use, by an entry or by an info file alone, is never reused: nothing already in the
// Trash is replaced, an empty folder included.
TEST_P (TrashNameClash, TakesTheNextFreeNameAsFileManagersDo)
{
    const auto& row = GetParam();
    const auto files = trashFolder().getChildFile ("files");
    const auto info = trashFolder().getChildFile ("info");
    ASSERT_TRUE (files.createDirectory());
    ASSERT_TRUE (info.createDirectory());

    // The entries are empty folders on purpose: rename() puts a directory over an empty one
    // without an error, so a move that waited for rename to fail would replace them.
    for (auto* entry : row.entries)
        ASSERT_TRUE (files.getChildFile (entry).createDirectory());

    for (auto* entry : row.infos)
        ASSERT_TRUE (info.getChildFile (juce::String (entry) + ".trashinfo").replaceWithText ("earlier"));

    const auto bundle = bundles::make (home.path().getChildFile ("Plug-Ins").getChildFile (row.fileName), "2.0.0");
    const auto before = bundles::digest (bundle);

    ASSERT_TRUE (platform::moveToTrash (bundle));

    EXPECT_EQ (bundles::digest (trashed (row.expected)), before);
    EXPECT_EQ (juce::URL::removeEscapeChars (infoValue (row.expected, "Path")), bundle.getFullPathName());

    // Still empty means that the bundle neither took the folder's place nor was moved into it.
    for (auto* entry : row.entries)
        EXPECT_EQ (files.getChildFile (entry).getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << entry;

    for (auto* entry : row.infos)
        EXPECT_EQ (info.getChildFile (juce::String (entry) + ".trashinfo").loadFileAsString(), "earlier") << entry;

    // Only the entry's own info file was added.
    EXPECT_EQ (info.getNumberOfChildFiles (juce::File::findFiles), static_cast<int> (row.infos.size()) + 1);
}

// The number starts at 2 and goes before the extension, or at the end when there is none: Readme
// becomes Readme.2. With Korvel.component and Korvel.2.component both taken, the next free name is
// Korvel.3.component.
INSTANTIATE_TEST_SUITE_P (
    LinuxTrash,
    TrashNameClash,
    ::testing::Values (
        ClashRow{ "free", "Korvel.component", {}, {}, "Korvel.component" },
        ClashRow{ "taken", "Korvel.component", { "Korvel.component" }, { "Korvel.component" }, "Korvel.2.component" },
        ClashRow{ "anEntryWithoutItsInfo", "Korvel.component", { "Korvel.component" }, {}, "Korvel.2.component" },
        ClashRow{ "anInfoWithoutItsEntry", "Korvel.component", {}, { "Korvel.component" }, "Korvel.2.component" },
        ClashRow{ "twoTaken",
                  "Korvel.component",
                  { "Korvel.component", "Korvel.2.component" },
                  { "Korvel.component", "Korvel.2.component" },
                  "Korvel.3.component" },
        ClashRow{ "spaceInTheName", "Orvo Ledra.app", { "Orvo Ledra.app" }, { "Orvo Ledra.app" }, "Orvo Ledra.2.app" },
        ClashRow{ "noExtension", "Readme", { "Readme" }, { "Readme" }, "Readme.2" }),
    [] (const auto& p) { return std::string (p.param.name); });

TEST_F (LinuxTrash, ALinkGoesAsTheLinkAndWhatItPointsAtStays)
{
    const auto elsewhere = bundles::make (home.path().getChildFile ("Elsewhere/Korvel.component"), "1.0.0");
    const auto before = bundles::digest (elsewhere);
    const auto link = home.path().getChildFile ("Plug-Ins/Korvel.component");
    // This link dangles: from Plug-Ins its target resolves to a Gone folder that is never made. A
    // check that followed links would take the entry for missing.
    const auto nowhere = home.path().getChildFile ("Plug-Ins/Korvel.vst3");
    ASSERT_TRUE (link.getParentDirectory().createDirectory());
    ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("../Gone/Korvel.vst3", nowhere.getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (platform::moveToTrash (link));
    ASSERT_TRUE (platform::moveToTrash (nowhere));

    // exists() follows links and would be false for the dangling one even if it had stayed, so the
    // links themselves are asked about.
    EXPECT_FALSE (link.isSymbolicLink());
    EXPECT_FALSE (nowhere.isSymbolicLink());
    // The stored target text must survive unchanged, the relative one too, although it resolves to
    // another place from inside the Trash.
    EXPECT_EQ (linkTarget (trashed ("Korvel.component")), elsewhere.getFullPathName());
    EXPECT_EQ (linkTarget (trashed ("Korvel.vst3")), "../Gone/Korvel.vst3");
    EXPECT_EQ (bundles::digest (elsewhere), before);
    // The info file gives the place of the link, not of the bundle it points at.
    EXPECT_EQ (juce::URL::removeEscapeChars (infoValue ("Korvel.component", "Path")), link.getFullPathName());
}

struct BlockedRow
{
    const char* name;
    const char* fileInTheWay; // a plain file where the Trash needs a folder
};

std::ostream& operator<< (std::ostream& os, const BlockedRow& row)
{
    return os << row.name;
}

class TrashBlocked : public LinuxTrash, public ::testing::WithParamInterface<BlockedRow>
{
};

// Works as root too: a file where a folder must be stops anyone.
TEST_P (TrashBlocked, ATrashThatCannotBeMadeLeavesTheEntryWhereItIs)
{
    const auto& row = GetParam();
    const auto inTheWay = home.path().getChildFile (row.fileInTheWay);
    // Makes the levels above the blocking file, so each row fails at its own depth. For ".local"
    // the parent is the home itself.
    ASSERT_TRUE (inTheWay.getParentDirectory().createDirectory());
    ASSERT_TRUE (inTheWay.replaceWithText ("not a folder"));
    const auto bundle = bundles::make (home.path().getChildFile ("Plug-Ins/Korvel.component"), "1.0.0");
    const auto before = bundles::digest (bundle);

    EXPECT_FALSE (platform::moveToTrash (bundle));

    EXPECT_EQ (bundles::digest (bundle), before);
    EXPECT_EQ (inTheWay.loadFileAsString(), "not a folder");
    EXPECT_FALSE (infoOf ("Korvel.component").exists());
}

INSTANTIATE_TEST_SUITE_P (LinuxTrash,
                          TrashBlocked,
                          ::testing::Values (BlockedRow{ "localIsAFile", ".local" },
                                             BlockedRow{ "trashIsAFile", ".local/share/Trash" },
                                             BlockedRow{ "filesIsAFile", ".local/share/Trash/files" },
                                             BlockedRow{ "infoIsAFile", ".local/share/Trash/info" }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST_F (LinuxTrash, NothingThereIsNothingMoved)
{
    EXPECT_FALSE (platform::moveToTrash (home.path().getChildFile ("Plug-Ins/Korvel.component")));
    // A folder that was never made counts as 0 too, so this holds whether or not the call made
    // info/.
    EXPECT_EQ (trashFolder().getChildFile ("info").getNumberOfChildFiles (juce::File::findFiles), 0);
}

// Copying a bundle across and deleting the original could leave half of it on either side: an
// entry on another file system than the home Trash stays, and its claim on a name goes.
TEST_F (LinuxTrash, AnEntryOnAnotherFileSystemStaysWhereItIs)
{
    const juce::File shm ("/dev/shm");
    struct stat here
    {
    }, there{};

    // On one shared file system the rename would simply succeed and the test would show nothing,
    // so the two device numbers must differ.
    if (::stat (home.path().getFullPathName().toRawUTF8(), &here) != 0 || ::stat ("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev || ::access ("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no writable /dev/shm on a file system of its own";

    const auto folder = shm.getNonexistentChildFile ("orvo-trash-test", "", false);
    ASSERT_TRUE (folder.createDirectory());
    const auto bundle = bundles::make (folder.getChildFile ("Korvel.component"), "1.0.0");
    const auto before = bundles::digest (bundle);

    // This folder lies outside the temporary home and has to be deleted by hand, so the results
    // are collected before it goes and judged afterwards.
    const bool moved = platform::moveToTrash (bundle);
    const auto after = bundles::digest (bundle);
    folder.deleteRecursively();

    EXPECT_FALSE (moved);
    EXPECT_EQ (after, before);
    EXPECT_FALSE (trashed ("Korvel.component").exists());
    EXPECT_EQ (trashFolder().getChildFile ("info").getNumberOfChildFiles (juce::File::findFiles), 0);
}
} // namespace
