/*
 * Checks how a scan turns the files under HOME and the site's records into the state of the hub's
 * items. The fixture points HOME at an empty folder; a test builds bundles there, hands items and
 * remotes to scanItems and compares the fields it filled, so the bundles must be in place before
 * the scan. Parameterised suites cover where a bundle counts as installed, which version its
 * Info.plist gives, when an item is on the site and how two plugin formats combine. Plain tests
 * then scan the whole catalogue for mix-ups, leftovers and unwanted writes. Two suites repeat the
 * scan through an InfoPlistCache, which must give the same answers.
 */
#include "logic/LocalScan.h"
#include "logic/Catalogue.h"
#include "logic/InfoPlistCache.h"
#include "logic/InstallFlow.h"
#include "logic/UserSettings.h"
#include "ui/RowState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace
{
// Points HOME at an empty folder of its own for the length of one test.
class TempHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The text is copied at once, because the pointer from getenv may not survive the setenv
        // below. An empty optional records that HOME was not set at all, which differs from set
        // but empty.
        if (const char* previous = std::getenv ("HOME"))
            savedHome = previous;

        // The random part gives each test a folder of its own, so tests running side by side or a
        // folder left by a stopped run do not disturb it.
        home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("orvo-home-" + juce::Uuid().toString());
        // A fatal failure here leaves HOME as it was, since setenv comes after it. googletest then
        // skips the test body but still runs TearDown.
        ASSERT_TRUE (home.createDirectory().wasOk());
        ASSERT_EQ (::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1), 0);
    }

    void TearDown() override
    {
        // HOME is put back before the folder is deleted, so it does not name a missing folder in
        // between. A HOME that was unset becomes unset again rather than empty.
        if (savedHome)
            ::setenv ("HOME", savedHome->c_str(), 1);
        else
            ::unsetenv ("HOME");

        home.deleteRecursively();
    }

    juce::File components() const { return home.getChildFile ("Library/Audio/Plug-Ins/Components"); }
    // A plugin's bundle is named by its key, an app's by its title. For Ledra the app is therefore
    // "Orvo Ledra.app", a difference the layout rows rely on.
    juce::File pluginBundle (const juce::String& key) const { return components().getChildFile (key + ".component"); }
    juce::File appBundle (const juce::String& title) const
    {
        return home.getChildFile ("Applications").getChildFile (title + ".app");
    }

    // A bundle folder; with an Info.plist only when there is text for one.
    static void makeBundle (const juce::File& bundle, const std::optional<juce::String>& infoPlist)
    {
        // ASSERT leaves only this function when it fails, not the calling test, which runs on with
        // the failure already recorded. createDirectory also makes the missing parent folders.
        ASSERT_TRUE (bundle.getChildFile ("Contents").createDirectory().wasOk());

        if (infoPlist)
        {
            // Written only when text was given, so a bundle without an Info.plist can be told from
            // one with an empty file.
            ASSERT_TRUE (bundle.getChildFile ("Contents/Info.plist").replaceWithText (*infoPlist));
        }
    }

    // Every path under HOME, with each file's size, so a scan that writes anything shows up.
    juce::StringArray listing() const
    {
        juce::StringArray paths;

        // The walk is recursive and takes files and folders alike, so a folder the scan creates
        // shows up even when it stays empty. Paths are relative to home because the folder's own
        // name is random.
        for (const auto& entry : juce::RangedDirectoryIterator (home, true, "*", juce::File::findFilesAndDirectories))
            paths.add (entry.getFile().getRelativePathFrom (home) + " " + juce::String (entry.getFileSize()));

        // Directory order is not defined, so two listings can be compared only once sorted. false
        // makes the sort respect case.
        paths.sort (false);
        return paths;
    }

    std::optional<std::string> savedHome;
    juce::File home;
};

juce::String plistWithDict (const juce::String& dictBody)
{
    // The body goes in as it is, without escaping, which lets rows pass in comments, references
    // and broken markup. A caller that wants plain text with an ampersand has to escape it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           dictBody + "\n</dict>\n</plist>\n";
}

juce::String plistWithVersion (const juce::String& version)
{
    // The version sits between two other keys, and CFBundleVersion holds 9999, so a scan that took
    // a neighbouring value would report something no test expects.
    return plistWithDict ("<key>CFBundleIdentifier</key><string>com.velquor.item</string>\n"
                          "<key>CFBundleShortVersionString</key><string>" +
                          version + "</string>\n<key>CFBundleVersion</key><string>9999</string>");
}

// Returns a reference into the vector, good only while the vector is neither resized nor
// destroyed. An unknown key throws, which googletest reports as a failure of the test that asked,
// instead of handing back some other item.
HubItem& itemWithKey (std::vector<HubItem>& items, const juce::String& key)
{
    for (auto& item : items)
        if (item.key == key)
            return item;

    throw std::runtime_error ("no item " + key.toStdString());
}

std::vector<HubItem> oneItem (const juce::String& key, const juce::String& title, const juce::String& kind)
{
    std::vector<HubItem> items;
    // Goes through the same function as the catalogue's rows, so the item starts with the defaults
    // that function gives, here with no picture data. A one-item list keeps the version tests free
    // of other items.
    addCatalogueRow (items, key, title, "", kind, nullptr, 0);
    return items;
}

SiteRemotes remotesFor (std::initializer_list<std::pair<const char*, const char*>> versions)
{
    SiteRemotes remotes;

    // Fills in the version alone; the other fields of a record keep their defaults. A key given
    // twice keeps the later version, as operator[] finds the existing record.
    for (auto& [key, version] : versions)
        remotes[key].version = version;

    return remotes;
}

// ---------------------------------------------------------------------------------------------
// Which file on disk counts as the installed bundle.

struct LayoutRow
{
    const char* name;
    const char* key;   // the item scanned
    const char* where; // path made under HOME
    // false puts a plain file at the path, to show that the name alone does not make a bundle.
    bool asFolder;
    bool expectInstalled;
};

std::ostream& operator<< (std::ostream& os, const LayoutRow& row)
{
    // googletest prints a parameter through this operator when a row fails; without it the output
    // would be the raw bytes of the struct.
    return os << row.name;
}

class ScanLayout : public TempHome, public ::testing::WithParamInterface<LayoutRow>
{
};

TEST_P (ScanLayout, InstalledOnlyWhenTheBundleFolderIsWhereTheHubLooks)
{
    const auto& row = GetParam();
    const auto path = home.getChildFile (row.where);

    // The folder always carries version 1.0.0, even where the scan should not find it, so a wrong
    // match shows in installedVersion as well as in installed.
    if (row.asFolder)
        makeBundle (path, plistWithVersion ("1.0.0"));
    else
    {
        // The parent folder has to be made first: replaceWithText needs an existing folder to
        // write into.
        ASSERT_TRUE (path.getParentDirectory().createDirectory().wasOk() && path.replaceWithText ("not a bundle"));
    }

    auto items = makeCatalogue();
    // No remotes are passed, so the result depends on the files alone. The full catalogue is
    // scanned so that the loop below can catch a bundle credited to a second item.
    scanItems (items, {});

    const auto& item = itemWithKey (items, row.key);
    EXPECT_EQ (item.installed, row.expectInstalled);
    // An item that is not installed must have an empty version, not one left from a default or
    // from a bundle in the wrong place.
    EXPECT_EQ (item.installedVersion, row.expectInstalled ? "1.0.0" : "");

    // The fixture bundle belongs to one item at most.
    for (const auto& other : items)
    {
        if (other.key != row.key)
        {
            EXPECT_FALSE (other.installed) << other.key;
        }
    }
}

// The rows come in pairs of a match and a near miss. Korvel counts as installed from the
// Components or the VST3 folder, but not from the same path without Library. Ledra is found as
// "Orvo Ledra.app" and not as "Ledra.app", because an app goes by its title, nor as a component,
// because its kind decides which folders are searched. The last argument names each test after its
// row, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (
    Scan,
    ScanLayout,
    ::testing::Values (
        LayoutRow{ "plugin", "Korvel", "Library/Audio/Plug-Ins/Components/Korvel.component", true, true },
        LayoutRow{ "lastPlugin", "Gavrel", "Library/Audio/Plug-Ins/Components/Gavrel.component", true, true },
        LayoutRow{ "pluginPlainFile", "Korvel", "Library/Audio/Plug-Ins/Components/Korvel.component", false, false },
        LayoutRow{ "pluginOnlyAsVst3", "Korvel", "Library/Audio/Plug-Ins/VST3/Korvel.vst3", true, true },
        LayoutRow{ "vst3PlainFile", "Korvel", "Library/Audio/Plug-Ins/VST3/Korvel.vst3", false, false },
        LayoutRow{ "pluginOutsideLibrary", "Korvel", "Audio/Plug-Ins/Components/Korvel.component", true, false },
        LayoutRow{ "appByTitle", "Ledra", "Applications/Orvo Ledra.app", true, true },
        LayoutRow{ "appByKeyIsNotIt", "Ledra", "Applications/Ledra.app", true, false },
        LayoutRow{ "appPlainFile", "Ledra", "Applications/Orvo Ledra.app", false, false },
        LayoutRow{ "appAsComponent", "Ledra", "Library/Audio/Plug-Ins/Components/Ledra.component", true, false }),
    [] (const ::testing::TestParamInfo<LayoutRow>& row) { return std::string (row.param.name); });

// ---------------------------------------------------------------------------------------------
// What version an installed bundle reports.

struct PlistRow
{
    const char* name;
    // A function, so the bytes are made when the test runs and the result can be no file at all,
    // which is not the same as an empty one.
    std::function<std::optional<juce::MemoryBlock>()> infoPlist; // nothing: no Info.plist at all
    // Empty where no version can be read; the bundle still counts as installed then.
    const char* expected;
};

std::ostream& operator<< (std::ostream& os, const PlistRow& row)
{
    return os << row.name;
}

std::function<std::optional<juce::MemoryBlock>()> text (const juce::String& s)
{
    // The string is captured by value because the function outlives the call that made it. The
    // byte count leaves out the terminating zero, so the file ends with the text.
    return [s] { return std::optional<juce::MemoryBlock> (juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8())); };
}

// Bytes as they are, not necessarily UTF-8.
std::function<std::optional<juce::MemoryBlock>()> bytes (const char* raw)
{
    // Copied up to the first zero byte, so raw cannot contain one. Data with zeros needs a block
    // with an explicit length, as binaryPlist builds.
    const std::string copy (raw);
    return [copy] { return std::optional<juce::MemoryBlock> (juce::MemoryBlock (copy.data(), copy.size())); };
}

// The text in UTF-16 behind its byte-order mark, as some editors save a property list (only
// characters that take one unit each).
std::function<std::optional<juce::MemoryBlock>()> utf16 (const juce::String& s, bool bigEndian)
{
    return [s, bigEndian]
    {
        // The lambda captures the stream by reference and writes each unit in the chosen byte
        // order. writeShort puts the low byte first, writeShortBigEndian the high byte.
        juce::MemoryOutputStream out;
        const auto put = [&] (int unit)
        {
            // Narrowing keeps the low 16 bits, which is all a unit holds. 0xfeff becomes a
            // negative short but has the same two bytes.
            const auto unitBytes = static_cast<short> (unit);
            bigEndian ? out.writeShortBigEndian (unitBytes) : out.writeShort (unitBytes);
        };

        // The mark goes through the same function as the text, so its order always agrees: ff fe
        // for little endian, fe ff for big endian. A reader tells the two apart by it.
        put (0xfeff);

        for (auto c : s)
            put (static_cast<int> (c));

        return std::optional<juce::MemoryBlock> (out.getMemoryBlock());
    };
}

// A property list with a value nested depth arrays deep before the version.
juce::String plistNested (int depth, const juce::String& version)
{
    // The nested value stands before the version, so the reader must get through all of it first.
    // With depth 2 the value is two opening array tags, the string x and two closing tags.
    return plistWithDict ("<key>AudioComponents</key>" + juce::String::repeatedString ("<array>", depth) +
                          "<string>x</string>" + juce::String::repeatedString ("</array>", depth) +
                          "<key>CFBundleShortVersionString</key><string>" + version + "</string>");
}

// Shared by the rows that use a declared entity. If a reader expanded it, the version would come
// out as 1.6, so an empty result shows that it was refused.
const juce::String declaresV = "<!DOCTYPE plist [<!ENTITY v \"1.6\">]>\n";

// As the build tools write it: tabs, a copyright line, values of other types, a nested dict.
const juce::String asBuildToolsWriteIt =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n"
    "\t<key>CFBundleDevelopmentRegion</key>\n\t<string>en</string>\n"
    "\t<key>CFBundleShortVersionString</key>\n\t<string>3.3</string>\n"
    "\t<key>NSHumanReadableCopyright</key>\n\t<string>" +
    juce::String::fromUTF8 ("\u00a9") +
    " 2024 Velquor &amp; Co.</string>\n"
    "\t<key>LSRequiresCarbon</key>\n\t<true/>\n"
    "\t<key>AudioComponents</key>\n\t<array>\n\t\t<dict>\n\t\t\t<key>name</key>\n"
    "\t\t\t<string>Velquor: Korvel</string>\n\t\t\t<key>version</key>\n\t\t\t<integer>65536</integer>\n"
    "\t\t</dict>\n\t</array>\n</dict>\n</plist>\n";

// The start of a real binary property list: the strings are in it, but it is not XML.
std::optional<juce::MemoryBlock> binaryPlist()
{
    static const unsigned char bytes[] = { 'b',  'p',  'l',  'i',  's',  't',  '0',  '0',  0xd1, 0x01, 0x02, 0x5f,
                                           0x10, 0x1a, 'C',  'F',  'B',  'u',  'n',  'd',  'l',  'e',  'S',  'h',
                                           'o',  'r',  't',  'V',  'e',  'r',  's',  'i',  'o',  'n',  'S',  't',
                                           'r',  'i',  'n',  'g',  0x55, '1',  '.',  '2',  '.',  '3',  0x08, 0x0b,
                                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00,
                                           0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00 };
    // sizeof of the array counts every byte, including the zeros at which a C string would end.
    return juce::MemoryBlock (bytes, sizeof (bytes));
}

class ScanVersion : public TempHome, public ::testing::WithParamInterface<PlistRow>
{
};

TEST_P (ScanVersion, ReadsTheShortVersionStringOfTheFirstDict)
{
    const auto& row = GetParam();
    const auto bundle = pluginBundle ("Korvel");
    // Makes the folder only. The file is written below as raw bytes, because makeBundle takes text
    // and could not store UTF-16, Latin-1 or binary content unchanged.
    makeBundle (bundle, std::nullopt);

    if (const auto bytes = row.infoPlist())
    {
        ASSERT_TRUE (bundle.getChildFile ("Contents/Info.plist").replaceWithData (bytes->getData(), bytes->getSize()));
    }

    auto items = oneItem ("Korvel", "Korvel", "plugin");
    // 0.0.1 on the site is lower than the readable versions in the rows, so an update can be
    // offered only where no version was read.
    scanItems (items, remotesFor ({ { "Korvel", "0.0.1" } }));

    // Installed holds for every row, even with a broken or missing Info.plist: the bundle folder
    // decides that, and the file decides only the version.
    EXPECT_TRUE (items[0].installed);
    EXPECT_EQ (items[0].installedVersion, row.expected);
    // An unreadable version is older than anything the site offers.
    EXPECT_EQ (items[0].updateAvailable(), juce::String (row.expected).isEmpty());

    // The hub's scan keeps what it read: the first look and the kept answer are the same.
    InfoPlistCache versions ([] { return InfoPlistCache::wallClockNs() + 3600LL * 1000000000LL; });
    // A fresh item, so nothing the uncached scan filled in can hide a wrong answer. The cache's
    // clock runs an hour ahead of the wall clock, which makes the Info.plist written a moment ago
    // an hour old by that clock.
    auto cached = oneItem ("Korvel", "Korvel", "plugin");

    // The first look fills the cache and the second should be answered from it.
    for (int look = 0; look < 2; ++look)
    {
        scanItems (cached, remotesFor ({ { "Korvel", "0.0.1" } }), versions);
        EXPECT_EQ (cached[0].installedVersion, row.expected);
    }

    // One read for two looks shows that the answer was kept, and this holds for unreadable files
    // too, whose answer is empty. Without an Info.plist nothing is read, hence 0.
    EXPECT_EQ (versions.reads(), row.infoPlist() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (
    Scan,
    ScanVersion,
    ::testing::Values (
        PlistRow{ "typical", text (plistWithVersion ("1.4.2")), "1.4.2" },
        PlistRow{ "noInfoPlist", [] { return std::optional<juce::MemoryBlock>(); }, "" },
        PlistRow{ "blankInfoPlist", text ("\n"), "" },
        PlistRow{ "binary", binaryPlist, "" },
        PlistRow{ "notXml", text ("CFBundleShortVersionString = 1.2.3;"), "" },
        PlistRow{ "firstDictOnly",
                  text ("<plist><dict><key>CFBundleShortVersionString</key><string>1.0</string></dict>"
                        "<dict><key>CFBundleShortVersionString</key><string>2.0</string></dict></plist>"),
                  "1.0" },
        PlistRow{ "firstDictHasNone",
                  text ("<plist><dict><key>CFBundleName</key><string>Korvel</string></dict>"
                        "<dict><key>CFBundleShortVersionString</key><string>2.0</string></dict></plist>"),
                  "" },
        PlistRow{ "dictNotUnderRoot",
                  text ("<plist><array><dict><key>CFBundleShortVersionString</key><string>2.0</string></dict>"
                        "</array></plist>"),
                  "" },
        PlistRow{ "keyTwiceLastWins",
                  text (plistWithDict ("<key>CFBundleShortVersionString</key><string>1.0</string>"
                                       "<key>CFBundleName</key><string>Korvel</string>"
                                       "<key>CFBundleShortVersionString</key><string>1.1</string>")),
                  "1.1" },
        PlistRow{ "lastKeyWithoutValue",
                  text (plistWithDict ("<key>CFBundleShortVersionString</key><string>1.0</string>"
                                       "<key>CFBundleShortVersionString</key>")),
                  "1.0" },
        PlistRow{ "otherRootTag",
                  text ("<foo><dict><key>CFBundleShortVersionString</key><string>3.2.1</string></dict></foo>"),
                  "3.2.1" },
        PlistRow{ "upperCaseTags",
                  text ("<plist><Dict><KEY>CFBundleShortVersionString</KEY><string>2.5</string></Dict></plist>"),
                  "2.5" },
        PlistRow{ "keyTextIsExact",
                  text (plistWithDict ("<key>CFBundleShortVersionStringX</key><string>7.0</string>"
                                       "<key> CFBundleShortVersionString</key><string>7.1</string>"
                                       "<key>cfbundleshortversionstring</key><string>7.2</string>"
                                       "<key>CFBundleVersion</key><string>7.3</string>")),
                  "" },
        PlistRow{ "valueIsAllNestedText",
                  text (plistWithDict ("<key>CFBundleShortVersionString</key><string>1.<b>5</b>.2</string>")),
                  "1.5.2" },
        PlistRow{
            "valueOfAnyTag", text (plistWithDict ("<key>CFBundleShortVersionString</key><integer>4</integer>")), "4" },
        PlistRow{ "latin1Text",
                  bytes ("<plist><dict><key>CFBundleGetInfoString</key><string>Caf\xe9</string>"
                         "<key>CFBundleShortVersionString</key><string>1.2</string></dict></plist>"),
                  "1.2" },
        PlistRow{ "instructionBeforeTheRoot",
                  text ("<?editor x?>" + plistWithDict ("<key>CFBundleShortVersionString</key>"
                                                        "<string>1.3</string>")),
                  "1.3" },
        PlistRow{ "instructionThenTextInsideAnElement",
                  text (plistWithDict ("<?x?>y<key>CFBundleShortVersionString</key><string>1.4</string>")),
                  "" },
        PlistRow{ "declaresAnEntity",
                  text ("<!DOCTYPE plist [<!ENTITY v \"1.6\">]>\n<plist><dict><key>CFBundleShortVersionString</key>"
                        "<string>&v;</string></dict></plist>"),
                  "" },
        PlistRow{ "entityThatExpandsForever", text ("\n<!DOCTYPEst [<!ENTITY ver \"rer;&r;<!>> ]>\n<ps>&ver;<"), "" },
        PlistRow{ "endsInACharacterReference", text ("<t>&#x"), "" },
        PlistRow{ "cutInsideACharacterReference",
                  text ("<plist><dict><key>CFBundleShortVersionString</key><string>1.7</string>"
                        "<key>CFBundleName</key><string>&#x3AB"),
                  "" },
        PlistRow{ "unknownReferenceThatIsMarkup", text ("<k>&<l>&#x;"), "" },
        PlistRow{ "referenceOutsideUnicode",
                  text (plistWithDict ("<key>CFBundleShortVersionString</key><string>1.8&#4294967295;</string>")),
                  "" },
        PlistRow{ "plainReferences",
                  text (plistWithDict ("<key>CFBundleShortVersionString</key>"
                                       "<string>&#49;.&#x39;&amp;&lt;&gt;&quot;&apos;</string>")),
                  "1.9&<>\"'" },
        PlistRow{ "instructionBetweenElements",
                  text (plistWithDict ("<?x?><key>CFBundleShortVersionString</key><string>1.5</string>")),
                  "1.5" },
        PlistRow{
            "instructionOnALineOfItsOwn",
            text (plistWithDict ("\t<?editor fold?>\n\t<key>CFBundleShortVersionString</key><string>1.6</string>")),
            "1.6" },
        PlistRow{ "instructionAfterTheValue",
                  text (plistWithDict ("<key>CFBundleShortVersionString</key><string>2.4<?x?></string>")),
                  "2.4" },
        PlistRow{ "instructionMarkupInACommentAndACdataSection",
                  text (plistWithDict ("<!-- <?x?> y --><key>CFBundleGetInfoString</key><string><![CDATA[<?x?>y]]>"
                                       "</string><key>CFBundleShortVersionString</key><string>2.5</string>")),
                  "2.5" },
        // XmlDocument skips a comment and an instruction alike before looking for text.
        PlistRow{ "instructionThenSpaceAndACommentThenText",
                  text (plistWithDict ("<?x?> <!-- c --> y<key>CFBundleShortVersionString</key><string>1.4</string>")),
                  "" },
        PlistRow{ "instructionInsideTheValueThenText",
                  text (plistWithDict ("<key>CFBundleShortVersionString</key><string>1.<?x?>7</string>")),
                  "" },
        // Legal shapes that tools write.
        PlistRow{ "asBuildToolsWriteIt", text (asBuildToolsWriteIt), "3.3" },
        PlistRow{ "crlfLineEnds", text (plistWithVersion ("3.2").replace ("\n", "\r\n")), "3.2" },
        PlistRow{ "utf8ByteOrderMark",
                  bytes ("\xef\xbb\xbf<plist><dict><key>CFBundleShortVersionString</key>"
                         "<string>2.8</string></dict></plist>"),
                  "2.8" },
        PlistRow{
            "utf16LittleEndian",
            utf16 (plistWithDict ("<key>CFBundleGetInfoString</key><string>Caf" + juce::String::fromUTF8 ("\u00e9") +
                                  "</string><key>CFBundleShortVersionString</key><string>2.9</string>")
                       .replace ("UTF-8", "UTF-16"),
                   false),
            "2.9" },
        PlistRow{ "utf16BigEndian", utf16 (plistWithVersion ("2.9.1").replace ("UTF-8", "UTF-16"), true), "2.9.1" },
        PlistRow{ "emptyStringElements",
                  text (plistWithDict ("<key>CFBundleGetInfoString</key><string/>\n"
                                       "<key>CFBundleShortVersionString</key><string>2.7</string>")),
                  "2.7" },
        PlistRow{ "emptyStringLastWins",
                  text (plistWithDict ("<key>CFBundleShortVersionString</key><string>1.0</string>"
                                       "<key>CFBundleShortVersionString</key><string/>")),
                  "" },
        PlistRow{ "commentBetweenKeyAndValue",
                  text (plistWithDict ("<key>CFBundleShortVersionString</key><!-- set by the build -->"
                                       "<string>3.0</string>")),
                  "3.0" },
        PlistRow{ "ampersandInAComment",
                  text (plistWithDict ("<!-- Tom & Jerry, R&D -->\n"
                                       "<key>CFBundleShortVersionString</key><string>2.1</string>")),
                  "2.1" },
        PlistRow{ "ampersandInACommentBeforeTheRoot",
                  text ("<?xml version=\"1.0\"?>\n<!-- (c) Velquor & friends -->\n<plist><dict>"
                        "<key>CFBundleShortVersionString</key><string>2.1.1</string></dict></plist>"),
                  "2.1.1" },
        PlistRow{ "ampersandInACdataSection",
                  text (plistWithDict ("<key>CFBundleGetInfoString</key><string><![CDATA[R&D <b> &#x]]></string>"
                                       "<key>CFBundleShortVersionString</key><string>2.2</string>")),
                  "2.2" },
        PlistRow{ "versionInACdataSection",
                  text (plistWithDict ("<key>CFBundleShortVersionString</key><string><![CDATA[2.3]]></string>")),
                  "2.3" },
        PlistRow{ "referenceInAnAttribute",
                  text ("<plist version=\"1.0\" note='R&amp;D'><dict><key>CFBundleShortVersionString</key>"
                        "<string>2.0.2</string></dict></plist>"),
                  "2.0.2" },
        PlistRow{ "doctypeWithAnInternalSubset",
                  text ("<!DOCTYPE plist [<!ELEMENT plist ANY> <!ENTITY unused \"x\">]>\n<plist><dict>"
                        "<key>CFBundleShortVersionString</key><string>2.6</string></dict></plist>"),
                  "2.6" },
        PlistRow{ "referencesWithLeadingZeros",
                  text (plistWithDict ("<key>CFBundleShortVersionString</key><string>&#x00000031;.&#000000000050;"
                                       "</string>")),
                  "1.2" },
        PlistRow{ "nestedTwentyDeep", text (plistNested (20, "3.1")), "3.1" },
        // The reader recurses once per open element; this many run it out of the stack.
        PlistRow{ "nestedDeeperThanTheStack", text (plistNested (100000, "3.1")), "" },
        // A declared entity is refused wherever the reader would expand it, however the markup
        // around it is disguised.
        PlistRow{ "entityAfterACdataSectionThatLooksLikeAComment",
                  text (declaresV + "<plist><dict><key>CFBundleShortVersionString</key>"
                                    "<string><![CDATA[<!--]]>&v;<!-- --></string></dict></plist>"),
                  "" },
        PlistRow{ "entityAfterACommentThatLooksLikeCdata",
                  text (declaresV + "<plist><dict><key>CFBundleShortVersionString</key>"
                                    "<string><!-- <![CDATA[ -->&v;<!-- ]]> --></string></dict></plist>"),
                  "" },
        PlistRow{ "entityAfterAnAttributeThatLooksLikeAComment",
                  text (declaresV + "<plist><dict><key>CFBundleShortVersionString</key>"
                                    "<string note=\"<!--\">&v;</string><!-- --></dict></plist>"),
                  "" },
        PlistRow{ "entityInAnAttribute",
                  text (declaresV + "<plist><dict note=\"&v;\"><key>CFBundleShortVersionString</key>"
                                    "<string>1.7</string></dict></plist>"),
                  "" },
        // The reader takes "< name" for a start tag; this one used to spin (found by the fuzzer).
        PlistRow{ "instructionInsideATagOpenedWithASpace", bytes ("< vernStrin>y>v<?\?>\xff\x0cpAo"), "" }),
    [] (const ::testing::TestParamInfo<PlistRow>& row) { return std::string (row.param.name); });

// ---------------------------------------------------------------------------------------------
// What the site side of an item says after a scan.

struct RemoteRow
{
    const char* name;
    SiteRemotes remotes;
    // False goes together with an empty expectVersion in the rows below: a record that does not
    // count must not leave its version behind.
    bool expectOnSite;
    const char* expectVersion;
};

std::ostream& operator<< (std::ostream& os, const RemoteRow& row)
{
    return os << row.name;
}

class ScanRemote : public TempHome, public ::testing::WithParamInterface<RemoteRow>
{
};

TEST_P (ScanRemote, OnSiteOnlyForAnExactKeyWithAVersion)
{
    const auto& row = GetParam();
    auto items = oneItem ("Korvel", "Korvel", "plugin");
    // Left over from an earlier scan; the new one must replace both.
    items[0].onSite = true;
    // 0.9 appears in no row, so finding it after the scan would mean that the old value was kept.
    items[0].remoteVersion = "0.9";

    scanItems (items, row.remotes);

    // No bundle exists in this test, so being on the site is shown not to depend on being
    // installed.
    EXPECT_EQ (items[0].onSite, row.expectOnSite);
    EXPECT_EQ (items[0].remoteVersion, row.expectVersion);
}

// Keys must match exactly: a different case or a trailing space finds nothing. A record that is
// there but has an empty version counts the same as no record at all.
INSTANTIATE_TEST_SUITE_P (
    Scan,
    ScanRemote,
    ::testing::Values (RemoteRow{ "exactKey", remotesFor ({ { "Korvel", "1.3.0" } }), true, "1.3.0" },
                       RemoteRow{
                           "amongOthers", remotesFor ({ { "Halvern", "2.0" }, { "Korvel", "1.3" } }), true, "1.3" },
                       RemoteRow{ "lowerCaseKey", remotesFor ({ { "korvel", "1.3.0" } }), false, "" },
                       RemoteRow{ "keyWithSpace", remotesFor ({ { "Korvel ", "1.3.0" } }), false, "" },
                       RemoteRow{ "emptyVersion", remotesFor ({ { "Korvel", "" } }), false, "" },
                       RemoteRow{ "noRemotes", SiteRemotes{}, false, "" }),
    [] (const ::testing::TestParamInfo<RemoteRow>& row) { return std::string (row.param.name); });

// ---------------------------------------------------------------------------------------------
// Whole-catalogue scans.

using Scan = TempHome;

TEST_F (Scan, EveryItemReadsItsOwnBundleAndRecord)
{
    auto items = makeCatalogue();
    SiteRemotes remotes;
    int n = 0;

    for (const auto& item : items)
    {
        // The script has no bundle for the scan to read. The checking loop must skip the same
        // items, or its n would fall out of step with the versions handed out here.
        if (item.kind == "script")
            continue;

        // Every item gets a number of its own: the third one scanned has 1.3 installed and 2.3 on
        // the site. A version read from another item's bundle or record would therefore show.
        const auto version = "1." + juce::String (++n);
        makeBundle (item.kind == "app" ? appBundle (item.title) : pluginBundle (item.key), plistWithVersion (version));
        remotes[item.key].version = "2." + juce::String (n);
    }

    scanItems (items, remotes);
    // Starts the count again so that the second loop works out the same numbers in the same order.
    n = 0;

    for (const auto& item : items)
    {
        if (item.kind == "script")
            continue;

        SCOPED_TRACE (item.key);
        ++n;
        EXPECT_TRUE (item.installed);
        EXPECT_EQ (item.installedVersion, "1." + juce::String (n));
        EXPECT_TRUE (item.onSite);
        EXPECT_EQ (item.remoteVersion, "2." + juce::String (n));
        // Follows from the numbers: 1.n is always lower than 2.n.
        EXPECT_TRUE (item.updateAvailable());
    }
}

TEST_F (Scan, RescanForgetsWhatIsGone)
{
    const auto bundle = pluginBundle ("Korvel");
    makeBundle (bundle, plistWithVersion ("1.2.0"));
    makeBundle (appBundle ("Orvo Ledra"), plistWithVersion ("3.0"));

    auto items = makeCatalogue();
    scanItems (items, remotesFor ({ { "Korvel", "1.3.0" }, { "Ledra", "3.0" } }));

    // These references are used again after the second scan, so the scan has to update the items
    // in place and leave the vector's storage alone.
    auto& korvel = itemWithKey (items, "Korvel");
    auto& ledra = itemWithKey (items, "Ledra");
    // Makes sure the first scan filled the fields; otherwise the checks below could pass on values
    // that were empty from the start.
    ASSERT_TRUE (korvel.installed);
    ASSERT_EQ (korvel.installedVersion, "1.2.0");
    ASSERT_TRUE (ledra.onSite);

    ASSERT_TRUE (bundle.deleteRecursively());
    // Two things have changed at once: Korvel's bundle is gone while its record stays, and Ledra's
    // record is gone while its bundle stays. This shows that the two sides are cleared
    // independently.
    scanItems (items, remotesFor ({ { "Korvel", "1.3.0" } }));

    EXPECT_FALSE (korvel.installed);
    EXPECT_EQ (korvel.installedVersion, "");
    EXPECT_TRUE (korvel.onSite);
    // A plugin that is on the site but not installed counts as having an update, so the same flag
    // also covers a first install.
    EXPECT_TRUE (korvel.updateAvailable());

    EXPECT_TRUE (ledra.installed);
    EXPECT_FALSE (ledra.onSite);
    EXPECT_EQ (ledra.remoteVersion, "");
    // Without a site version there is nothing to compare with, so the installed 3.0 gets no
    // update.
    EXPECT_FALSE (ledra.updateAvailable());
}

TEST_F (Scan, LeavesTheScriptAndEveryJobFlagAlone)
{
    makeBundle (pluginBundle ("Korvel"), plistWithVersion ("1.0"));
    // Even a bundle named like the script does not make the scan look at it.
    makeBundle (pluginBundle ("DrumWisp"), plistWithVersion ("8.8"));

    auto items = makeCatalogue();
    int n = 0;

    for (auto& item : items)
    {
        // The periods of 2 and 3 give the first six items every mix of busy and failed, and
        // progress is different for each item. n is raised only in the last statement, so all
        // three use the same value: item 4 is busy, not failed and at 21.
        item.busy = n % 2 == 0;
        item.failed = n % 3 == 0;
        item.progress = 17 + n++;
    }

    auto& script = itemWithKey (items, "DrumWisp");
    // Values no scan would produce, and at odds with both the bundle above and the 5.0 offered
    // below. If the scan touched the script, at least one of them would change.
    script.installed = true;
    script.installedVersion = "odd";
    script.onSite = false;
    script.remoteVersion = "weird";

    scanItems (items, remotesFor ({ { "DrumWisp", "5.0" }, { "Korvel", "1.1" } }));

    EXPECT_TRUE (script.installed);
    EXPECT_EQ (script.installedVersion, "odd");
    EXPECT_FALSE (script.onSite);
    EXPECT_EQ (script.remoteVersion, "weird");

    // The items are walked in the same order, so the same formulas give the expected values.
    // EXPECT_EQ evaluates its arguments once, which makes the n++ in the last check count one step
    // per item.
    n = 0;

    for (const auto& item : items)
    {
        SCOPED_TRACE (item.key);
        EXPECT_EQ (item.busy, n % 2 == 0);
        EXPECT_EQ (item.failed, n % 3 == 0);
        EXPECT_EQ (item.progress, 17 + n++);
    }
}

TEST_F (Scan, WritesNothingUnderHome)
{
    // An empty home is where a scan that prepares its folders would show.
    auto items = makeCatalogue();
    scanItems (items, remotesFor ({ { "Korvel", "1.0" } }));
    // An empty list means that not even the Library or Applications folders were made while
    // looking for bundles.
    EXPECT_EQ (listing(), juce::StringArray());

    makeBundle (pluginBundle ("Korvel"), plistWithVersion ("1.0"));
    // A bundle without an Info.plist is included because that is where a scan might be tempted to
    // write a default one.
    makeBundle (pluginBundle ("Halvern"), std::nullopt);
    makeBundle (appBundle ("Orvo Ledra"), plistWithVersion ("2.0"));
    const auto before = listing();

    scanItems (items, remotesFor ({ { "Korvel", "1.1" }, { "Ledra", "2.0" } }));
    EXPECT_EQ (listing(), before);
    // Shows that the scan really looked at these bundles; an unchanged listing alone would also
    // result from a scan that did nothing.
    EXPECT_TRUE (itemWithKey (items, "Halvern").installed);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Both formats of a plugin, each at its own version, against a site at 1.4.2.

namespace
{
struct FormatRow
{
    const char* name;
    const char* au;   // the Audio Unit's version, nullptr when it is not there
    const char* vst3; // the same for the VST3
    bool siteVst3;    // the site publishes a VST3 beside the Audio Unit
    // The name of the one format whose last install failed, or empty for none.
    const char* failed;
    // The older of the two installed versions, even when the site does not publish that format.
    const char* installedVersion;
    bool update;
    const char* versionText;
    const char* caption;
    const char* installs; // what an update or install of it installs
};

std::ostream& operator<< (std::ostream& os, const FormatRow& row)
{
    return os << row.name;
}

juce::String names (PluginFormats f)
{
    // The tests run from both down to none, so the single names are reached only when the other
    // format is missing.
    return f.au && f.vst3 ? "au+vst3" : f.au ? "au" : f.vst3 ? "vst3" : "none";
}

class ScanFormats : public TempHome, public ::testing::WithParamInterface<FormatRow>
{
};
} // namespace

TEST_P (ScanFormats, EachInstalledFormatTheSitePublishesCounts)
{
    const auto& row = GetParam();

    // nullptr leaves the bundle out entirely. An empty string would instead make a bundle whose
    // version is empty, which is a different case.
    if (row.au != nullptr)
        makeBundle (pluginBundle ("Korvel"), plistWithVersion (row.au));

    if (row.vst3 != nullptr)
        makeBundle (home.getChildFile ("Library/Audio/Plug-Ins/VST3/Korvel.vst3"), plistWithVersion (row.vst3));

    auto remotes = remotesFor ({ { "Korvel", "1.4.2" } });
    // Whether a format is published is told by its address being filled in. The Audio Unit always
    // has one here; an empty text for the VST3 means the site offers none.
    remotes["Korvel"].au = "https://example.com/Korvel-au.zip";
    remotes["Korvel"].vst3 = row.siteVst3 ? "https://example.com/Korvel-vst3.zip" : "";

    UserSettings settings;

    // An entry is made only when a format failed, so the other rows run with settings that do not
    // mention Korvel.
    if (juce::String (row.failed).isNotEmpty())
        settings.failedFormats["Korvel"] = { row.failed };

    auto items = oneItem ("Korvel", "Korvel", "plugin");
    scanItems (items, remotes);
    // Comes after the scan because a recorded failure has to be weighed against what is on disk:
    // in failedVst3NowCurrent both formats are at 1.4.2, and the failure no longer counts.
    followSettings (items, settings);
    const auto& item = items[0];

    EXPECT_EQ (item.installed, row.au != nullptr || row.vst3 != nullptr);
    EXPECT_EQ (item.installedVersion, row.installedVersion);
    EXPECT_EQ (item.updateAvailable(), row.update);
    EXPECT_EQ (hubui::versionText (item), row.versionText);
    EXPECT_EQ (hubui::kindCaption (item), row.caption);
    // Both formats are asked for, so anything less in the result comes from the item itself: what
    // is installed, what the site publishes and what failed before.
    EXPECT_EQ (names (installflow::formatsToInstall (item, PluginFormats::both())), row.installs);

    // The kept reads give the same item.
    InfoPlistCache versions ([] { return InfoPlistCache::wallClockNs() + 3600LL * 1000000000LL; });
    auto cached = oneItem ("Korvel", "Korvel", "plugin");
    scanItems (cached, remotes, versions);
    // followSettings is not run on this copy, so only the versions that come from the files are
    // compared, not the update state.
    EXPECT_EQ (cached[0].auVersion, item.auVersion);
    EXPECT_EQ (cached[0].vst3Version, item.vst3Version);
    EXPECT_EQ (cached[0].installedVersion, item.installedVersion);
}

// An update is due when a published installed format is older than 1.4.2, when a published format
// failed to install, or when nothing is installed. In auBehind the versions are 1.3.9 and 1.4.2,
// so the item reports 1.3.9 and an update. In vst3NotPublished it reports 1.0.0 but no update,
// since the site has no VST3 to replace it. auOnlyOlder installs just the Audio Unit: a format the
// user does not have is added only when nothing is installed or its earlier install failed. Equal
// versions are shown once, different ones with their format's name.
INSTANTIATE_TEST_SUITE_P (
    Scan,
    ScanFormats,
    ::testing::Values (
        FormatRow{ "nothing", nullptr, nullptr, true, "", "", true, "-", "AU, VST3", "au+vst3" },
        FormatRow{ "auOnlyCurrent", "1.4.2", nullptr, true, "", "1.4.2", false, "1.4.2", "AU, VST3", "au" },
        FormatRow{ "auOnlyOlder", "1.4.0", nullptr, true, "", "1.4.0", true, "1.4.0", "AU, VST3", "au" },
        FormatRow{ "vst3OnlyCurrent", nullptr, "1.4.2", true, "", "1.4.2", false, "1.4.2", "AU, VST3", "vst3" },
        FormatRow{ "vst3OnlyOlder", nullptr, "1.4.0", true, "", "1.4.0", true, "1.4.0", "AU, VST3", "vst3" },
        FormatRow{ "bothCurrent", "1.4.2", "1.4.2", true, "", "1.4.2", false, "1.4.2", "AU, VST3", "au+vst3" },
        FormatRow{ "bothOlder", "1.4.0", "1.4.0", true, "", "1.4.0", true, "1.4.0", "AU, VST3", "au+vst3" },
        FormatRow{
            "vst3Behind", "1.4.2", "1.4.0", true, "", "1.4.0", true, "AU 1.4.2, VST3 1.4.0", "AU, VST3", "au+vst3" },
        FormatRow{
            "auBehind", "1.3.9", "1.4.2", true, "", "1.3.9", true, "AU 1.3.9, VST3 1.4.2", "AU, VST3", "au+vst3" },
        // The older by number, not by text: "1.10.0" sorts before "1.9.0" as text. Both are newer
        // than the site's, which is no update.
        FormatRow{ "olderByNumber",
                   "1.10.0",
                   "1.9.0",
                   true,
                   "",
                   "1.9.0",
                   false,
                   "AU 1.10.0, VST3 1.9.0",
                   "AU, VST3",
                   "au+vst3" },
        // An old VST3 the site no longer publishes is no update, and no update touches it.
        FormatRow{
            "vst3NotPublished", "1.4.2", "1.0.0", false, "", "1.0.0", false, "AU 1.4.2, VST3 1.0.0", "AU", "au" },
        FormatRow{ "onlyAnUnpublishedFormat", nullptr, "1.0.0", false, "", "1.0.0", false, "1.0.0", "AU", "au" },
        FormatRow{ "missingVst3Failed", "1.4.2", nullptr, true, "vst3", "1.4.2", true, "1.4.2", "AU, VST3", "au+vst3" },
        FormatRow{ "failedVst3TheSiteDropped", "1.4.2", nullptr, false, "vst3", "1.4.2", false, "1.4.2", "AU", "au" },
        // A failed format that is in at the site's version after all is no longer failed.
        FormatRow{
            "failedVst3NowCurrent", "1.4.2", "1.4.2", true, "vst3", "1.4.2", false, "1.4.2", "AU, VST3", "au+vst3" }),
    [] (const auto& p) { return std::string (p.param.name); });
